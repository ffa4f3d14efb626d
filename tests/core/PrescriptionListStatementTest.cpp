// The prescription list's statement on a small fixture of host rows: which
// prescriptions it lists, once per kind of payment, and what each column
// says.
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/db/TsqlBatch.h"
#include "core/host/PrescriptionListRow.h"
#include "core/host/PrescriptionListStatement.h"
#include "support/HostDriveTest.h"
#include "support/PrescriptionRows.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The day every fixture prescription gets unless told otherwise, and both ends of the default
// period; a serial starts with it, so "20260315000012" is listed with DAYSERIAL "12".
const QString kDay = QStringLiteral("20260315");

using Approval = PrescriptionRows::Approval;

// Each test gets a fresh host database from HostDriveTest, the query connected to it and the
// customer rows written before any prescription.
class PrescriptionListStatementTest : public HostDriveTest
{
protected:
    void SetUp() override
    {
        HostDriveTest::SetUp();
        // Runs after the base set-up, whose connection string and database the query and the row
        // helpers use.
        query.setConnectionString(connectionString());
        // The cases rely on C1 being a full customer, C8 lacking a resident number, C9 being
        // inactive and NOBODY having no customer row at all.
        hostRows().customers();
    }

    // A new helper over the fixture's database on each call; what it writes stays in that database
    // for the rest of the test.
    PrescriptionRows hostRows() { return PrescriptionRows(database()); }
    // Raw statements change fixture rows in ways the helpers do not cover, such as a direct sale's
    // S_FASTMON.
    void exec(const char *sql) { hostRows().exec(QString::fromUtf8(sql)); }

    // A prescription of the day (unless told otherwise) with its sub-header,
    // a note row and a monitor row in state cflag (none when nullptr).
    void prescription(const QString &serial, const QString &cuscode, const char *pregubun = "0",
                      const char *gita = "", const char *cflag = "1", bool withSub = true,
                      const QString &date = kDay)
    {
        // pregubun chooses the kind the GUBUN column names, gita refines it, cflag is the monitor
        // row's state and withSub whether the sub-header exists.
        PrescriptionRows::Prescription p;
        p.serial = serial;
        p.cuscode = cuscode;
        p.date = date;
        p.pregubun = pregubun;
        p.gita = gita;
        p.cflag = cflag;
        p.withSub = withSub;
        hostRows().prescription(p);
    }
    void approval(const QString &serial, const QString &cuscode, const Approval &a)
    {
        // A prescription may have several approvals; the first test adds two card approvals to one
        // serial.
        hostRows().approval(serial, cuscode, a);
    }

    // The list of a period, each row as column name -> value.
    std::vector<std::map<QString, QVariant>> list(const QString &from = kDay, const QString &to = kDay,
                                                  const QString &customer = QString())
    {
        // All three parameters are bound on every call, before the statement is built; the
        // statement refers to the customer one only when built with the filter.
        query.bindValue(PrescriptionListStatement::fromDateParameter(), from);
        query.bindValue(PrescriptionListStatement::toDateParameter(), to);
        query.bindValue(PrescriptionListStatement::customerParameter(), customer);
        // An empty customer builds the statement without the customer clause, so list() with no
        // code lists every prescription of the period.
        const QString sql = PrescriptionListStatement::build(!customer.isEmpty(),
                                                             PrescriptionListStatement::defaultOrderClause());
        std::vector<std::map<QString, QVariant>> rows;
        // On a failed open, the error text is reported through a failing expectation and an empty
        // list comes back, so the caller's size checks fail instead of indexing past the end.
        if (!QueryOpen(&query, sql)) {
            EXPECT_TRUE(query.lastError().isEmpty()) << query.lastError().toStdString();
            return rows;
        }
        // Each record is copied by row and column index into a map keyed by field name; the query
        // stays open afterwards, which the typed-row test relies on.
        for (int r = 0; r < query.recordCount(); ++r) {
            std::map<QString, QVariant> row;
            for (int c = 0; c < query.fieldCount(); ++c)
                row[query.fieldNames().at(c)] = query.value(r, c);
            rows.push_back(row);
        }
        return rows;
    }

    // One column's text per row, in list order, which the tests compare against the expected
    // order; at() throws if a row lacks the column.
    static std::vector<QString> column(const std::vector<std::map<QString, QVariant>> &rows, const QString &name)
    {
        std::vector<QString> values;
        for (const auto &row : rows)
            values.push_back(row.at(name).toString());
        return values;
    }

