#include "support/HostWindowProcess.h"

#include "standins/record/StandinRecord.h"

#include <QFile>
#include <QTest>

HostWindowProcess::~HostWindowProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool HostWindowProcess::start()
{
    m_process.start(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-hostwindow"), {});
    return m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
}

QStringList HostWindowProcess::texts(int count)
{
    QStringList lines;
    // Up to 100 polls 30 ms apart, about three seconds, reading the whole record afresh each time.
    for (int wait = 0; wait < 100; ++wait) {
        lines.clear();
        QFile record(StandinRecord::fileName(QStringLiteral("hostwindow")));
        if (record.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                lines << line.section(QLatin1Char('\t'), 1);
        }
        if (lines.size() >= count)
            break;
        QTest::qWait(30);
    }
    // When time runs out, fewer than count texts are returned.
    return lines;
}
