// The panels' own T-SQL statements, rewritten by the translator, find on the
// demo drive what each panel is to show.
#include "SqlRows.h"

#include "core/db/AdoQuery.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "core/db/QueryRoutines.h"
#include "core/db/TsqlBatch.h"
#include "core/host/PrescriptionListStatement.h"
#include "standins/host/HostDrive.h"
#include "support/HostDriveTest.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {

// One result set: column names, plus the rows in their query order, with each row's values in
// column order.
struct Result
{
    QStringList columns;
    QList<QVariantList> rows;

    // Distinct values of a column, taken as strings. A name that is not among the columns gives
    // index -1, and row.value(-1) yields an invalid QVariant, so the set then holds one empty
    // string.
    QSet<QString> values(const char *column) const
    {
        QSet<QString> set;
        const qsizetype index = columns.indexOf(QLatin1String(column));
        for (const QVariantList &row : rows)
            set << row.value(index).toString();
        return set;
    }
};

class DemoStatementsTest : public DemoHostDriveTest
{
protected:
    void SetUp() override
    {
        DemoHostDriveTest::SetUp();
        // The driver's handle is a QVariant that holds a sqlite3 pointer; the translated
        // statements call functions that must be registered on that very connection.
        const QVariant handle = database().driver()->handle();
        ASSERT_TRUE(tsql::registerFunctions(*static_cast<sqlite3 *const *>(handle.constData())));
    }

    // The demo's day as yyyyMMdd, e.g. 20310203 for 3 February 2031, the form the tables store.
    QString today() const { return laidOutAt.date().toString(QStringLiteral("yyyyMMdd")); }

    // Runs a batch of literal statements; the rows of its last result set.
    Result run(const QString &text)
    {
        // Translates the T-SQL into SQLite steps. If translation fails, or any step fails to
        // execute, the test records a failure and gets back an empty or partial Result.
        QString error;
        const auto batch = tsql::translate(text, &error);
        Result result;
        if (!batch) {
            ADD_FAILURE() << error.toStdString() << " in: " << text.toStdString();
            return result;
        }
        for (const tsql::Step &step : batch->steps) {
            // Only plain statements are expected from these literal batches.
            EXPECT_EQ(step.kind, tsql::Step::Kind::Statement);
            QSqlQuery query(database());
            if (!query.exec(step.sql)) {
                ADD_FAILURE() << query.lastError().text().toStdString() << " in: "
                              << step.sql.toStdString();
                return result;
            }
            if (!step.returnsRows)
                continue;
            // Reset for every row-returning step, so with two SELECTs only the second one's rows
            // come back.
            result = {};
            for (int i = 0; i < query.record().count(); ++i)
                result.columns << query.record().fieldName(i);
            while (query.next()) {
                QVariantList row;
                for (int i = 0; i < result.columns.size(); ++i)
                    row << query.value(i);
                result.rows << row;
            }
        }
        return result;
    }

    // The list panel's own statement on the demo day, every row read.
    Result listOfToday()
    {
        // Goes through the same query path the list panel uses, not through run().
        AdoQuery query;
        query.setConnectionString(connectionString());
        // The from and to dates are both the demo day, so only that day's prescriptions are
        // listed.
        query.bindValue(PrescriptionListStatement::fromDateParameter(), today());
        query.bindValue(PrescriptionListStatement::toDateParameter(), today());
        Result result;
        if (QueryOpen(&query, PrescriptionListStatement::build(false, PrescriptionListStatement::defaultOrderClause()))) {
            result.columns = query.fieldNames();
            // Copies row by row, with each row's values in fieldCount() order, which matches the
            // columns taken from fieldNames().
            for (int row = 0; row < query.recordCount(); ++row) {
                QVariantList values;
                for (int column = 0; column < query.fieldCount(); ++column)
                    values << query.value(row, column);
                result.rows << values;
            }
        } else {
            ADD_FAILURE() << query.lastError().toStdString();
        }
        query.close();
        // The pooled connections and the embedded site are released after the read, so the next
        // query or test starts without them.
        DbConnectionPool::closeAll();
        DbSite::clearEmbedded();
        return result;
    }
};

TEST_F(DemoStatementsTest, TheListShowsTodayInEveryStateAndPaymentKind)
{
    const Result list = listOfToday();
    // The demo day holds exactly 14 prescriptions.
    ASSERT_EQ(list.rows.size(), 14);
    EXPECT_EQ(list.values("JSTATUS"), QSet<QString>({"완료", "접수", "조제"}));
    EXPECT_TRUE(list.values("PAYCHK").contains(QStringLiteral("카드결제")));
    EXPECT_TRUE(list.values("GUBUN").contains(QStringLiteral("장기")));
    EXPECT_TRUE(list.values("OCR").contains(QStringLiteral("3")));
    // The masked number has 14 characters and ends in five asterisks; the mask built at the
    // customer search below gives 6 + 1 + 2 + 4 + 1 = 14 characters, with '****' before the last
    // digit.
    for (const QString &masked : list.values("PANUM_CRYPT"))
        EXPECT_TRUE(masked.endsWith(QLatin1String("*****")) && masked.size() == 14)
            << masked.toStdString();
}

