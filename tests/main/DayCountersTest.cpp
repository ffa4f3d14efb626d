// The day's approval counters in RT_BASE..PHARM_OPTION, through the T-SQL
// batches on the embedded engine.
#include "MainTestDrive.h"
#include "support/FormPost.h"

#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/db/AdoQuery.h"
#include "core/host/HttpClient.h"
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "main/DayCounters.h"
#include "standins/host/ScopedConnection.h"
#include "standins/webservice/HttpStandin.h"

#include <QDate>
#include <QSqlQuery>

namespace {

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

class DayCountersTest : public MainDriveTest
{
protected:
    void SetUp() override
    {
        MainDriveTest::SetUp();
        query.setConnectionString(DbConnString);
    }
    void storeRows(const QString &date, const QStringList &counts)
    {
        QString sql = QStringLiteral("INSERT INTO PHARM_OPTION VALUES ('ChartUseDate', '%1');").arg(date);
        const QStringList names = DayCounterNames().mid(1);
        for (int i = 0; i < counts.size(); ++i)
            sql += QStringLiteral("INSERT INTO PHARM_OPTION VALUES ('%1', '%2');").arg(names[i], counts[i]);
        execBase(sql);
    }
    // Every stored value of a name, in the order the rows were written.
    QStringList optionValues(const QString &name)
    {
        ScopedConnection db(drive.path("RT4400V6/DATA/RT_BASE.sqlite"));
        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("SELECT OP_RESULT FROM PHARM_OPTION WHERE OP_NAME = ? ORDER BY rowid"));
        q.addBindValue(name);
        QStringList values;
        if (q.exec())
            while (q.next())
                values << q.value(0).toString();
        return values;
    }
    AdoQuery query;
};

} // namespace

TEST_F(DayCountersTest, NoRowsStartTodayAtZeroAndTheCloseCreatesThem)
{
    LoadDayCounters(&query);
    EXPECT_EQ(TReportRecord.ChartUseDate, ymd(QDate::currentDate()));
    EXPECT_EQ(TReportRecord.ChartCashCnt, 0);
    EXPECT_EQ(TReportRecord.ChartCardAmt, 0);

    TReportRecord.ChartCardCnt = 2;
    TReportRecord.ChartCardAmt = 1000000;
    ASSERT_TRUE(StoreDayCounters(&query)) << query.lastError().toStdString();
    EXPECT_EQ(option("ChartUseDate"), ymd(QDate::currentDate()));
    EXPECT_EQ(option("ChartCashCnt"), "0");
    EXPECT_EQ(option("ChartCashAmt"), "0");
    EXPECT_EQ(option("ChartCardCnt"), "2");
    EXPECT_EQ(option("ChartCardAmt"), "1000000");

    // A second close neither duplicates nor loses a row.
    TReportRecord.ChartCashCnt = 1;
    TReportRecord.ChartCashAmt = 12500.5;
    ASSERT_TRUE(StoreDayCounters(&query));
    for (const QString &name : DayCounterNames())
        EXPECT_EQ(optionRows(name), 1) << name.toStdString();
    EXPECT_EQ(option("ChartCashAmt"), "12500.5");
}

TEST_F(DayCountersTest, YesterdaysCountersAreNotCarriedOver)
{
    storeRows(ymd(QDate::currentDate().addDays(-1)), {"4", "40000", "7", "91000"});
    TReportRecord.ChartCashCnt = 99;
    LoadDayCounters(&query);
    EXPECT_EQ(TReportRecord.ChartUseDate, ymd(QDate::currentDate()));
    EXPECT_EQ(TReportRecord.ChartCashCnt, 0);
    EXPECT_EQ(TReportRecord.ChartCashAmt, 0);
    EXPECT_EQ(TReportRecord.ChartCardCnt, 0);
    EXPECT_EQ(TReportRecord.ChartCardAmt, 0);

    TReportRecord.ChartCashCnt = 1;
    TReportRecord.ChartCashAmt = 3000;
    ASSERT_TRUE(StoreDayCounters(&query));
    EXPECT_EQ(option("ChartUseDate"), ymd(QDate::currentDate()));
    EXPECT_EQ(option("ChartCashCnt"), "1");
    EXPECT_EQ(option("ChartCardCnt"), "0");
}

