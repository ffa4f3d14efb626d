// tolvane-hostwindow: the host program's main window as the system sees it,
// a window of class "TfrmRTMain6" that takes copy-data messages (the
// receipt and envelope requests "Chart" + kind + serial and
// "Chart1" + serial). It records each text, decoded from windows-949, in
// the demo drive's standins/hostwindow.log (StandinRecord):
//
//   TIME  TEXT
//
//   tolvane-hostwindow [--class NAME]
//
// It prints "ready" once the class is registered and runs until it is
// stopped. Exit status: 1 when the class cannot be registered (another
// window holds it), 2 on wrong use.
#include "core/platform/CopyDataReceiver.h"
#include "standins/record/StandinRecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the host program's main window"));
    parser.addHelpOption();
    const QCommandLineOption classOption(QStringLiteral("class"), QStringLiteral("Window class to register."),
                                         QStringLiteral("name"), QStringLiteral("TfrmRTMain6"));
    parser.addOption(classOption);
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.positionalArguments().isEmpty()) {
        err << "usage: tolvane-hostwindow [--class NAME]\n";
        return 2;
    }

    CopyDataReceiver window;
    if (!window.registerClass(parser.value(classOption))) {
        err << "tolvane-hostwindow: " << window.errorString() << '\n';
        return 1;
    }
    QObject::connect(&window, &CopyDataReceiver::copyDataReceived, [&err](const QString &text) {
        if (!StandinRecord::append(QStringLiteral("hostwindow"), {text}))
            err << "tolvane-hostwindow: cannot write " << StandinRecord::fileName(QStringLiteral("hostwindow"))
                << Qt::endl;
    });
    out << "ready" << Qt::endl;
    return app.exec();
}