// Every insurance kind, dispensing state and payment state is there to be
// seen on the demo day.
TEST_F(DemoStatementsTest, TheDemoDayListsEveryKindStateAndPayment)
{
    const Result list = listOfToday();
    // As many distinct serials as rows, so no prescription is listed twice.
    EXPECT_EQ(list.values("PRESERIAL").size(), 14);
    EXPECT_EQ(list.values("GUBUN"), QSet<QString>({"보험", "급여", "산재", "자동차", "장기", "보훈", "공상", "본인",
                                                   "차상위1", "희귀", "비급여", "차상위2", "기타"}));
    EXPECT_EQ(list.values("JSTATUS"), QSet<QString>({"완료", "접수", "조제"}));
    // The empty string stands for the rows that show no payment at all.
    EXPECT_EQ(list.values("PAYCHK"), QSet<QString>({"카드합산", "카드결제", "타사카드", "타사현금", "대리승인",
                                                    "현금합산", "현금승인", ""}));
}

TEST_F(DemoStatementsTest, TheDisplaysSeeWaitingCustomersAndOneCompletion)
{
    // The date as a quoted SQL literal, e.g. '20310203', spliced into the statements below.
    const QString d = QLatin1Char('\'') + today() + QLatin1Char('\'');
    // STATE_TIME > '' keeps only rows with a time set; TOP 1 with ORDER BY ... DESC gives the
    // latest one.
    EXPECT_EQ(run(" SELECT TOP 1 STATE_TIME AS STATE_TIME FROM RT_PRES..CD_MONITOR   WHERE STATE_TIME > ''"
                  "    AND INDATE = " + d + "  ORDER BY STATE_TIME DESC ").rows.size(), 1);
    // Five customers are waiting (CFLAG 1 or 2), so the TOP 5 below returns all of them.
    EXPECT_EQ(run(" SELECT COUNT(*) AS PCNT FROM RT_PRES..CD_MONITOR   WHERE INDATE =" + d +
                  " AND CFLAG IN ('1','2') ").rows.value(0).value(0).toInt(), 5);
    const Result waiting = run(
        " SELECT TOP 5 PANAME,    CASE CFLAG WHEN '1' THEN '(접수)' WHEN '2' THEN '(조제)' ELSE '' END"
        " AS CFLAG    FROM RT_PRES..CD_MONITOR   WHERE INDATE =" + d + " AND CFLAG IN ('1','2') ORDER BY PRESERIAL ");
    EXPECT_EQ(waiting.rows.size(), 5);
    EXPECT_EQ(waiting.values("CFLAG"), QSet<QString>({"(접수)", "(조제)"}));
    // Exactly one completed monitor row exists over all dates, because there is no INDATE filter.
    const Result completed = run(" SELECT PANAME, PRESERIAL FROM RT_PRES..CD_MONITOR WHERE CFLAG = '3' ");
    ASSERT_EQ(completed.rows.size(), 1);
    // The completed prescription is found in PS_MAIN through its serial; its PRICE_C must be
    // positive.
    const Result card = run(" SELECT A.PANAME, A.PANUM, A.PRICE_C, A.PRICE_P FROM RT_PRES..PS_MAIN AS A"
                            " WHERE A.PRESERIAL = '" + completed.rows.first().at(1).toString() + "'");
    ASSERT_EQ(card.rows.size(), 1);
    EXPECT_GT(card.rows.first().at(2).toInt(), 0);
    // The first APT_PHARM row carries the demo pharmacy's name.
    EXPECT_EQ(run(" SELECT NAME FROM RT_BASE..APT_PHARM ").rows.value(0).value(0).toString(),
              QStringLiteral("늘푸른약국"));
}

