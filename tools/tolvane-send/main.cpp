// tolvane-send CLASS TEXT
//
// Sends TEXT, encoded windows-949 with its terminating zero byte, as a
// copy-data message to the window of class CLASS of this user, and waits for
// its acknowledgment (at most 5 seconds). A TEXT of "-" is read from standard
// input (UTF-8; one line feed at its end is dropped): card data given there
// shows neither in the process list nor in the shell's history.
//
// Exit codes:
//   0  delivered
//   1  no window of that class
//   2  usage: wrong arguments, an invalid class name, or a text longer than a
//      message can carry
//   3  a window answered but the message did not get through (refused, no
//      acknowledgment in time, connection lost, or an unusable runtime folder)
#include "core/platform/CodePage.h"
#include "core/platform/WindowMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

void usage()
{
    std::fputs(
        "usage: tolvane-send CLASS TEXT\n"
        "Sends TEXT to the window of class CLASS (for example: tolvane-send Tfrm_TolvanePlusMain Close).\n"
        "A TEXT of - is read from standard input (use it for card data).\n"
        "Exit: 0 delivered, 1 no such window, 2 usage, 3 delivery failed.\n",
        stderr);
}

void report(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        usage();
        return 2;
    }
    const QString windowClass = arguments.at(0);
    if (!WindowMessages::isValidClassName(windowClass)) {
        report(QStringLiteral("tolvane-send: \"%1\" is not a window class name").arg(windowClass));
        return 2;
    }
    QString text = arguments.at(1);
    if (text == QLatin1String("-")) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            report(QStringLiteral("tolvane-send: standard input cannot be read"));
            return 2;
        }
        // Enough of it to tell a text too long for a message (checked below).
        QByteArray bytes = input.read(WindowMessages::kMaxBlockSize * 4 + 1);
        if (bytes.endsWith('\n'))
            bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
        text = QString::fromUtf8(bytes);
    }
    QByteArray block = CodePage::toWindows949(text);
    block.append('\0');
    if (block.size() > WindowMessages::kMaxBlockSize) {
        report(QStringLiteral("tolvane-send: the text is longer than %1 bytes").arg(WindowMessages::kMaxBlockSize - 1));
        return 2;
    }

    switch (WindowMessages::sendCopyData(windowClass, block)) {
    case WindowMessages::SendResult::Delivered:
        return 0;
    case WindowMessages::SendResult::NoSuchWindow:
        report(QStringLiteral("tolvane-send: no window of class %1").arg(windowClass));
        return 1;
    case WindowMessages::SendResult::Failed:
        break;
    }
    report(QStringLiteral("tolvane-send: the window of class %1 did not take the message").arg(windowClass));
    return 3;
}
