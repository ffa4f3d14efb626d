// The daily serials on a fresh embedded host database: the first serial of
// a date before and after nine, the next ones, a failure rolled back, the
// messages only once the transaction has ended, and two processes that
// allocate at once.
#include "core/Unit_Const.h"
#include "core/Unit_DaySerial.h"
#include "standins/host/HostDrive.h"
#include "support/FakeClock.h"
#include "support/HostDriveTest.h"
#include "support/ScriptedMessagePresenter.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// The same day as the clock times that at() builds.
const QString kDate = QStringLiteral("20260315");

class DaySerialTest : public HostDriveTest
{
protected:
    void SetUp() override
    {
        HostDriveTest::SetUp();
        // DbConnString is the global connection text that AllocDaySerial and MakeDaySerialNo read,
        // so it must point at the fresh test database.
        DbConnString = connectionString();
    }

    QDateTime at(int hour, int minute) const { return QDateTime(QDate(2026, 3, 15), QTime(hour, minute)); }

    // The date's row: serial and opening time; empty without one.
    QString row(const QString &date = kDate)
    {
        // row() formats the result as "serial/base/opentime", for example "1/0/0859" after a first
        // allocation at 8:59.
        QSqlQuery q(database());
        q.prepare(QStringLiteral(
            "SELECT CD_SE_SERIAL, CD_SE_BASE, OPENTIME FROM RT_BASE.CD_BASE WHERE CD_DT_APPL = ?"));
        q.addBindValue(date);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        if (!q.next())
            return QString();
        return q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/')
            + q.value(2).toString();
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(database());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    // Whether this test's own connection can write the table right now: no
    // other connection holds the write lock (it does not wait for one).
    bool tableIsFree()
    {
        QSqlQuery q(database());
        // Updating every row to its own value takes the write lock without changing data; it fails
        // at once if another connection holds that lock.
        return q.exec(QStringLiteral("UPDATE RT_BASE.CD_BASE SET CD_SE_BASE = CD_SE_BASE"));
    }

    // Records every message the code under test asks to show, in place of real dialogs.
    ScriptedMessagePresenter messages;
};

TEST_F(DaySerialTest, TheFirstSerialBeforeNineOpensTheDayAndTheNextOnesCountOn)
{
    // One minute before nine: the first serial of the date creates the row and stores the time as
    // OPENTIME "0859".
    FakeClock clock(at(8, 59));
    // Preset so that the test can see AllocDaySerial overwrite it.
    QString serial = QStringLiteral("unchanged");
    EXPECT_TRUE(AllocDaySerial(kDate, serial));
    EXPECT_EQ(serial, QStringLiteral("000001"));
    EXPECT_EQ(row(), QStringLiteral("1/0/0859"));
    EXPECT_TRUE(AllocDaySerial(kDate, serial));
    EXPECT_EQ(serial, QStringLiteral("000002"));
    // Only the first serial of a date sets OPENTIME, so a later clock still leaves "0859" after
    // serial 3.
    clock.set(at(14, 0));
    // MakeDaySerialNo joins the date and the serial padded to six digits.
    EXPECT_EQ(MakeDaySerialNo(kDate), QStringLiteral("20260315000003"));
    EXPECT_EQ(row(), QStringLiteral("3/0/0859"));

    // An existing row with serial 41 gives 42 next, and its base 5 and opening time stay as they
    // were.
    exec(QStringLiteral("INSERT INTO RT_BASE.CD_BASE (CD_DT_APPL, CD_SE_BASE, CD_SE_SERIAL, OPENTIME)"
                        " VALUES ('20260314', 5, 41, '0830')"));
    EXPECT_TRUE(AllocDaySerial(QStringLiteral("20260314"), serial));
    EXPECT_EQ(serial, QStringLiteral("000042"));
    EXPECT_EQ(row(QStringLiteral("20260314")), QStringLiteral("42/5/0830"));
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(DaySerialTest, TheFirstSerialAtNineIsGivenButAsksForARestartOnceTheTransactionHasEnded)
{
    // Nine o'clock sharp is not before nine: the serial is still given, but the result is false
    // and OPENTIME stays empty ("1/0/").
    FakeClock clock(at(9, 0));
    bool freeWhileShown = false;
    // The table must be free while the message is up, which shows that the message is presented
    // only after the transaction has ended.
    messages.setOnPresent([&](const MessageRequest &) { freeWhileShown = tableIsFree(); });
    QString serial;
    EXPECT_FALSE(AllocDaySerial(kDate, serial));
    EXPECT_EQ(serial, QStringLiteral("000001"));
    EXPECT_EQ(row(), QStringLiteral("1/0/"));
    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &shown = messages.requests().first();
    EXPECT_EQ(shown.kind, MessageRequest::Kind::User);
    EXPECT_EQ(shown.caption, QStringLiteral("개문시간확인"));
    EXPECT_EQ(shown.text, QStringLiteral("개문시간이 부정확 합니다.| RT4400을 종료 후 재시작 해주십시오"));
    EXPECT_EQ(shown.icon, 2);
    EXPECT_TRUE(freeWhileShown);

    // The serial stands: the number is made all the same.
    EXPECT_EQ(MakeDaySerialNo(QStringLiteral("20260316")), QStringLiteral("20260316000001"));
}

TEST_F(DaySerialTest, AFailureRollsBackAndIsShownAfterTheRollback)
{
    FakeClock clock(at(10, 0));
    // The row starts at serial 6, so the next allocation tries 7, which the trigger refuses.
    exec(QStringLiteral("INSERT INTO RT_BASE.CD_BASE (CD_DT_APPL, CD_SE_BASE, CD_SE_SERIAL, OPENTIME)"
                        " VALUES ('20260315', 0, 6, '0840')"));
    exec(QStringLiteral(
        "CREATE TRIGGER RT_BASE.refuse_seven BEFORE UPDATE ON CD_BASE WHEN NEW.CD_SE_SERIAL = 7"
        " BEGIN SELECT RAISE(ABORT, 'serial seven refused'); END"));
    bool freeWhileShown = false;
    messages.setOnPresent([&](const MessageRequest &) { freeWhileShown = tableIsFree(); });
    QString serial = QStringLiteral("kept");
    EXPECT_FALSE(AllocDaySerial(kDate, serial));
    // On failure the output argument is left untouched.
    EXPECT_EQ(serial, QStringLiteral("kept"));
    // The row is rolled back to serial 6.
    EXPECT_EQ(row(), QStringLiteral("6/0/0840"));
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().kind, MessageRequest::Kind::Plain);
    EXPECT_TRUE(messages.requests().first().text.contains(QStringLiteral("serial seven refused")))
        << messages.requests().first().text.toStdString();
    EXPECT_TRUE(freeWhileShown);

    // Without a serial there is no number, not the date alone.
    EXPECT_EQ(MakeDaySerialNo(kDate), QString());
    exec(QStringLiteral("DROP TRIGGER RT_BASE.refuse_seven"));
    // With the trigger gone, the same date continues from 6 to 7.
    EXPECT_EQ(MakeDaySerialNo(kDate), QStringLiteral("20260315000007"));
}

TEST_F(DaySerialTest, TwoProcessesAllocatingAtOnceNeverShareASerial)
{
    // Each process allocates this many serials.
    const int each = 60;
    const QString program = QStringLiteral(TOLVANE_BIN_DIR "/core_day_serial_writer");
    QProcess first;
    QProcess second;
    // Both begin with the first serial of a date that has no row yet.
    first.start(program, {HostDrive::dataFolder(), kDate, QString::number(each)});
    second.start(program, {HostDrive::dataFolder(), kDate, QString::number(each)});
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    QStringList serials;
    for (QProcess *p : {&first, &second}) {
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList given =
            QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(given.size(), each);
        serials << given;
    }
    // Sorted, the union must be exactly 000001 to 000120: any shared serial or gap fails the
    // comparison.
    serials.sort();
    QStringList expected;
    for (int n = 1; n <= 2 * each; ++n)
        expected << QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    EXPECT_EQ(serials, expected);
    // The stored serial ends at the total count, 120.
    EXPECT_EQ(row().section(QLatin1Char('/'), 0, 0), QString::number(2 * each));
}

} // namespace