TEST_F(DemoStatementsTest, HistoryLabelsGuidanceStockAndSalesHaveContent)
{
    // The past prescriptions of today's first customer, newest first.
    const Result first = run("SELECT TOP 1 PRESERIAL, CUSCODE FROM RT_PRES..PS_MAIN WHERE INDATE = '"
                             + today() + "' ORDER BY PRESERIAL");
    // Today's first customer by serial, whose earlier visits feed the history.
    ASSERT_EQ(first.rows.size(), 1);
    const QString serial = first.rows.first().at(0).toString();
    // Serials compare as strings and start with their date, so PRESERIAL < serial picks that
    // customer's earlier prescriptions, newest first.
    const Result history = run("SELECT TOP 10 PRESERIAL, INDATE, ORDERNAME FROM RT_PRES..PS_MAIN WHERE CUSCODE = '"
                               + first.rows.first().at(1).toString() + "' AND PRESERIAL < '" + serial
                               + "' ORDER BY PRESERIAL DESC");
    ASSERT_GE(history.rows.size(), 1);
    // The newest past prescription must have at least one drug line that joins TEMP_ETCGOODS.
    EXPECT_GE(run("SELECT A.QUAN, B.ETCNAME FROM RT_PRES..PS_SUB_PHARM AS A INNER JOIN RT_PRES..TEMP_ETCGOODS"
                  " AS B ON A.DRUGCODE = B.DRUGCODE WHERE A.PRESERIAL = '"
                  + history.rows.first().at(0).toString() + "' ORDER BY A.SUB_SERIAL").rows.size(), 1);

    // Labels by dosage group, with the efficacy texts.
    EXPECT_GE(run("SELECT COUNT(*) AS NAMECNT, MAX(B.ETCNAME) AS ETCNAME, A.TAKE_MEDI,"
                  " ISNULL(C.INDIC_MEDI, '') AS EFFCT FROM RT_PRES..PS_SUB_PHARM AS A INNER JOIN"
                  " RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE LEFT JOIN (SELECT DRUGCODE,"
                  " MAX(INDIC_MEDI) AS INDIC_MEDI FROM RT_DRUG..CD_MC WHERE INDIC_MEDI <> '' GROUP BY"
                  " DRUGCODE) AS C ON A.DRUGCODE = C.DRUGCODE WHERE A.PRESERIAL = '" + serial + "'"
                  " GROUP BY A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.TAKE_MEDI, C.INDIC_MEDI ORDER BY A.DAYS DESC")
                  .rows.size(), 1);

    // The guidance page's pictograms and the external dose unit.
    EXPECT_GE(run(" SELECT TOP 3 PIC_CODE FROM RT_DRUG..CD_PICTOGRAM_SUB   WHERE MZR_CODE = 'MZ03'  ORDER BY SEQ ")
                  .rows.size(), 3);
    // Removes EFFCTUNIT from EFFCTNAME and keeps what comes before the first '/', if there is one;
    // for this drug the result must be exactly the expected unit text.
    EXPECT_EQ(run(" SELECT CASE WHEN CHARINDEX('/', REPLACE(EFFCTNAME, EFFCTUNIT, '')) > 0 THEN"
                  " LEFT(REPLACE(EFFCTNAME, EFFCTUNIT, ''), CHARINDEX('/', REPLACE(EFFCTNAME, EFFCTUNIT, '')) - 1)"
                  " ELSE REPLACE(EFFCTNAME, EFFCTUNIT, '') END AS DRUG_UNIT FROM RT_DRUG..CD_ETCGOODS"
                  "   WHERE DRUGCODE = '642302470'").rows.value(0).value(0).toString(),
              QStringLiteral("매"));

    // Stock receipts by supplier; sales with their kind of payment.
    const QString from = laidOutAt.date().addDays(-30).toString(QStringLiteral("yyyyMMdd"));
    // The inner SELECT filters receipts by date before the joins; the LEFT JOIN keeps receipts
    // whose supplier has no CD_CUSTOM row, which then have an empty supplier name.
    const Result receipts = run(
        " SELECT C.CD_NM_CUSTOM, A.WH_CD_CUST_SALE, A.DRUGCODE,"
        " SUBSTRING(A.WH_DT_APPL,3,2)+'/'+SUBSTRING(A.WH_DT_APPL,5,2)+'/'+SUBSTRING(A.WH_DT_APPL,7,2) AS WH_DT_APPL,"
        " CASE WHEN CHARINDEX('(',B.GOODSNAME) > 0 THEN LEFT(B.GOODSNAME,CHARINDEX('(',B.GOODSNAME)-1)"
        " ELSE B.GOODSNAME END AS GOODSNAME, A.WH_NM_ITEM_A*A.WH_NM_UNIT AS WH_NM_ITEM,"
        " A.WH_MY_AMOUNT_A+A.WH_MY_VAT_A AS WH_MY_AMOUNT"
        "    FROM (SELECT * FROM RT_DRUG..WH_SUB   WHERE WH_DT_APPL BETWEEN '" + from + "' AND '" + today() + "') AS A "
        "  INNER JOIN RT_DRUG..CD_GOODS AS B ON A.DRUGCODE = B.DRUGCODE "
        "   LEFT JOIN RT_BASE..CD_CUSTOM AS C ON A.WH_CD_CUST_SALE = C.CD_CD_CUSTOM "
        " ORDER BY WH_CD_CUST_SALE,  WH_SR_STOCK DESC ");
    EXPECT_GE(receipts.rows.size(), 20);
    // At least three distinct supplier names, counted from the result rows.
    EXPECT_GE(receipts.values("CD_NM_CUSTOM").size(), 3);
    const Result sales = run(
        " SELECT A.SL_NO_ORDER, A.SL_MY_SALE, CASE WHEN B.OTC_CARD > 0 THEN '카드' WHEN B.OTC_CASH > 0"
        " THEN '현금' ELSE '' END AS GUBUN FROM RT_PRES..SALE_MAIN AS A LEFT JOIN RT_PRES..CD_SUNAB AS B"
        " ON A.PRESERIAL = B.PRESERIAL AND A.SL_DAY_SERIAL = B.DAY_SERIAL AND A.SL_CD_CUSTOM = B.CUSCODE"
        "   WHERE A.SL_DT_APPL BETWEEN '" + from + "' AND '" + today() + "'  ORDER BY A.SL_NO_ORDER DESC ");
    // Card, cash and neither: the LEFT JOIN leaves sales with no matching approval row, and the
    // CASE turns those into ''.
    EXPECT_EQ(sales.values("GUBUN"), QSet<QString>({"카드", "현금", ""}));
    ASSERT_FALSE(sales.rows.isEmpty());
    // The unit of the newest sale's first line, read through RTRIM.
    const QString unit = run(" SELECT RTRIM(C.CD_NM_UNIT) AS CD_NM_UNIT FROM RT_PRES..SALE_SUB AS A"
                             " LEFT JOIN RT_DRUG..CD_ITEM_UNIT AS C ON A.SL_UN_ITEM = C.CD_CD_UNIT"
                             " WHERE SL_NO_ORDER = '" + sales.rows.first().at(0).toString() + "'")
                             .rows.value(0).value(0).toString();
    EXPECT_FALSE(unit.isEmpty());
    // After RTRIM the unit must carry no surrounding whitespace.
    EXPECT_EQ(unit, unit.trimmed());
}

