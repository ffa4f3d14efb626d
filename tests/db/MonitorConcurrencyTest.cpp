/*
 * Starts two db_monitor_writer processes against the same RT_PRES file at once and checks that
 * none of their updates is lost. The test seeds CD_MONITOR rows, passes each process the folder,
 * an id of 1 or 2 and an iteration count, and waits for both to exit normally with code 0. It then
 * reads PANAME of the marker rows back directly through HostDataFolder.
 */
#include "DbTestFixture.h"

#include <QProcess>

namespace {

using MonitorConcurrencyTest = DbTest;

TEST_F(MonitorConcurrencyTest, TwoProcessesWriteTheSameRowsWithoutLossOrBusyErrors)
{
    // The COUNTER and TXN rows start with PANAME '0', and the W1 and W2 rows start with it empty.
    // The final PANAME values are compared against these starting points.
    ASSERT_TRUE(data.exec(QStringLiteral("RT_PRES"),
                          QStringLiteral("INSERT INTO CD_MONITOR (INDATE, PRESERIAL, PANAME, CFLAG, STATE_TIME) VALUES"
                                         " ('20260315', 'COUNTER', '0', '0', ''), ('20260315', 'TXN', '0', '0', ''),"
                                         " ('20260315', 'P0', '', '1', ''), ('20260315', 'P1', '', '1', ''),"
                                         " ('20260315', 'P2', '', '2', ''), ('20260315', 'P3', '', '1', ''),"
                                         " ('20260315', 'P4', '', '0', ''), ('20260315', 'W1', '', '', ''),"
                                         " ('20260315', 'W2', '', '', '')")));
    const int iterations = 400;
    const QString program = QStringLiteral(TOLVANE_BIN_DIR "/db_monitor_writer");
    QProcess first;
    QProcess second;
    first.start(program, {data.windowsPath(), QStringLiteral("1"), QString::number(iterations)});
    second.start(program, {data.windowsPath(), QStringLiteral("2"), QString::number(iterations)});
    // Each process gets up to 240000 ms. A timeout stops the test before any result is read.
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    for (QProcess *p : {&first, &second}) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        // On a non-zero exit code, the writer's standard error is attached to the failure message.
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    auto value = [&](const char *serial) {
        return data.scalar(QStringLiteral("RT_PRES"),
                           QStringLiteral("SELECT PANAME FROM CD_MONITOR WHERE PRESERIAL = '%1'").arg(QLatin1String(serial)))
            .toStdString();
    };
    // With 400 iterations, COUNTER and TXN must read "800", and W1 and W2 must each read "400".
    EXPECT_EQ(value("COUNTER"), std::to_string(2 * iterations));
    EXPECT_EQ(value("TXN"), std::to_string(2 * iterations));
    EXPECT_EQ(value("W1"), std::to_string(iterations));
    EXPECT_EQ(value("W2"), std::to_string(iterations));
}

} // namespace