TEST_F(DayCountersTest, TodaysCountersGoOnFromTheirStoredValues)
{
    storeRows(ymd(QDate::currentDate()), {"3", "12500", "2", "41000"});
    LoadDayCounters(&query);
    EXPECT_EQ(TReportRecord.ChartCashCnt, 3);
    EXPECT_EQ(TReportRecord.ChartCashAmt, 12500);
    EXPECT_EQ(TReportRecord.ChartCardCnt, 2);
    EXPECT_EQ(TReportRecord.ChartCardAmt, 41000);
}

TEST_F(DayCountersTest, FailingInsertBatchLeavesTheStoredCountersAlone)
{
    const QString yesterday = ymd(QDate::currentDate().addDays(-1));
    storeRows(yesterday, {"5"});
    execBase("CREATE TRIGGER refuse BEFORE INSERT ON PHARM_OPTION BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    TReportRecord.ChartUseDate = ymd(QDate::currentDate());
    TReportRecord.ChartCashCnt = 8;
    EXPECT_FALSE(StoreDayCounters(&query));
    EXPECT_EQ(option("ChartUseDate"), yesterday);
    EXPECT_EQ(option("ChartCashCnt"), "5");
    EXPECT_EQ(option("ChartCardCnt"), "<none>");
}

TEST_F(DayCountersTest, FailingLoadStartsTheDayAtZero)
{
    execBase("DROP TABLE PHARM_OPTION;");
    TReportRecord.ChartCardCnt = 5;
    EXPECT_FALSE(LoadDayCounters(&query));
    EXPECT_EQ(TReportRecord.ChartUseDate, ymd(QDate::currentDate()));
    EXPECT_EQ(TReportRecord.ChartCardCnt, 0);
}

// The five rows are stored in one transaction: a store that fails half-way,
// in the inserts or in the updates, leaves every row and the record as they
// were.
TEST_F(DayCountersTest, AStoreThatFailsHalfWayChangesNothing)
{
    const QString today = ymd(QDate::currentDate());
    const struct
    {
        const char *what;
        QStringList stored; // the counts stored today
        const char *trigger; // when the refusal comes
    } cases[] = {
        {"the last insert", {"3", "12500"}, "BEFORE INSERT"},
        {"the last update", {"3", "12500", "2", "41000"}, "BEFORE UPDATE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        execBase("DELETE FROM PHARM_OPTION WHERE OP_NAME LIKE 'Chart%'; DROP TRIGGER IF EXISTS refuse;");
        storeRows(today, c.stored);
        ASSERT_TRUE(LoadDayCounters(&query));
        // The last of the five rows is refused.
        ASSERT_TRUE(execBase(QStringLiteral("CREATE TRIGGER refuse %1 ON PHARM_OPTION WHEN NEW.OP_NAME = "
                                            "'ChartCardAmt' BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                 .arg(QLatin1String(c.trigger))));
        TReportRecord.ChartCashCnt += 1;
        TReportRecord.ChartCashAmt += 5000;
        const TReportRecordRecord counted = TReportRecord;
        EXPECT_FALSE(StoreDayCounters(&query));
        EXPECT_EQ(option("ChartUseDate"), today);
        EXPECT_EQ(option("ChartCashCnt"), "3");
        EXPECT_EQ(option("ChartCashAmt"), "12500");
        EXPECT_EQ(option("ChartCardCnt"), c.stored.value(2, "<none>"));
        EXPECT_EQ(option("ChartCardAmt"), c.stored.value(3, "<none>"));
        EXPECT_EQ(TReportRecord.ChartCashCnt, counted.ChartCashCnt);
        EXPECT_EQ(TReportRecord.ChartCashAmt, counted.ChartCashAmt);
    }
    // Once the store goes through, all five rows are written.
    execBase("DROP TRIGGER refuse;");
    ASSERT_TRUE(StoreDayCounters(&query));
    EXPECT_EQ(option("ChartCashCnt"), "4");
    EXPECT_EQ(option("ChartCashAmt"), "17500");
    EXPECT_EQ(option("ChartCardAmt"), "41000");
}

// A load at the start that failed (not one of another date) leaves the
// record counting from zero: before the first store the stored counters are
// read again and the counts since the start go on from them; while they
// cannot be read, nothing is stored over them.
TEST_F(DayCountersTest, CountersTheLoadCouldNotReadAreReadBeforeTheFirstStore)
{
    storeRows(ymd(QDate::currentDate()), {"3", "12500", "2", "41000"});
    execBase("ALTER TABLE PHARM_OPTION RENAME TO PHARM_OPTION_AWAY;");
    EXPECT_FALSE(LoadDayCounters(&query));
    EXPECT_EQ(TReportRecord.ChartCardCnt, 0);
    // An approval while the rows still cannot be read.
    TReportRecord.ChartCardCnt += 1;
    TReportRecord.ChartCardAmt += 5000;
    EXPECT_FALSE(StoreDayCounters(&query));
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    execBase("ALTER TABLE PHARM_OPTION_AWAY RENAME TO PHARM_OPTION;");
    EXPECT_EQ(option("ChartCardCnt"), "2");

    // The next approval's store reads them first.
    TReportRecord.ChartCardCnt += 1;
    TReportRecord.ChartCardAmt += 7000;
    ASSERT_TRUE(StoreDayCounters(&query));
    EXPECT_EQ(option("ChartCashCnt"), "3");
    EXPECT_EQ(option("ChartCashAmt"), "12500");
    EXPECT_EQ(option("ChartCardCnt"), "4");
    EXPECT_EQ(option("ChartCardAmt"), "53000");
    EXPECT_EQ(TReportRecord.ChartCardCnt, 4);
    // Read once: later stores write the record as it counts on.
    TReportRecord.ChartCashCnt += 1;
    TReportRecord.ChartCashAmt += 1000;
    ASSERT_TRUE(StoreDayCounters(&query));
    EXPECT_EQ(option("ChartCashCnt"), "4");
    EXPECT_EQ(option("ChartCardCnt"), "4");
    EXPECT_EQ(option("ChartCardAmt"), "53000");
}

// Two PCs' first stores at the same moment can leave a name in two rows.
// The load takes one value per name (the later row), and the store creates
// the names that are missing and writes every row of each name.
TEST_F(DayCountersTest, ADuplicateRowNeitherStopsTheLoadNorTheStores)
{
    const QString today = ymd(QDate::currentDate());
    const struct
    {
        const char *what;
        const char *rows; // the stored rows, in the order they were written
        double cardCnt;   // the card count the load takes
        double cashAmt;
    } cases[] = {
        {"only the date and a card count twice",
         "('ChartUseDate', '%1'), ('ChartCardCnt', '1'), ('ChartCardCnt', '1')", 1, 0},
        {"the later of two different values",
         "('ChartUseDate', '%1'), ('ChartCashCnt', '3'), ('ChartCashAmt', '9000'), ('ChartCardCnt', '1'),"
         " ('ChartCardAmt', '4000'), ('ChartCashAmt', '12500'), ('ChartCardCnt', '2')",
         2, 12500},
        {"yesterday's date before today's",
         "('ChartUseDate', '20000101'), ('ChartUseDate', '%1'), ('ChartCardCnt', '2')", 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        execBase(QStringLiteral("DELETE FROM PHARM_OPTION WHERE OP_NAME LIKE 'Chart%';"
                                " INSERT INTO PHARM_OPTION VALUES %1;")
                     .arg(QString::fromLatin1(c.rows).arg(today)));
        ASSERT_TRUE(LoadDayCounters(&query)) << query.lastError().toStdString();
        EXPECT_EQ(TReportRecord.ChartUseDate, today);
        EXPECT_EQ(TReportRecord.ChartCardCnt, c.cardCnt);
        EXPECT_EQ(TReportRecord.ChartCashAmt, c.cashAmt);

        // An approval, then its store.
        TReportRecord.ChartCardCnt += 1;
        TReportRecord.ChartCardAmt += 3000;
        ASSERT_TRUE(StoreDayCounters(&query)) << query.lastError().toStdString();
        const QStringList stored{
            today, CounterText(TReportRecord.ChartCashCnt), CounterText(TReportRecord.ChartCashAmt),
            CounterText(TReportRecord.ChartCardCnt), CounterText(TReportRecord.ChartCardAmt)};
        for (qsizetype i = 0; i < DayCounterNames().size(); ++i) {
            const QString &name = DayCounterNames()[i];
            const QStringList values = optionValues(name);
            ASSERT_FALSE(values.isEmpty()) << name.toStdString();
            for (const QString &value : values)
                EXPECT_EQ(value, stored[i]) << name.toStdString();
        }
        EXPECT_EQ(optionRows(QStringLiteral("ChartCashCnt")), 1);

        // The next start reads what was stored.
        const TReportRecordRecord counted = TReportRecord;
        TReportRecord = TReportRecordRecord();
        ASSERT_TRUE(LoadDayCounters(&query));
        EXPECT_EQ(TReportRecord.ChartCardCnt, counted.ChartCardCnt);
        EXPECT_EQ(TReportRecord.ChartCardAmt, counted.ChartCardAmt);
        EXPECT_EQ(TReportRecord.ChartCashAmt, counted.ChartCashAmt);
    }
}

TEST(DayCounterStatements, UpdateBatchWritesShortestDecimalTexts)
{
    TReportRecord = {"20260105", 3, 12500, 1, 1000000};
    EXPECT_EQ(DayCounterUpdateSql(),
              " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='20260105' WHERE OP_NAME ='ChartUseDate'; "
              " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='3' WHERE OP_NAME ='ChartCashCnt'; "
              " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='12500' WHERE OP_NAME ='ChartCashAmt'; "
              " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='1' WHERE OP_NAME ='ChartCardCnt'; "
              " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='1000000' WHERE OP_NAME ='ChartCardAmt'; ");
    TReportRecord = TReportRecordRecord();
}

TEST_F(DayCountersTest, ReportPostsTheCountersToTheServicePage)
{
    HttpStandin service;
    ASSERT_TRUE(service.listen());
    service.setRoute(SiteSetting::kReportPath.toLatin1(), HttpStandin::Route{200, "text/html", "OK", 0});
    IniFile(SettingIniPath()).writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, service.authority());
    TPharmSetting.ISCODE = QStringLiteral("11223344");
    TPharmSetting.COMCODE = QStringLiteral("123-45-67890");
    TReportRecord = {"20260105", 3, 12500, 2, 1000000};

    HttpClient client;
    EXPECT_TRUE(PostDayCounters(client));
    ASSERT_EQ(service.requests().size(), 1);
    ExpectFormPost(service.requests().first(), "/WEBADD/tolvane/tolvaneDataCheck.jsp",
                   "IsCode=11223344&BisCode=123-45-67890&InDate=20260105&S_cnt=3&S_amt=12500&P_cnt=2&P_amt=1000000");

    // A service that refuses is no failure of the close, and neither is none.
    service.setRoute(SiteSetting::kReportPath.toLatin1(), HttpStandin::Route{500, "text/html", "down", 0});
    EXPECT_FALSE(PostDayCounters(client));
    IniFile(SettingIniPath()).writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, QString());
    EXPECT_FALSE(PostDayCounters(client));
    EXPECT_EQ(service.requests().size(), 2);
}