TEST_F(DemoStatementsTest, ApprovalHistoryAndCustomerSearchFindTheirRows)
{
    const QString from = laidOutAt.date().addDays(-30).toString(QStringLiteral("yyyyMMdd"));
    // LEFT(A.INDATE, 8) compares only the yyyyMMdd part, so INDATE values with a time attached
    // still fall in range.
    const QString dates = "WHERE (LEFT(A.INDATE, 8) BETWEEN '" + from + "' AND '" + today() + "') ";
    const QString join = " FROM RT_PRES..CD_SUNAB AS A LEFT JOIN RT_BASE..CD_PERSON AS B ON"
                         " A.CUSCODE = B.CUSCODE AND B.CUSACT = '1' ";
    // Approvals of kinds 1-4, 9 and A that are proxy payments with an approval number, an approval
    // date and a positive total; at least 30 exist.
    EXPECT_GE(run("SELECT A.PRESERIAL, B.PANAME" + join + dates +
                  " AND (A.APPR_GUBUN IN ('1', '2', '3', '4', '9', 'A')) AND (A.nAPPROVAL_NUM <> ''"
                  " OR A.pAPPROVAL_NUM <> '') AND (A.nAUDATE <> '' OR A.pAUDATE <> '') AND"
                  " (A.DAERISUNAB = '1') AND ETC_CARD + ETC_CASH + ETC_PAPER + OTC_CARD + OTC_CASH +"
                  " OTC_PAPER > 0 ORDER BY PRESERIAL DESC ").rows.size(), 30);
    // Cancellations (kinds 5-8) with a cancel number and a date; at least three exist.
    EXPECT_GE(run("SELECT A.PRESERIAL, ETC_PAPER + OTC_PAPER AS APPROVAL_MONEY" + join + dates +
                  " AND (A.APPR_GUBUN IN ('5', '6', '7', '8')) AND (A.nCANCEL_NUM <> '' OR"
                  " A.pCANCEL_NUM <> '') AND (A.nAUDATE <> '' OR A.pAUDATE <> '')"
                  " ORDER BY PRESERIAL DESC ").rows.size(), 3);

    // Masks a 13-digit PANUM: the first six digits, '-', digits 7-8, '****' and the last digit.
    // For example, 8001011234560 becomes 800101-12****0.
    const Result found = run(
        "SELECT A.PANAME, A.CUSCODE, LEFT(A.PANUM, 6) + '-' + SUBSTRING(A.PANUM, 7, 2) + '****' +"
        " RIGHT(A.PANUM, 1) AS PANUM_CRYPT FROM RT_BASE..CD_PERSON AS A WHERE A.PANAME LIKE '%민%'"
        " AND A.CUSACT = '1' AND LEN(A.PANUM) = 13 ORDER BY A.PANUM");
    EXPECT_GE(found.rows.size(), 3);
}

} // namespace
