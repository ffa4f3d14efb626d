// The monitor table: the change test every poller runs and the writers'
// statements, on the embedded host databases.
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/host/MonitorTable.h"
#include "support/FakeClock.h"
#include "support/HostDriveTest.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

const QString kToday = QStringLiteral("20260315");
const QString kYesterday = QStringLiteral("20260314");

class MonitorTableTest : public HostDriveTest
{
protected:
    void SetUp() override
    {
        HostDriveTest::SetUp();
        // Today: received, dispensing, completed; yesterday: a completion
        // never announced and a late change.
        exec("INSERT INTO RT_PRES.CD_MONITOR (INDATE, PRESERIAL, PANAME, CFLAG, STATE_TIME, FORMNAME)"
             " VALUES ('20260315', '20260315000001', '김하나', '1', '09:10:00', 'FrmPrescriptionEdit'),"
             " ('20260315', '20260315000002', '이두리', '2', '09:20:30', 'FrmPrescriptionEdit'),"
             " ('20260315', '20260315000003', '박세나', '3', '09:15:00', 'FrmPrescriptionEdit'),"
             " ('20260314', '20260314000007', '최일곱', '3', '18:40:00', 'FrmPrescriptionEdit'),"
             " ('20260314', '20260314000008', '정여덟', '0', '23:50:00', 'FrmPrescriptionEdit')");
        query.setConnectionString(connectionString());
        MonitorTable::setLastStateTime(QString(), QString());
    }
    void TearDown() override
    {
        MonitorTable::setLastStateTime(QString(), QString());
        HostDriveTest::TearDown();
    }

    void exec(const char *sql)
    {
        QSqlQuery q(database());
        ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
    }

    // "CFLAG STATE_TIME" of a row; "NULL" for a NULL time.
    std::string row(const char *serial)
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("SELECT CFLAG, STATE_TIME FROM RT_PRES.CD_MONITOR WHERE PRESERIAL = ?"));
        q.addBindValue(QString::fromLatin1(serial));
        if (!q.exec() || !q.next())
            return "missing";
        const QString time = q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString();
        return (q.value(0).toString() + QLatin1Char(' ') + time).toStdString();
    }

    AdoQuery query;
    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5))};
};

} // namespace

TEST_F(MonitorTableTest, TheChangeTestSeesOnlyLaterTimesOfToday)
{
    // A display's start: any time of today counts; the newest one is kept.
    EXPECT_TRUE(MonitorTable::stateChanged(&query, kToday));
    EXPECT_EQ(LastStateTime, "09:20:30");
    EXPECT_FALSE(MonitorTable::stateChanged(&query, kToday));

    // Yesterday's late row never counts; a writer whose clock is behind is
    // not noticed until a later-timed change of the day.
    exec("UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '23:59:00' WHERE PRESERIAL = '20260314000008'");
    exec("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '2', STATE_TIME = '09:19:00' WHERE PRESERIAL = '20260315000001'");
    EXPECT_FALSE(MonitorTable::stateChanged(&query, kToday));
    EXPECT_EQ(LastStateTime, "09:20:30");
    exec("UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '09:25:00' WHERE PRESERIAL = '20260315000003'");
    EXPECT_TRUE(MonitorTable::stateChanged(&query, kToday));
    EXPECT_EQ(LastStateTime, "09:25:00");

    // A failed statement is no change and keeps the time.
    AdoQuery broken;
    broken.setConnectionString(QStringLiteral("Provider=SQLite;Data Folder=C:\\NO_SUCH_FOLDER"));
    exec("UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '09:29:00' WHERE PRESERIAL = '20260315000003'");
    EXPECT_FALSE(MonitorTable::stateChanged(&broken, kToday));
    EXPECT_EQ(LastStateTime, "09:25:00");
}

TEST_F(MonitorTableTest, ANewDayStartsAfresh)
{
    // The program ran through the night: its last change was late yesterday.
    MonitorTable::setLastStateTime(QStringLiteral("23:50:00"), kYesterday);
    EXPECT_FALSE(MonitorTable::stateChanged(&query, kYesterday));
    // The first test of the new day compares with nothing: the morning's
    // changes count although they are "earlier" than 23:50:00.
    EXPECT_TRUE(MonitorTable::stateChanged(&query, kToday));
    EXPECT_EQ(LastStateTime, "09:20:30");
    EXPECT_EQ(MonitorTable::lastStateDay(), kToday);

    // A new day without any change yet starts empty and waits for one.
    MonitorTable::setLastStateTime(QStringLiteral("23:50:00"), kYesterday);
    EXPECT_FALSE(MonitorTable::stateChanged(&query, QStringLiteral("20260316")));
    EXPECT_EQ(LastStateTime, "");
    EXPECT_EQ(MonitorTable::lastStateDay(), "20260316");
}