    // Shared by list() and by PrescriptionListRow::current, which reads whatever list() left open.
    AdoQuery query;
};

} // namespace

TEST_F(PrescriptionListStatementTest, EachColumnSaysWhatTheListShows)
{
    // Insurance kind "0" with monitor state "2", which the list shows as GUBUN 보험 and JSTATUS 조제.
    prescription("20260315000012", "C1", "0", "", "2");
    // The fourth value reaches PRICE_CARD, and the sixth and seventh values reach PRICE_OTC: the
    // card column takes the larger of 3000 and 2500, which is 3000, and the over-the-counter parts
    // sum to 200 + 300 = 500, so PAY_TOTAL is 3000 + 0 + 500 = 3500.
    approval("20260315000012", "C1", {"1", "1", "", 3000, 0, 200, 0});
    approval("20260315000012", "C1", {"1", "1", "", 2500, 0, 0, 300});
    // A direct sale: no dispensing fee, the amount is S_FASTMON.
    prescription("20260315000013", "C1", "6");
    exec("UPDATE RT_PRES.PS_MAIN SET S_PREP = 0, S_FASTMON = 4200 WHERE PRESERIAL = '20260315000013'");

    const auto rows = list();
    // Neither prescription has a combined payment, so each is listed exactly once.
    ASSERT_EQ(rows.size(), 2u);
    // Default order: newest date, then highest daily serial first.
    EXPECT_EQ(column(rows, "PRESERIAL"), (std::vector<QString>{"20260315000013", "20260315000012"}));
    // Row 1 is serial ...012, because the default order puts ...013 first.
    const auto &r = rows.at(1);
    // In this fixture 약제비 10500 equals 급여 7000 plus 본인 3500, and PANUM_CRYPT is PANUM with its
    // last five characters replaced by asterisks.
    const std::map<QString, QString> expected = {
        {"GUBUN", "보험"}, {"DAYSERIAL", "12"}, {"PRENUM", "00123"}, {"INTIME", "2026-03-15T09:02:00"},
        {"INDATE", "2026/03/15"}, {"PANUM", "900101-2345678"}, {"PANUM_CRYPT", "900101-23*****"},
        {"DAY_SERIAL", "12"}, {"PHONE", "010-1234-5678"}, {"PANAME", "김하나"}, {"INSNAME", "김하나"},
        {"INSCODE", "51234567890"}, {"RELATION", "본인"}, {"ORDERNAME", "새솔의원(이도윤)"}, {"OCR", "1"},
        {"CUSCODE", "C1"}, {"조제", "3000"}, {"비급여", "500"}, {"청구액", "7000"}, {"입금", "3500"},
        {"급여", "7000"}, {"약제비", "10500"}, {"본인", "3500"}, {"TDAYS", "5"},
        // The larger card amount, the over-the-counter parts summed.
        {"PRICE_CARD", "3000"}, {"PRICE_CASH", "0"}, {"PRICE_OTC", "500"}, {"PAY_TOTAL", "3500"},
        {"PAYCHK", "카드결제"}, {"CFLAG", "2"}, {"JSTATUS", "조제"}, {"PRE_MEMO", ""}, {"DaeRiSunab", "1"}};
    // The loop stops at the first missing column; values are compared as AdoField renders them,
    // not as raw variants.
    for (const auto &[name, value] : expected) {
        ASSERT_TRUE(r.count(name)) << name.toStdString();
        EXPECT_EQ(AdoField(name, r.at(name)).asString(), value) << name.toStdString();
    }
    // The direct sale's own amount and its whole drug cost are both the S_FASTMON of 4200, and its
    // kind reads 본인.
    EXPECT_EQ(AdoField("본인", rows.at(0).at("본인")).asString(), "4200");
    EXPECT_EQ(AdoField("약제비", rows.at(0).at("약제비")).asString(), "4200");
    EXPECT_EQ(rows.at(0).at("GUBUN").toString(), "본인");
}

