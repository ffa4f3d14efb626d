// tolvane-demo [--force] DIR
//
// Lays out a demo drive "C:\" in DIR: the host folder RT4400V6 with its INI
// file naming the embedded engine, the data folder with the host databases
// filled with a demo pharmacy's day (relative to today), the program folder
// with the programs and stand-in modules of the build linked in, and the
// scanned prescriptions. Refuses a DIR that is not empty unless --force is
// given. Exit status: 0 done, 1 refused or failed, 2 usage.
#include "DemoDriveLayout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

const char kUsage[] = "usage: tolvane-demo [--force] DIR\n"
                      "Lays out a demo drive C:\\ in DIR (refused when DIR is not empty,\n"
                      "unless --force is given).\n";

} // namespace

int main(int argc, char **argv)
{
    // Pictures are drawn with fonts, which needs a GUI application; it never
    // shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    bool force = false;
    QString dir;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString &arg : args) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << kUsage;
            return 0;
        }
        if (arg == QLatin1String("--force")) {
            force = true;
        } else if (arg.startsWith(QLatin1Char('-')) || !dir.isEmpty()) {
            err << "tolvane-demo: unexpected argument " << arg << "\n" << kUsage;
            return 2;
        } else {
            dir = arg;
        }
    }
    if (dir.isEmpty()) {
        err << kUsage;
        return 2;
    }
    DemoDriveLayout layout(dir, QCoreApplication::applicationDirPath(), out);
    return layout.run(force, QDateTime::currentDateTime(), err);
}