TEST_F(MonitorTableTest, TheWritersSetTheirStatesAndTimes)
{
    EXPECT_TRUE(MonitorTable::setDispensing(&query, QStringLiteral("20260315000001")));
    EXPECT_EQ(row("20260315000001"), "2 09:30:05");

    // The completion marks its own row; the '3' rows before it, of any
    // date, wait to be called.
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(9, 31, 0)));
    EXPECT_TRUE(MonitorTable::setCompleted(&query, QStringLiteral("20260315000002")));
    EXPECT_EQ(row("20260315000002"), "3 09:31:00");
    EXPECT_EQ(row("20260315000003"), "3 09:15:00");
    EXPECT_EQ(row("20260314000007"), "3 18:40:00");
    // The action bar leaves the poller's time alone.
    EXPECT_EQ(LastStateTime, "");

    // A display calls with its own time, and at its start writes the empty
    // time (not NULL) on every '3' row.
    EXPECT_EQ(MonitorTable::claimCompletion(&query, QStringLiteral("20260315000002"),
                                            QStringLiteral("09:31:00"), QStringLiteral("09:31:02")),
              MonitorTable::Claim::Claimed);
    EXPECT_EQ(row("20260315000002"), "0 09:31:02");
    EXPECT_TRUE(MonitorTable::resetCompletions(&query, QString()));
    EXPECT_EQ(row("20260315000003"), "0 ");
    EXPECT_EQ(row("20260314000007"), "0 ");

    // The waiting list of today is cleared; other days' rows stay.
    exec("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '1' WHERE PRESERIAL IN ('20260315000003', '20260314000008')");
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(9, 40, 0)));
    EXPECT_TRUE(MonitorTable::clearWaitingList(&query, kToday));
    EXPECT_EQ(row("20260315000001"), "0 09:40:00");
    EXPECT_EQ(row("20260315000003"), "0 09:40:00");
    EXPECT_EQ(row("20260314000008"), "1 23:50:00");

    // Values are bound, not spliced into the text.
    EXPECT_TRUE(MonitorTable::setDispensing(&query, QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(row("20260314000008"), "1 23:50:00");
}

// A display's claim, its '0' write before a call, changes only the
// completion as it was read, and tells whether it changed it: a row completed
// again meanwhile (another time), set to another state or claimed first by
// another display stays as it is.
TEST_F(MonitorTableTest, AClaimChangesOnlyTheCompletionAsItWasRead)
{
    struct Case
    {
        const char *what;
        const char *meanwhile;       // the row's CFLAG and STATE_TIME when the display writes
        std::optional<QString> read; // the STATE_TIME the display read
        bool claimed;
        const char *after;
    };
    const Case cases[] = {
        {"as read", "3 09:31:01", QStringLiteral("09:31:01"), true, "0 09:31:02"},
        {"completed again", "3 09:31:01", QStringLiteral("09:30:40"), false, "3 09:31:01"},
        {"dispensing", "2 09:31:01", QStringLiteral("09:31:01"), false, "2 09:31:01"},
        {"received", "1 09:31:01", QStringLiteral("09:31:01"), false, "1 09:31:01"},
        {"claimed first", "0 09:31:01", QStringLiteral("09:31:01"), false, "0 09:31:01"},
        {"no time", "3 NULL", std::nullopt, true, "0 09:31:02"},
        {"a time where none was read", "3 09:31:01", std::nullopt, false, "3 09:31:01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList meanwhile = QString::fromLatin1(c.meanwhile).split(QLatin1Char(' '));
        QSqlQuery q(database());
        q.prepare(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = ?, STATE_TIME = ?"
                                 " WHERE PRESERIAL = '20260315000001'"));
        q.addBindValue(meanwhile.first());
        q.addBindValue(meanwhile.last() == QLatin1String("NULL") ? QVariant() : QVariant(meanwhile.last()));
        ASSERT_TRUE(q.exec());
        EXPECT_EQ(MonitorTable::claimCompletion(&query, QStringLiteral("20260315000001"), c.read,
                                                QStringLiteral("09:31:02")),
                  c.claimed ? MonitorTable::Claim::Claimed : MonitorTable::Claim::NotChanged);
        EXPECT_EQ(row("20260315000001"), c.after);
    }
    // A statement that fails claims nothing, and says that it failed.
    AdoQuery broken;
    broken.setConnectionString(QStringLiteral("Provider=SQLite;Data Folder=C:\\NO_SUCH_FOLDER"));
    EXPECT_EQ(MonitorTable::claimCompletion(&broken, QStringLiteral("20260315000003"),
                                            QStringLiteral("09:15:00"), QStringLiteral("09:31:02")),
              MonitorTable::Claim::Failed);
    EXPECT_EQ(row("20260315000003"), "3 09:15:00");
}