TEST_F(PrescriptionListStatementTest, OnlyPrescriptionsWithTheirSubHeaderAreListedCustomerOrNot)
{
    prescription("20260315000001", "C1");
    prescription("20260315000002", "C1", "0", "", "1", false); // no sub-header
    prescription("20260315000003", "NOBODY");                  // no customer row
    prescription("20260315000004", "C9");                      // an inactive customer
    prescription("20260315000005", "C8");                      // no resident number
    prescription("20260314000009", "C1", "0", "", "1", true, "20260314");

    // Serial ...002 lacks its sub-header and the serial of the 14th lies outside the one-day
    // period; the three without a usable customer are still listed, newest serial first.
    const auto rows = list();
    EXPECT_EQ(column(rows, "PRESERIAL"),
              (std::vector<QString>{"20260315000005", "20260315000004", "20260315000003", "20260315000001"}));
    // The first three rows are serials ...005, ...004 and ...003, the ones whose customer is
    // missing, inactive or lacks a resident number.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows.at(i).at("PRESERIAL").toString().toStdString());
        EXPECT_EQ(AdoField("PANAME", rows.at(i).at("PANAME")).asString(), "");
        EXPECT_EQ(AdoField("PANUM", rows.at(i).at("PANUM")).asString(), "");
        EXPECT_EQ(AdoField("PANUM_CRYPT", rows.at(i).at("PANUM_CRYPT")).asString(), "");
        // The row keeps the prescription's own customer code.
        EXPECT_FALSE(rows.at(i).at("CUSCODE").toString().isEmpty());
    }
    // A two-day period adds the prescription of the 14th: 4 + 1 = 5 rows.
    EXPECT_EQ(list("20260314", "20260315").size(), 5u);
    // A period after every fixture date lists nothing.
    EXPECT_EQ(list("20260316", "20260320").size(), 0u);
}

TEST_F(PrescriptionListStatementTest, EveryKindStateAndPaymentHasItsText)
{
    struct Case
    {
        const char *serial;
        const char *pregubun;
        const char *gita;
        const char *cflag;
        // Each approval is written as given; the three texts are the kind of payment, single "1"
        // or combined "2", and the automatic-receipt flag.
        std::vector<Approval> approvals;
        const char *gubun;
        const char *jstatus; // nullptr: NULL
        std::vector<QString> paychk; // one per listed row, in the order of DaeRiSunab
    };
    // Read from the table: monitor state "1" gives 접수, "2" gives 조제, "0", "3" or no monitor row
    // gives 완료, and "9" gives NULL; kind "4" gives 장기 with gita "9" and 보훈 without it.
    const std::vector<Case> cases = {
        {"20260315000101", "0", "", "1", {}, "보험", "접수", {""}},
        {"20260315000102", "1", "", "2", {{"1", "1", ""}}, "급여", "조제", {"카드결제"}},
        {"20260315000103", "2", "", "3", {{"3", "1", ""}}, "산재", "완료", {"카드결제"}},
        {"20260315000104", "3", "", "0", {{"4", "2", ""}}, "자동차", "완료", {"카드합산"}},
        {"20260315000105", "4", "9", nullptr, {{"9", "1", ""}}, "장기", "완료", {"타사카드"}},
        {"20260315000106", "4", "", "9", {{"A", "1", ""}}, "보훈", nullptr, {"타사현금"}},
        {"20260315000107", "5", "", "1", {{"D", "1", ""}}, "공상", "접수", {"대리승인"}},
        {"20260315000108", "6", "", "1", {{"2", "2", ""}}, "본인", "접수", {"현금합산"}},
        {"20260315000109", "7", "", "1", {{"2", "1", ""}}, "차상위1", "접수", {"현금승인"}},
        // The automatic receipt of a cash payment and a cancelled card
        // approval do not count as paid.
        {"20260315000110", "8", "", "1", {{"2", "1", "1"}}, "희귀", "접수", {""}},
        {"20260315000111", "9", "", "1", {{"5", "1", ""}}, "비급여", "접수", {""}},
        {"20260315000112", "E", "", "1", {}, "차상위2", "접수", {""}},
        {"20260315000113", "F", "", "1", {}, "차상위2", "접수", {""}},
        {"20260315000114", "X", "", "1", {}, "기타", "접수", {""}},
        // A combined payment gives a row of its own beside the single one.
        {"20260315000115", "0", "", "1", {{"1", "1", ""}, {"1", "2", ""}}, "보험", "접수", {"카드결제", "카드합산"}},
        // A real cash receipt stored without its flag is paid.
        {"20260315000116", "0", "", "1", {{"2", "1", nullptr}}, "보험", "접수", {"현금승인"}},
    };
    for (const Case &c : cases) {
        // Every case is on a serial of its own and for customer C1, so a single list() call covers
        // them all.
        prescription(QString::fromLatin1(c.serial), "C1", c.pregubun, c.gita, c.cflag);
        for (const Approval &a : c.approvals)
            approval(QString::fromLatin1(c.serial), "C1", a);
    }
    // A monitor row of another host form is not the list's.
    exec("UPDATE RT_PRES.CD_MONITOR SET FORMNAME = 'FrmOther', CFLAG = '2' WHERE PRESERIAL = '20260315000103'");

    // Rows are grouped per serial, because a combined payment gives a prescription more than one
    // row; the pointers point into rows, which lives until the test ends.
    std::map<QString, std::vector<const std::map<QString, QVariant> *>> bySerial;
    const auto rows = list();
    for (const auto &row : rows)
        bySerial[row.at("PRESERIAL").toString()].push_back(&row);
    // Every case is listed and nothing else: no serial is missing and there is no extra one.
    ASSERT_EQ(bySerial.size(), cases.size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serial);
        auto &found = bySerial[QString::fromLatin1(c.serial)];
        // Serial ...115 expects two rows, one for the single approval and one for the combined
        // approval; every other serial expects one row.
        ASSERT_EQ(found.size(), c.paychk.size());
        // Rows of one serial are put in DaeRiSunab text order, so paychk's entries line up with
        // them.
        std::sort(found.begin(), found.end(), [](auto *a, auto *b) {
            return a->at("DaeRiSunab").toString() < b->at("DaeRiSunab").toString();
        });
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i]->at("GUBUN").toString(), QString::fromUtf8(c.gubun));
            if (c.jstatus)
                EXPECT_EQ(found[i]->at("JSTATUS").toString(), QString::fromUtf8(c.jstatus));
            else
                EXPECT_TRUE(found[i]->at("JSTATUS").isNull());
            EXPECT_EQ(found[i]->at("PAYCHK").toString(), c.paychk[i]);
        }
    }
    // With no monitor row, CFLAG reads "0".
    EXPECT_EQ(bySerial["20260315000105"].front()->at("CFLAG").toString(), "0");
    // A monitor row under another form name is ignored, so serial ...103 reads as having none,
    // with CFLAG "0" and JSTATUS 완료.
    EXPECT_EQ(bySerial["20260315000103"].front()->at("CFLAG").toString(), "0");
}

TEST_F(PrescriptionListStatementTest, TheCustomerFilterTakesAnyCodeAsAValue)
{
    prescription("20260315000001", "C1");
    prescription("20260315000002", "O'1");
    prescription("20260315000003", "O'1");
    prescription("20260315000004", "NOBODY");

    // The quote in the code is matched as part of the value; both rows of O'1 are listed, newest
    // serial first.
    EXPECT_EQ(column(list(kDay, kDay, "O'1"), "PRESERIAL"),
              (std::vector<QString>{"20260315000003", "20260315000002"}));
    EXPECT_EQ(column(list(kDay, kDay, "C1"), "PRESERIAL"), (std::vector<QString>{"20260315000001"}));
    // A code that would change the statement were it text of it.
    EXPECT_EQ(list(kDay, kDay, "x' OR '1'='1").size(), 0u);
    // Without a code, all four are listed, including the one with no customer row.
    EXPECT_EQ(list().size(), 4u);
}

TEST_F(PrescriptionListStatementTest, TheCurrentRowReadsAsTypedFields)
{
    prescription("20260315000021", "C1");
    // ELECHK '3' shows up as the row's OCR value "3".
    exec("UPDATE RT_PRES.PS_MAIN SET ELECHK = '3' WHERE PRESERIAL = '20260315000021'");
    // A single cash approval gives PAYCHK 현금승인, and PAY_TOTAL is 0 card + 3500 cash + 1200 over
    // the counter = 4700.
    approval("20260315000021", "C1", {"2", "1", "", 0, 3500, 0, 1200});
    const auto rows = list();
    ASSERT_EQ(rows.size(), 1u);
    // With one row listed, the query's current record can only be this prescription's.
    const PrescriptionListRow row = PrescriptionListRow::current(query);
    EXPECT_EQ(row.PRESERIAL, "20260315000021");
    EXPECT_EQ(row.CUSCODE, "C1");
    EXPECT_EQ(row.INDATE, "2026/03/15");
    EXPECT_EQ(row.PANAME, "김하나");
    EXPECT_EQ(row.PANUM, "900101-2345678");
    // The serial's last digits, ...021, read as the integer 21.
    EXPECT_EQ(row.DAY_SERIAL, 21);
    EXPECT_EQ(row.OCR, "3");
    EXPECT_EQ(row.PAYCHK, "현금승인");
    EXPECT_EQ(row.JSTATUS, "접수");
    EXPECT_EQ(row.OwnAmount, 3500);
    EXPECT_EQ(row.PAY_TOTAL, 4700);
    EXPECT_EQ(row.PRICE_OTC, 1200);

    // After the close, current() gives empty text and zero amounts instead of failing.
    query.close();
    const PrescriptionListRow none = PrescriptionListRow::current(query);
    EXPECT_TRUE(none.PRESERIAL.isEmpty());
    EXPECT_EQ(none.PAY_TOTAL, 0);
}

TEST(PrescriptionListStatement, BlankRunsCollapseInTheTextButNotInValues)
{
    // Runs of blanks outside quoted literals shrink to one blank; inside a literal they are kept,
    // even after a doubled quote, and the trailing run becomes a single blank rather than being
    // removed.
    EXPECT_EQ(PrescriptionListStatement::collapseBlankRuns("SELECT   A  FROM T WHERE X = 'a  b' AND Y = 'it''s   '  "),
              "SELECT A FROM T WHERE X = 'a  b' AND Y = 'it''s   ' ");
    // The caller's order clause is collapsed too, and the customer filter comes just before it.
    const QString sql = PrescriptionListStatement::build(true, QStringLiteral(" ORDER BY PANAME  ASC"));
    EXPECT_FALSE(sql.contains(QLatin1String("  ")));
    EXPECT_TRUE(sql.endsWith(QLatin1String(" WHERE B.CUSCODE = :cuscode ORDER BY PANAME ASC")));
    EXPECT_FALSE(PrescriptionListStatement::build(false, {}).contains(QLatin1String(":cuscode")));
}

// On the embedded schema each table of the statement is reached through one
// of its indexes, for a day and for a month, with and without a customer:
// nothing is scanned whole. The approvals' sums, a grouped sub-select, are
// built from the period's rows and joined through SQLite's own index on them.
TEST_F(PrescriptionListStatementTest, EveryJoinIsServedByAnIndex)
{
    QSqlDatabase &db = database();
    // The translated statement's functions are registered on the sqlite3 handle under the Qt
    // driver, so that preparing the statement can resolve them.
    ASSERT_TRUE(tsql::registerFunctions(*static_cast<sqlite3 *const *>(db.driver()->handle().constData())));
    for (const bool withCustomer : {false, true}) {
        // One day and a whole month, each with and without a customer, give four plans to check.
        for (const QString &to : {kDay, QStringLiteral("20260414")}) {
            SCOPED_TRACE(to.toStdString() + (withCustomer ? " with customer" : ""));
            QString error;
            const auto batch = tsql::translate(
                PrescriptionListStatement::build(withCustomer, PrescriptionListStatement::defaultOrderClause()),
                &error);
            ASSERT_TRUE(batch) << error.toStdString();
            // The list must translate to a single SQLite statement.
            ASSERT_EQ(batch->steps.size(), 1);
            QSqlQuery plan(db);
            ASSERT_TRUE(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + batch->steps[0].sql))
                << plan.lastError().text().toStdString();
            // The parameter names are those of the translated statement.
            plan.bindValue(QStringLiteral(":d1"), kDay);
            plan.bindValue(QStringLiteral(":d2"), to);
            if (withCustomer)
                plan.bindValue(QStringLiteral(":cuscode"), QStringLiteral("C1"));
            ASSERT_TRUE(plan.exec()) << plan.lastError().text().toStdString();
            QStringList searched;
            while (plan.next()) {
                // Column 3 of an EXPLAIN QUERY PLAN row is its detail text, such as "SEARCH B
                // USING INDEX ...".
                const QString step = plan.value(3).toString();
                EXPECT_FALSE(step.startsWith(QLatin1String("SCAN"))) << step.toStdString();
                // An automatic index is allowed only on C, the grouped sub-select of approvals.
                if (step.contains(QLatin1String("AUTOMATIC"))) {
                    EXPECT_TRUE(step.startsWith(QLatin1String("SEARCH C "))) << step.toStdString();
                }
                // The second word of a SEARCH step is the table or alias it reaches.
                if (step.startsWith(QLatin1String("SEARCH")))
                    searched << step.section(QLatin1Char(' '), 1, 1);
            }
            searched.sort();
            // Each of the seven tables and aliases must be searched; sorting makes the check
            // independent of plan order.
            EXPECT_EQ(searched, (QStringList{"B", "C", "D", "E", "F", "RT_PRES.CD_SUNAB", "RT_PRES.PS_MAIN"}))
                << searched.join(QLatin1Char(',')).toStdString();
        }
    }
}
