// The system's T-SQL statements, as the panels and programs send them to the
// host server, run on the embedded engine through the translator.
#include "TsqlFixture.h"

#include "core/host/PrescriptionListStatement.h"

#include <QDate>
#include <QStringList>

#include <algorithm>

namespace {

// A row as "v1|v2|..." with NULL for a null value.
QString rowText(const QVariantList &row)
{
    // Nulls print as NULL so they stay distinct from empty strings: a row of "A", null and ""
    // gives "A|NULL|".
    QStringList values;
    for (const QVariant &v : row)
        values.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
    return values.join(u'|');
}

// Turns every row of a result into its text form, keeping the row order the statement produced.
QStringList rowTexts(const QList<QVariantList> &rows)
{
    QStringList texts;
    for (const QVariantList &row : rows)
        texts.append(rowText(row));
    return texts;
}

// Sorts a copy, for comparisons where the statement leaves the order of some rows open, such as
// ties under ORDER BY or no ORDER BY at all.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The value of a named column in one row of the last result set.
QVariant field(const TsqlRunner::Outcome &outcome, int row, const QString &column)
{
    // A missing column, or a row past the end, yields a text naming the column rather than an
    // out-of-range access, so the expectation fails with a readable value.
    const int index = outcome.columns().indexOf(column);
    if (index < 0 || row >= outcome.rows().size())
        return QStringLiteral("<no %1>").arg(column);
    return outcome.rows().at(row).at(index);
}

// Puts one row on each line, for failure messages printed after an ASSERT.
std::string text(const QStringList &list)
{
    return list.join(QStringLiteral("\n")).toStdString();
}

} // namespace

// An ASSERT, so a batch that did not run ends the test at once with the runner's error text
// instead of piling up follow-on failures.
#define EXPECT_RAN(outcome) ASSERT_TRUE((outcome).ok) << (outcome).error.toStdString()

// Adds the T-SQL batches of the day counters and the seed rows for prescriptions and drug lines on
// top of the fixture's empty tables.
class TsqlHostStatements : public TsqlDatabaseTest
{
protected:
    // The main bar's day counters, stored as PHARM_OPTION rows.
    static QString counterInsertBatch()
    {
        // Builds five IF NOT EXISTS ... INSERT pairs joined only by a space, with no semicolons,
        // so the translator must split the statements itself. ChartUseDate starts as an empty
        // string, the counts and amounts as '0'. Running the batch again adds nothing for a name
        // that already exists.
        QString batch;
        for (const char *name : {"ChartUseDate", "ChartCashCnt", "ChartCashAmt", "ChartCardCnt", "ChartCardAmt"}) {
            const QString n = QString::fromLatin1(name);
            batch +=
                QStringLiteral(" IF NOT EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION WITH (UPDLOCK, HOLDLOCK)"
                               " WHERE OP_NAME ='%1')"
                               " INSERT INTO RT_BASE..PHARM_OPTION (OP_NAME, OP_RESULT) VALUES ('%1', '%2')")
                    .arg(n, n == QLatin1String("ChartUseDate") ? QString() : QStringLiteral("0"));
        }
        return batch;
    }

    // When ChartUseDate exists, one UNION ALL branch per name returns that name's rows in the
    // fixed order above, and a name with no row contributes nothing. Otherwise a single row
    // carries today's date: CONVERT style 126 gives ISO text such as 2024-01-05T..., LEFT 10 keeps
    // 2024-01-05, and REPLACE removes the dashes to give 20240105.
    static QString counterLoadBatch()
    {
        QStringList rows;
        for (const char *name : {"ChartUseDate", "ChartCashCnt", "ChartCashAmt", "ChartCardCnt", "ChartCardAmt"})
            rows.append(
                QStringLiteral(
                    "SELECT '%1' AS OP_NAME, OP_RESULT FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = '%1'")
                    .arg(QLatin1String(name)));
        return QStringLiteral(
                   " IF EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = 'ChartUseDate') ")
            + rows.join(QStringLiteral(" UNION ALL "))
            + QStringLiteral(" ELSE SELECT 'ChartUseDate' AS OP_NAME,"
                             " REPLACE(LEFT(CONVERT(VARCHAR,GETDATE(),126),10),'-','') AS OP_RESULT");
    }

    // Prescriptions of 2024-01-05 with their customers, approvals, monitor
    // rows and drug lines.
    void addPrescriptions()
    {
        // Inserts four prescriptions of 2024-01-05 and one of 2024-01-04, which lies outside the
        // list period. 0001, 0004 and the 0104 one all belong to customer C001, and 0004 gets no
        // PS_MAIN_SUB row below.
        sqlite(QStringLiteral(
            "INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, CUSCODE, DAY_SERIAL, PANAME, PANUM, PREGUBUN, REPPASSNO,"
            " INSERTTIME, ORDERNAME, DRNAME, ELECHK, S_PREP, DRUG_T4, PRICE_C, PRICE_N, PRICE_T, PRICE_P, S_FASTMON)"
            " VALUES"
            " ('2024010500001', '20240105', 'C001', 1, '홍길동', '8501012345678', '0', '12345678901',"
            "  '2024-01-05T09:10:11.000', '서울의원', '김의사', '3', 3000, 0, 7000, 3000, 10000, 3000, 0),"
            " ('2024010500002', '20240105', 'C002', 2, '김영희', '9203042345678', '4', '22222',"
            "  '2024-01-05T10:00:00.250', '부산의원', NULL, '1', 0, 0, 0, 5500, 0, 0, 5500),"
            " ('2024010500003', '20240105', 'C003', 3, '이철수', '0101013345678', 'E', '33333',"
            "  '2024-01-05T11:00:00.000', '대구의원', '박의사', '1', 1000, 500, 2000, 1500, 3000, 1000, 0),"
            " ('2024010500004', '20240105', 'C001', 4, '홍길동', '8501012345678', '0', '44444',"
            "  '2024-01-05T12:00:00.000', '서울의원', '김의사', '1', 0, 0, 0, 0, 0, 0, 0),"
            " ('2024010400009', '20240104', 'C001', 9, '홍길동', '8501012345678', '0', '99999',"
            "  '2024-01-04T12:00:00.000', '서울의원', '김의사', '1', 0, 0, 0, 0, 0, 0, 0)"));
        // C003 has CUSACT '0', so statements that join only active customers find no person for
        // prescription 0003.
        sqlite(QStringLiteral(
            "INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM, PHONE, INSNAME, CASH_NUM) VALUES"
            " ('C001', '1', '홍길동', '8501012345678', '010-1111-2222', '홍길동', '01011112222'),"
            " ('C002', '1', '김영희', '9203042345678', '010-3333-4444', '김철수', ''),"
            " ('C003', '0', '이철수', '0101013345678', '', '', '')"));
        // There is no sub-header row for 0004, which keeps it out of the prescription list.
        sqlite(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN_SUB VALUES ('2024010500001', 3, 5),"
                              " ('2024010500002', 7, 7), ('2024010500003', 2, 1), ('2024010400009', 1, 1)"));
        // Only 0002 has a note row, with GITA_GUBUN '9'.
        sqlite(QStringLiteral("INSERT INTO RT_PRES.PS_SUB_BOJO (PRESERIAL, GITA_GUBUN) VALUES ('2024010500002', '9')"));
        // One monitor row per prescription: 0002's is under a form other than FrmPrescriptionEdit,
        // and the 0104 row is already in state '3'.
        sqlite(QStringLiteral(
            "INSERT INTO RT_PRES.CD_MONITOR VALUES"
            " ('20240105', '2024010500001', '홍길동', '1', '09:15:00', 'FrmPrescriptionEdit'),"
            " ('20240105', '2024010500002', '김영희', '2', '09:40:00', 'FrmOther'),"
            " ('20240105', '2024010500003', '이철수', '2', '10:20:30', 'FrmPrescriptionEdit'),"
            " ('20240104', '2024010400009', '홍길동', '3', '23:00:00', 'FrmPrescriptionEdit')"));
        // 0001: a single card approval and a cash receipt that is part of a
        // combined payment; 0003: only an automatic cash receipt.
        sqlite(QStringLiteral(
            "INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, DAY_SERIAL, PRESERIAL, ETC_CARD, ETC_CASH, OTC_CARD,"
            " OTC_CASH, pTRADEAMT, pTAXAMT, nSUPAMT, nVATAMT, AutoGuBun, DaeRiSunab, APPR_GUBUN) VALUES"
            " ('C001', '20240105', 1, '2024010500001', 3000, 0, 0, 0, 2727, 273, 0, 0, '0', '1', '1'),"
            " ('C001', '20240105', 1, '2024010500001', 0, 1100, 0, 0, 0, 0, 1000, 100, '0', '2', '2'),"
            " ('C003', '20240105', 3, '2024010500003', 0, 1500, 0, 0, 0, 0, 1364, 136, '1', '1', '2')"));
    }

    // Adds drug lines for 0001 and 0002 with their names, a shelf position for D001 only, and
    // indications. D001 also has an empty indication row that the label grouping must skip.
    void addDrugLines()
    {
        // 0001's lines go in with SUB_SERIAL 2 first, so only an ORDER BY can put D001 first.
        // D004, whose SUNG_CODE ends in SY, is the syrup, and D002, with INOUT_GUBUN '1', is the
        // external one.
        sqlite(QStringLiteral(
            "INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, DRUGCODE, UNITCODE, QUAN, QUAN_TIME, DAYS,"
            " USERPRICE, TAKE_MEDI, INOUT_GUBUN) VALUES"
            " ('2024010500001', 2, 'D002', '2', 0.5, 2, 5, 250, '', '1'),"
            " ('2024010500001', 1, 'D001', '1', 1, 3, 5, 100.5, '식후30분', '0'),"
            " ('2024010500002', 1, 'D001', '1', 1, 3, 7, 100, '식후30분', '0'),"
            " ('2024010500002', 2, 'D003', '1', 1, 3, 7, 100, '식후30분', '0'),"
            " ('2024010500002', 3, 'D005', '1', 1, 3, 7, 100, '식후30분', '0'),"
            " ('2024010500002', 4, 'D004', '1', 2.5, 3, 3, 100, '식후', '0'),"
            " ('2024010500002', 5, 'D002', '2', 0.5, 2, 3, 250, '', '1')"));
        sqlite(QStringLiteral(
            "INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ETCNAME, PGT_GUBUN, SUNG_CODE, EFFCTNAME, EFFCTUNIT) VALUES"
            " ('D001', '타이레놀정', '1', 'A01', '500mg', 'mg'),"
            " ('D002', '후시딘연고', '0', 'B02', '10g', 'g'),"
            " ('D003', '게보린정', '0', 'C03', '300mg', 'mg'),"
            " ('D004', '챔프시럽', '0', 'D04SY', '100ml/병', 'ml'),"
            " ('D005', '펜잘정', '0', 'E05', '300mg', 'mg')"));
        sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_ITEM_POSITION VALUES ('D001', 'A-1')"));
        sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_MC (DRUGCODE, INDIC_MEDI) VALUES"
                              " ('D001', '해열진통'), ('D001', ''), ('D002', '상처치료')"));
    }
};

// --- start-up and main bar ----------------------------------------------

TEST_F(TsqlHostStatements, DayCountersAreCreatedOnceByFivePairsWithoutSeparatorsThenUpdated)
{
    // The same batch runs twice; the second run must insert nothing, leaving exactly five rows.
    const QString insert = counterInsertBatch();
    for (int round = 0; round < 2; ++round) {
        const auto outcome = run(insert);
        EXPECT_RAN(outcome);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM RT_BASE.PHARM_OPTION")).toInt(), 5);
    // ChartUseDate holds an empty string, not NULL.
    EXPECT_EQ(value(QStringLiteral("SELECT OP_RESULT FROM RT_BASE.PHARM_OPTION WHERE OP_NAME = 'ChartUseDate'")).toString(),
              QString());

    // Five semicolon-separated statements, each with leading and trailing blanks, in one batch.
    const auto update = run(QStringLiteral(
        " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='20240105' WHERE OP_NAME ='ChartUseDate'; "
        " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='3' WHERE OP_NAME ='ChartCashCnt'; "
        " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='12500' WHERE OP_NAME ='ChartCashAmt'; "
        " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='1' WHERE OP_NAME ='ChartCardCnt'; "
        " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='4000' WHERE OP_NAME ='ChartCardAmt'; "));
    EXPECT_RAN(update);

    const auto load = run(counterLoadBatch());
    EXPECT_RAN(load);
    // The columns are named by the first UNION ALL branch, and the rows come out in branch order.
    EXPECT_EQ(load.columns(), (QStringList{"OP_NAME", "OP_RESULT"}));
    EXPECT_EQ(rowTexts(load.rows()),
              (QStringList{"ChartUseDate|20240105", "ChartCashCnt|3", "ChartCashAmt|12500", "ChartCardCnt|1",
                           "ChartCardAmt|4000"}));
}

TEST_F(TsqlHostStatements, DayCounterLoadWithoutRowsGivesTodayAndZeros)
{
    // With an empty table the ELSE branch answers, so the only row is today's date in the yyyyMMdd
    // form the batch builds.
    const auto load = run(counterLoadBatch());
    EXPECT_RAN(load);
    EXPECT_EQ(rowTexts(load.rows()),
              QStringList{QStringLiteral("ChartUseDate|")
                          + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
}

// A name in two rows (two PCs' first stores at once) gives both rows, in the
// order they were written, and the update writes both.
TEST_F(TsqlHostStatements, DayCounterLoadGivesEveryRowOfADuplicateName)
{
    sqlite(QStringLiteral(
        "INSERT INTO RT_BASE.PHARM_OPTION VALUES ('ChartUseDate', '20240105'), ('ChartCardCnt', '1'),"
        " ('ChartUseDate', '20240106')"));
    // ChartUseDate's branch returns both of its rows in insertion order, ChartCardCnt's one row
    // follows, and the three names with no row add nothing.
    const auto load = run(counterLoadBatch());
    EXPECT_RAN(load);
    EXPECT_EQ(rowTexts(load.rows()),
              (QStringList{"ChartUseDate|20240105", "ChartUseDate|20240106", "ChartCardCnt|1"}));
    // The insert batch then adds only the three missing names, so 3 seeded rows plus 3 new ones
    // make the 6 counted below. The single UPDATE changes both ChartUseDate rows.
    EXPECT_RAN(run(counterInsertBatch()));
    EXPECT_RAN(run(QStringLiteral(
        " UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT ='20240107' WHERE OP_NAME ='ChartUseDate'; ")));
    EXPECT_EQ(
        value(QStringLiteral(
                  "SELECT group_concat(OP_RESULT) FROM RT_BASE.PHARM_OPTION WHERE OP_NAME = 'ChartUseDate'"))
            .toString(),
        "20240107,20240107");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM RT_BASE.PHARM_OPTION")).toInt(), 6);
}

TEST_F(TsqlHostStatements, OpeningTimeIsStampedOnTheDailyRow)
{
    // Two daily rows; today's has an empty OPENTIME, which reads back as an empty string rather
    // than NULL ('0|').
    sqlite(QStringLiteral("INSERT INTO RT_BASE.CD_BASE VALUES ('20240105', 0, 7, ''), ('20240104', 0, 3, '0830')"));
    sqlite(QStringLiteral("INSERT INTO RT_BASE.CD_PRG_VERSION VALUES ('BeginTrans'), ('Other')"));
    // TOP 1 with the extra blanks the program sends before FROM and WHERE.
    const auto read = run(QStringLiteral("SELECT TOP 1 CD_SE_BASE, OPENTIME   FROM RT_BASE..CD_BASE  WHERE CD_DT_APPL = '20240105'"));
    EXPECT_RAN(read);
    EXPECT_EQ(rowTexts(read.rows()), QStringList{"0|"});
    EXPECT_RAN(run(QStringLiteral(" UPDATE RT_BASE..CD_BASE SET         OPENTIME   = '0912'  WHERE CD_DT_APPL = '20240105'")));
    const auto serial = run(QStringLiteral("SELECT TOP 1 CD_SE_BASE, CD_SE_SERIAL, OPENTIME   FROM RT_BASE..CD_BASE  "
                                           "WHERE CD_DT_APPL = '20240105'"));
    // Only today's row got 0912; CD_SE_SERIAL 7 shows it is the 20240105 row.
    EXPECT_EQ(rowTexts(serial.rows()), QStringList{"0|7|0912"});
    // The DELETE removes only the BeginTrans marker row and leaves 'Other'.
    EXPECT_RAN(run(QStringLiteral("DELETE FROM RT_BASE..CD_PRG_VERSION WHERE CD_NAME = 'BeginTrans' ")));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(CD_NAME) FROM RT_BASE.CD_PRG_VERSION")).toString(), "Other");
}

TEST_F(TsqlHostStatements, PharmacyOptionsAreFoundDespiteTrailingBlanksInTheirNames)
{
    // 'DUR_USE   ' is stored with trailing blanks. The RTRIM collation lets OP_NAME = 'DUR_USE'
    // find it, while 'DUR_USE_OTC' stays out.
    sqlite(QStringLiteral("INSERT INTO RT_BASE.PHARM_OPTION VALUES ('DUR_USE   ', '1'), ('DUR_USE_OTC', '0')"));
    sqlite(QStringLiteral("INSERT INTO RT_BASE.APT_PHARM VALUES ('행복약국', '12345678', '02-123-4567')"));
    const auto option = run(QStringLiteral(" SELECT OP_RESULT FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = 'DUR_USE' "));
    EXPECT_RAN(option);
    EXPECT_EQ(rowTexts(option.rows()), QStringList{"1"});
    // SELECT * gives the columns in the order of the table's definition.
    const auto pharmacy = run(QStringLiteral("SELECT * FROM RT_BASE..APT_PHARM"));
    EXPECT_EQ(pharmacy.columns(), (QStringList{"NAME", "ISCODE", "TEL"}));
    EXPECT_EQ(rowTexts(pharmacy.rows()), QStringList{"행복약국|12345678|02-123-4567"});
}

// --- prescription list and detail ----------------------------------------

namespace {

// The list panel's own statement for 2024-01-05: its period and, when given,
// its customer as bound values.
QVariantMap listValues(const QString &customer = QString())
{
    // Each parameter name comes from PrescriptionListStatement with the ':' prefix the tests'
    // bound values carry. The period is one day, 20240105 to 20240105.
    QVariantMap values{{u':' + PrescriptionListStatement::fromDateParameter(), QStringLiteral("20240105")},
                       {u':' + PrescriptionListStatement::toDateParameter(), QStringLiteral("20240105")}};
    // The customer value is bound only when one is given, to match listStatement(true).
    if (!customer.isEmpty())
        values.insert(u':' + PrescriptionListStatement::customerParameter(), customer);
    return values;
}

// The list statement as the panel builds it, with or without the customer condition, in its
// default order.
QString listStatement(bool withCustomer)
{
    return PrescriptionListStatement::build(withCustomer, PrescriptionListStatement::defaultOrderClause());
}

} // namespace

// Four rows are expected: 0004 has no PS_MAIN_SUB row, 0104 lies outside the period, and 0001
// appears twice because it has two CD_SUNAB rows of different kinds.
TEST_F(TsqlHostStatements, PrescriptionListJoinsJoinsApprovalsAndStates)
{
    addPrescriptions();
    const auto list = run(listStatement(false), listValues());
    EXPECT_RAN(list);
    ASSERT_EQ(list.rows().size(), 4) << text(rowTexts(list.rows()));
    // The seven amount columns carry Hangul names and are found by position, starting at 조제.
    const int firstAmount = int(list.columns().indexOf(QStringLiteral("조제")));
    EXPECT_EQ(list.columns().mid(firstAmount, 7), (QStringList{"조제", "비급여", "청구액", "입금", "급여", "약제비", "본인"}));

    // Newest daily serial first; 0004 has no sub-header and is not listed;
    // 0001 is listed once per kind of payment.
    QStringList serials;
    // Rows come newest daily serial first: 0003 (DAY_SERIAL 3), then 0002, then 0001's two rows.
    for (int i = 0; i < 4; ++i)
        serials.append(field(list, i, "PRESERIAL").toString());
    EXPECT_EQ(serials, (QStringList{"2024010500003", "2024010500002", "2024010500001", "2024010500001"}));

    // 0003: a customer who is not active, only an automatic cash receipt.
    EXPECT_EQ(field(list, 0, "GUBUN").toString(), "차상위2");
    // Inactive C003 leaves the name and number NULL. 약제비 3500 matches PRICE_T 3000 plus DRUG_T4
    // 500, with S_PREP 1000 not zero.
    EXPECT_TRUE(field(list, 0, "PANAME").isNull());
    EXPECT_TRUE(field(list, 0, "PANUM").isNull());
    EXPECT_EQ(field(list, 0, "PAYCHK").toString(), "");
    // CD_MONITOR state '2' shows as 조제; ORDERNAME joins clinic and doctor as 대구의원(박의사).
    EXPECT_EQ(field(list, 0, "JSTATUS").toString(), "조제");
    EXPECT_EQ(field(list, 0, "ORDERNAME").toString(), "대구의원(박의사)");
    EXPECT_EQ(field(list, 0, "약제비").toInt(), 3500);

    // 0002: 장기 by the note's GITA_GUBUN, a doctor's name of NULL makes the
    // issuer NULL, monitor row of another form counts as done.
    EXPECT_EQ(field(list, 1, "GUBUN").toString(), "장기");
    // DRNAME NULL makes the whole issuer NULL. 본인 5500 equals S_FASTMON, with S_PREP 0 for 0002.
    // The FrmOther monitor row reads as state 0 and 완료.
    EXPECT_TRUE(field(list, 1, "ORDERNAME").isNull());
    EXPECT_EQ(field(list, 1, "본인").toInt(), 5500);
    EXPECT_EQ(field(list, 1, "CFLAG").toString(), "0");
    EXPECT_EQ(field(list, 1, "JSTATUS").toString(), "완료");
    // INTIME keeps the .250 milliseconds here, while 0001's .000 is dropped (09:10:11 below).
    EXPECT_EQ(field(list, 1, "INTIME").toString(), "2024-01-05T10:00:00.250");
    EXPECT_EQ(field(list, 1, "TDAYS").toInt(), 7);

    // 0001's two payment rows can come in either order, so their fields are joined and sorted. The
    // card approval carries ETC_CARD 3000; the cash receipt with DaeRiSunab '2' carries ETC_CASH
    // 1100.
    QStringList first;
    for (int i = 2; i < 4; ++i)
        first.append(QStringList{field(list, i, "PAYCHK").toString(), field(list, i, "PRICE_CARD").toString(),
                                 field(list, i, "PRICE_CASH").toString(), field(list, i, "PAY_TOTAL").toString()}
                         .join(u'|'));
    EXPECT_EQ(sorted(first), (QStringList{"카드결제|3000|0|3000", "현금합산|0|1100|1100"}));
    EXPECT_EQ(field(list, 2, "GUBUN").toString(), "보험");
    EXPECT_EQ(field(list, 2, "DAYSERIAL").toString(), "1");
    // PRENUM is the last five characters of REPPASSNO 12345678901. PANUM gets a dash after six
    // digits, and PANUM_CRYPT masks the last five.
    EXPECT_EQ(field(list, 2, "PRENUM").toString(), "78901");
    EXPECT_EQ(field(list, 2, "INTIME").toString(), "2024-01-05T09:10:11");
    EXPECT_EQ(field(list, 2, "INDATE").toString(), "2024/01/05");
    EXPECT_EQ(field(list, 2, "PANUM").toString(), "850101-2345678");
    EXPECT_EQ(field(list, 2, "PANUM_CRYPT").toString(), "850101-23*****");
    EXPECT_EQ(field(list, 2, "ORDERNAME").toString(), "서울의원(김의사)");
    // 급여 7000 is PRICE_T 10000 minus S_PREP 3000, and 약제비 10000 is PRICE_T plus DRUG_T4 0.
    EXPECT_EQ(field(list, 2, "급여").toInt(), 7000);
    EXPECT_EQ(field(list, 2, "약제비").toInt(), 10000);
    EXPECT_EQ(field(list, 2, "TDAYS").toInt(), 5);
    // 0001's monitor state '1' shows as 접수.
    EXPECT_EQ(field(list, 2, "JSTATUS").toString(), "접수");

    // Bound customer C002 leaves only prescription 0002.
    const auto filtered = run(listStatement(true), listValues(QStringLiteral("C002")));
    EXPECT_RAN(filtered);
    EXPECT_EQ(filtered.rows().size(), 1);
    EXPECT_EQ(field(filtered, 0, "PRESERIAL").toString(), "2024010500002");
}

TEST_F(TsqlHostStatements, MonitorChangeTestSeesOnlyLaterChangesOfToday)
{
    addPrescriptions();
    // Compares STATE_TIME as text with a strict >, newest first, limited to today's rows.
    const QString test = QStringLiteral(" SELECT TOP 1 STATE_TIME AS STATE_TIME FROM RT_PRES..CD_MONITOR   WHERE STATE_TIME > '%1'"
                                        "    AND INDATE = '20240105'  ORDER BY STATE_TIME DESC ");
    // After 09:30:00 the candidates are 09:40:00 and 10:20:30, and the newest wins. An empty bound
    // is below every time, and 10:20:30 itself finds nothing. The 0104 row at 23:00:00 is excluded
    // by INDATE.
    EXPECT_EQ(rowTexts(run(test.arg(QStringLiteral("09:30:00"))).rows()), QStringList{"10:20:30"});
    EXPECT_EQ(rowTexts(run(test.arg(QString())).rows()), QStringList{"10:20:30"});
    const auto none = run(test.arg(QStringLiteral("10:20:30")));
    EXPECT_RAN(none);
    EXPECT_TRUE(none.rows().isEmpty());
}

TEST_F(TsqlHostStatements, DetailDrugLinesHistoryAndTotals)
{
    addPrescriptions();
    addDrugLines();
    sqlite(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, CUSCODE, ORDERNAME) VALUES"
                          " ('2023120100001', '20231201', 'C001', '서울의원'),"
                          " ('2023121500007', '20231215', 'C001', '강남의원'),"
                          " ('2023110100003', '20231101', 'C001', '서울의원')"));
    sqlite(QStringLiteral("INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, DRUGCODE, UNITCODE, QUAN, QUAN_TIME,"
                          " DAYS) VALUES ('2023121500007', 1, 'D001', '1', 2, 3, 5)"));
    sqlite(QStringLiteral("INSERT INTO RT_PRES.TEMP_ETCGOODS VALUES ('D001', '타이레놀정500', '1')"));

    // Lines of 0001 sorted by SUB_SERIAL, with CASE on UNITCODE, ISNULL for a missing position,
    // and '+' string concatenation for the pregnancy prefix.
    const auto lines = run(QStringLiteral(
        "SELECT A.DRUGCODE, A.QUAN_TIME, A.DAYS, A.USERPRICE, A.QUAN, A.DRUPRICE, A.SUB_SERIAL AS SUBSERIAL,"
        " CASE A.UNITCODE WHEN '1' THEN '보험' WHEN '2' THEN '일반' WHEN '3' THEN '100' ELSE '기타' END AS GUBUN,"
        " B.PGT_GUBUN, A.TAKE_MEDI, A.INOUT_GUBUN, ISNULL(C.CD_NM_SALE, '') AS CD_NM_SALE,"
        " CASE WHEN B.PGT_GUBUN = '1' THEN '(임부)' + B.ETCNAME ELSE B.ETCNAME END AS ETCNAME"
        " FROM RT_PRES..PS_SUB_PHARM AS A INNER JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE"
        " LEFT JOIN RT_DRUG..CD_ITEM_POSITION AS C ON A.DRUGCODE = C.DRUGCODE"
        " WHERE A.PRESERIAL = '2024010500001' ORDER BY A.SUB_SERIAL"));
    EXPECT_RAN(lines);
    // DRUPRICE was never set, so it is NULL, and 100.5 keeps its fraction. D002 has no
    // CD_ITEM_POSITION row, so ISNULL gives an empty string, and its PGT_GUBUN '0' leaves the name
    // unprefixed.
    EXPECT_EQ(rowTexts(lines.rows()),
              (QStringList{"D001|3|5|100.5|1|NULL|1|보험|1|식후30분|0|A-1|(임부)타이레놀정",
                           "D002|2|5|250|0.5|NULL|2|일반|0||1||후시딘연고"}));

    // Text comparison of PRESERIAL finds C001's earlier prescriptions. TOP 2 with DESC keeps
    // 20240104 and 20231215 and drops the two older ones.
    const auto history = run(QStringLiteral("SELECT TOP 2 PRESERIAL, INDATE, ORDERNAME FROM RT_PRES..PS_MAIN WHERE"
                                            " CUSCODE = 'C001' AND PRESERIAL < '2024010500001' ORDER BY PRESERIAL DESC"));
    EXPECT_EQ(rowTexts(history.rows()),
              (QStringList{"2024010400009|20240104|서울의원", "2023121500007|20231215|강남의원"}));

    // A past prescription's line is named from TEMP_ETCGOODS, giving 타이레놀정500 rather than the
    // CD_ETCGOODS name.
    const auto past = run(QStringLiteral(
        "SELECT CASE A.UNITCODE WHEN '1' THEN '보험' WHEN '2' THEN '일반' WHEN '3' THEN '100' ELSE '기타' END AS GUBUN,"
        " A.QUAN, A.QUAN_TIME, A.DAYS, B.PGT_GUBUN, A.DRUGCODE, A.SUB_SERIAL AS SUBSERIAL,"
        " CASE WHEN B.PGT_GUBUN = '1' THEN '(임부)' + B.ETCNAME ELSE B.ETCNAME END AS ETCNAME"
        " FROM RT_PRES..PS_SUB_PHARM AS A INNER JOIN RT_PRES..TEMP_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE"
        " INNER JOIN RT_PRES..PS_MAIN AS C ON A.PRESERIAL = C.PRESERIAL"
        " WHERE A.PRESERIAL = '2023121500007' ORDER BY A.SUB_SERIAL"));
    EXPECT_EQ(rowTexts(past.rows()), QStringList{"보험|2|3|5|1|D001|1|(임부)타이레놀정500"});

    // For 0003, 급여 = 3000 - 1000 = 2000. S_PREP is not 0, so 총약제비 = 3000 + 500 = 3500 and 본인 =
    // PRICE_P 1000 + 500 = 1500.
    const auto totals = run(QStringLiteral(
        "SELECT A.PANAME, A.PANUM, A.ORDERNAME, A.S_PREP AS 조제, A.DRUG_T4 AS 비급여, A.PRICE_C AS 청구액,"
        " A.PRICE_N AS 입금, A.PRICE_T - A.S_PREP AS 급여,"
        " CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_T + A.DRUG_T4 END AS 총약제비,"
        " CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_P + A.DRUG_T4 END AS 본인"
        " FROM RT_PRES..PS_MAIN AS A WHERE A.PRESERIAL = '2024010500003'"));
    EXPECT_EQ(rowTexts(totals.rows()), QStringList{"이철수|0101013345678|대구의원|1000|500|2000|1500|2000|3500|1500"});

    // Column names differ in case from the table (PTRADEAMT against pTRADEAMT, AUTOGUBUN against
    // AutoGuBun) and still match. The card row, APPR_GUBUN '1', gives 2727 + 273 = 3000. The cash
    // row, APPR_GUBUN '2' with AutoGuBun '0', gives 1000 + 100 = 1100.
    const auto paid = run(QStringLiteral(
        "SELECT SUM(PTRADEAMT+PTAXAMT) AS PTRADEAMT, SUM(NSUPAMT+NVATAMT) AS NSUPAMT FROM RT_PRES..CD_SUNAB"
        " WHERE INDATE = '20240105' AND CUSCODE = 'C001' AND PRESERIAL = '2024010500001'"
        " AND (APPR_GUBUN IN ('1','3','4','9','A','D') OR (APPR_GUBUN = '2' AND AUTOGUBUN <> '1'))"));
    EXPECT_EQ(rowTexts(paid.rows()), QStringList{"3000|1100"});
}

// --- monitor table and action bar -----------------------------------------

TEST_F(TsqlHostStatements, CompletionBatchReturnsEveryEarlierCompletionToDone)
{
    addPrescriptions();
    // A state written blank-padded by another program still matches.
    sqlite(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '2 ' WHERE PRESERIAL = '2024010500003'"));
    // The first UPDATE returns the earlier completion, the 0104 row in state '3', to '0'. Only
    // then is 0001 marked '3'; in the other order 0001 would be cleared as well.
    const auto done = run(QStringLiteral(
        " UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0', STATE_TIME = '11:00:00' WHERE CFLAG = '3';"
        " UPDATE RT_PRES..CD_MONITOR SET CFLAG = '3', STATE_TIME = '11:00:01' WHERE PRESERIAL = '2024010500001'"));
    EXPECT_RAN(done);
    const auto states = run(QStringLiteral("SELECT PRESERIAL, CFLAG, STATE_TIME FROM RT_PRES..CD_MONITOR ORDER BY PRESERIAL"));
    // 0003's padded '2 ' is left as stored and prints with its blank.
    EXPECT_EQ(rowTexts(states.rows()),
              (QStringList{"2024010400009|0|11:00:00", "2024010500001|3|11:00:01", "2024010500002|2|09:40:00",
                           "2024010500003|2 |10:20:30"}));

    // IN ('1','2') matches 0002's '2' and 0003's padded '2 '. With the 0104 row already '0', that
    // makes three rows in state '0'; 0001 stays '3'.
    EXPECT_RAN(run(QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0', STATE_TIME = '12:00:00'"
                                  " WHERE INDATE = '20240105' AND CFLAG IN ('1','2')")));
    const auto cleared = run(QStringLiteral("SELECT COUNT(*) FROM RT_PRES..CD_MONITOR WHERE CFLAG = '0'"));
    EXPECT_EQ(rowTexts(cleared.rows()), QStringList{"3"});

    // An UPDATE without WHERE writes every row, including the one stored with surrounding blanks.
    sqlite(QStringLiteral("INSERT INTO RT_BASE.APT_BASE (BAG_PRICE) VALUES (' 300 '), ('200')"));
    EXPECT_RAN(run(QStringLiteral("UPDATE RT_BASE..APT_BASE SET BAG_PRICE = '500'")));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(BAG_PRICE) FROM RT_BASE.APT_BASE")).toString(), "500,500");
}

TEST_F(TsqlHostStatements, DisplayProgramsListTheWaitingAndAnnounceTheCompleted)
{
    sqlite(QStringLiteral("INSERT INTO RT_BASE.APT_PHARM (NAME) VALUES ('행복약국')"));
    // Row i gets PRESERIAL 20240105 plus 10-i padded to four digits, name 고객i, and state '1' for
    // odd i or '2' for even i. For example, i = 1 gives 202401050009 and i = 7 gives 202401050003,
    // both in state 1.
    for (int i = 1; i <= 7; ++i)
        sqlite(QStringLiteral("INSERT INTO RT_PRES.CD_MONITOR VALUES ('20240105', '20240105%1', '고객%2', '%3', '09:0%2:00',"
                              " 'FrmPrescriptionEdit')")
                   .arg(10 - i, 4, 10, QLatin1Char('0'))
                   .arg(i)
                   .arg(i % 2 ? 1 : 2));
    // Yesterday's completed row, outside every filter on today's date.
    sqlite(QStringLiteral("INSERT INTO RT_PRES.CD_MONITOR VALUES ('20240104', '202401049999', '어제', '3', '18:00:00', '')"));

    const auto count = run(QStringLiteral(" SELECT COUNT(*) AS PCNT FROM RT_PRES..CD_MONITOR   WHERE INDATE ='20240105'"
                                          " AND CFLAG IN ('1','2') "));
    EXPECT_EQ(rowTexts(count.rows()), QStringList{"7"});
    // TOP takes its count from %1. ORDER BY PRESERIAL ascending puts 고객7 (…0003) first; state '1'
    // reads (접수) and '2' reads (조제).
    const QString waiting = QStringLiteral(
        " SELECT TOP %1 PANAME,    CASE CFLAG WHEN '1' THEN '(접수)' WHEN '2' THEN '(조제)' ELSE '' END AS CFLAG"
        "    FROM RT_PRES..CD_MONITOR   WHERE INDATE ='20240105' AND CFLAG IN ('1','2') ORDER BY PRESERIAL ");
    EXPECT_EQ(rowTexts(run(waiting.arg(5)).rows()),
              (QStringList{"고객7|(접수)", "고객6|(조제)", "고객5|(접수)", "고객4|(조제)", "고객3|(접수)"}));
    EXPECT_EQ(run(waiting.arg(6)).rows().size(), 6);

    // The completed query has no date filter, so yesterday's row is the one announced.
    const auto completed = run(QStringLiteral(" SELECT PANAME, PRESERIAL FROM RT_PRES..CD_MONITOR WHERE CFLAG = '3' "));
    EXPECT_EQ(rowTexts(completed.rows()), QStringList{"어제|202401049999"});
    EXPECT_RAN(run(QStringLiteral(" UPDATE RT_PRES..CD_MONITOR SET STATE_TIME ='', CFLAG = '0' WHERE CFLAG = '3' ")));
    // 202401050003 is 고객7's row, which is set done at 09:30:00.
    EXPECT_RAN(run(QStringLiteral(" UPDATE RT_PRES..CD_MONITOR SET STATE_TIME ='09:30:00', CFLAG = '0' WHERE PRESERIAL ="
                                  "'202401050003'")));
    // The first UPDATE stored an empty STATE_TIME, which shows as an empty string.
    EXPECT_EQ(rowTexts(run(QStringLiteral("SELECT CFLAG, STATE_TIME FROM RT_PRES..CD_MONITOR WHERE PRESERIAL IN"
                                          " ('202401049999', '202401050003') ORDER BY PRESERIAL"))
                           .rows()),
              (QStringList{"0|", "0|09:30:00"}));
    EXPECT_EQ(rowTexts(run(QStringLiteral(" SELECT NAME FROM RT_BASE..APT_PHARM ")).rows()), QStringList{"행복약국"});
}

// --- labels -----------------------------------------------------------------

TEST_F(TsqlHostStatements, DosageGroupLabelsByUsage)
{
    addPrescriptions();
    addDrugLines();
    // The shared FROM and INNER JOIN, spliced into each branch below.
    const QString joins = QStringLiteral(
        " FROM RT_PRES..PS_SUB_PHARM AS A INNER JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE ");
    // Groups 0002's lines by route, dose, days, usage and indication. The derived table keeps one
    // non-empty indication per drug, so D001's empty CD_MC row does not make a second group.
    const auto byGroup = run(QStringLiteral(
        "SELECT COUNT(*) AS NAMECNT, MAX(B.ETCNAME) AS ETCNAME, A.TAKE_MEDI, ISNULL(C.INDIC_MEDI, '') AS EFFCT,"
        " '' AS QUAN, CONVERT(VARCHAR, A.QUAN_TIME) AS QUAN_TIME, CONVERT(VARCHAR, A.DAYS) AS DAYS,"
        " CASE WHEN A.INOUT_GUBUN = '0' THEN '내복약' ELSE '외용약' END AS INOUT_GUBUN")
        + joins + QStringLiteral(
        " LEFT JOIN (SELECT DRUGCODE, MAX(INDIC_MEDI) AS INDIC_MEDI FROM RT_DRUG..CD_MC WHERE INDIC_MEDI <> ''"
        " GROUP BY DRUGCODE) AS C ON A.DRUGCODE = C.DRUGCODE WHERE A.PRESERIAL = '2024010500002'"
        " GROUP BY A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.TAKE_MEDI, C.INDIC_MEDI ORDER BY DAYS DESC"));
    EXPECT_RAN(byGroup);
    const QStringList groups = rowTexts(byGroup.rows());
    ASSERT_EQ(groups.size(), 4) << text(groups);
    // The two 7-day groups tie under ORDER BY DAYS DESC and are sorted here. D001 stands alone
    // with 해열진통; D003 and D005 both lack an indication, so they form one group with count 2 and
    // MAX name 펜잘정.
    EXPECT_EQ(sorted(groups.mid(0, 2)), (QStringList{"1|타이레놀정|식후30분|해열진통||3|7|내복약",
                                                     "2|펜잘정|식후30분|||3|7|내복약"}));
    EXPECT_EQ(sorted(groups.mid(2, 2)), (QStringList{"1|챔프시럽|식후|||3|3|내복약",
                                                     "1|후시딘연고||상처치료||2|3|외용약"}));

    // Three branches: internal non-syrups grouped by usage, syrups (SUNG_CODE ending in SY) also
    // grouped by dose, and external drugs one per line. The final ORDER BY DAYS DESC sorts the
    // whole union.
    const auto byUsage = run(
        QStringLiteral("SELECT COUNT(*) AS NAMECNT, MAX(B.ETCNAME) AS ETCNAME, A.TAKE_MEDI, '' AS EFFCT, '' AS QUAN,"
                       " CONVERT(VARCHAR, A.QUAN_TIME) AS QUAN_TIME, CONVERT(VARCHAR, A.DAYS) AS DAYS, '내복약' AS INOUT_GUBUN")
        + joins
        + QStringLiteral(" WHERE A.PRESERIAL = '2024010500002' AND A.INOUT_GUBUN = '0' AND RIGHT(B.SUNG_CODE, 2) <> 'SY'"
                         " GROUP BY A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.TAKE_MEDI"
                         " UNION ALL"
                         " SELECT COUNT(*), MAX(B.ETCNAME), A.TAKE_MEDI, 'S', CONVERT(VARCHAR, CONVERT(INT, A.QUAN)),"
                         " CONVERT(VARCHAR, A.QUAN_TIME), CONVERT(VARCHAR, A.DAYS), '시럽제'")
        + joins
        + QStringLiteral(" WHERE A.PRESERIAL = '2024010500002' AND A.INOUT_GUBUN = '0' AND RIGHT(B.SUNG_CODE, 2) = 'SY'"
                         " GROUP BY A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.TAKE_MEDI, A.QUAN"
                         " UNION ALL"
                         " SELECT 1, B.ETCNAME, REPLACE(B.EFFCTNAME, B.EFFCTUNIT, ''), C.INDIC_MEDI,"
                         " CONVERT(VARCHAR, FLOOR(A.QUAN)), CONVERT(VARCHAR, A.QUAN_TIME), CONVERT(VARCHAR, A.DAYS), '외용약'")
        + joins
        + QStringLiteral(" LEFT JOIN RT_DRUG..CD_MC AS C ON A.DRUGCODE = C.DRUGCODE"
                         " WHERE A.PRESERIAL = '2024010500002' AND A.INOUT_GUBUN = '1'"
                         " GROUP BY B.ETCNAME, A.TAKE_MEDI, C.INDIC_MEDI, A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.QUAN,"
                         " B.EFFCTNAME, B.EFFCTUNIT"
                         " ORDER BY DAYS DESC"));
    EXPECT_RAN(byUsage);
    const QStringList usage = rowTexts(byUsage.rows());
    ASSERT_EQ(usage.size(), 3) << text(usage);
    // D001, D003 and D005 share 3 per day for 7 days and 식후30분, so they form one group of 3.
    EXPECT_EQ(usage.first(), "3|펜잘정|식후30분|||3|7|내복약");
    // The syrup's QUAN 2.5 becomes 2 through CONVERT to INT. The ointment's strength is
    // REPLACE('10g', 'g', '') = '10', and FLOOR(0.5) gives 0.
    EXPECT_EQ(sorted(usage.mid(1)), (QStringList{"1|챔프시럽|식후|S|2|3|3|시럽제", "1|후시딘연고|10|상처치료|0|2|3|외용약"}));
}

TEST_F(TsqlHostStatements, LabelSheetAndSingleDrugLabelWithAnApostropheParameter)
{
    addPrescriptions();
    addDrugLines();
    // One row per line of 0002, with text CONVERTs of the numbers; external lines blank their
    // dose, frequency and days.
    const auto sheet = run(QStringLiteral(
        "SELECT B.ETCNAME, A.TAKE_MEDI,"
        " CASE WHEN RIGHT(B.SUNG_CODE, 2) = 'SY' THEN 'S' WHEN A.INOUT_GUBUN = '1' THEN 'O' ELSE '' END AS EFFCT,"
        " CASE WHEN A.INOUT_GUBUN = '1' THEN '' ELSE CONVERT(VARCHAR, A.QUAN) END AS QUAN,"
        " CASE WHEN A.INOUT_GUBUN = '1' THEN '' ELSE CONVERT(VARCHAR, A.QUAN_TIME) END AS QUAN_TIME,"
        " CASE WHEN A.INOUT_GUBUN = '1' THEN '' ELSE CONVERT(VARCHAR, A.DAYS) END AS DAYS,"
        " CASE WHEN RIGHT(B.SUNG_CODE, 2) = 'SY' THEN '시럽' WHEN A.INOUT_GUBUN = '1' THEN '외용약' ELSE '내복약' END"
        " AS INOUT_GUBUN FROM RT_PRES..PS_SUB_PHARM AS A INNER JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE"
        " WHERE A.PRESERIAL = '2024010500002'"));
    EXPECT_RAN(sheet);
    // Sorted because the statement has no ORDER BY. CONVERT of 2.5 keeps '2.5', while 1 stays '1'.
    EXPECT_EQ(sorted(rowTexts(sheet.rows())),
              (QStringList{"게보린정|식후30분||1|3|7|내복약", "챔프시럽|식후|S|2.5|3|3|시럽", "타이레놀정|식후30분||1|3|7|내복약",
                           "펜잘정|식후30분||1|3|7|내복약", "후시딘연고||O||||외용약"}));

    const QString label = QStringLiteral("SELECT * FROM RT_DRUG..CD_LABEL WHERE LB_DRUGCODE = 'D004'");
    EXPECT_TRUE(run(label).rows().isEmpty());
    // REPLACE('100ml/병', 'ml', '') leaves the strength without its unit: 100/병.
    const auto strength = run(QStringLiteral("SELECT REPLACE(EFFCTNAME, EFFCTUNIT, '') AS DRUG_DAN FROM RT_DRUG..CD_ETCGOODS"
                                             " WHERE DRUGCODE = 'D004'"));
    EXPECT_EQ(rowTexts(strength.rows()), QStringList{"100/병"});
    // The drug name holds an apostrophe; as a bound value it needs no doubling. :code is used
    // twice in the last statement, once in the select list and once in WHERE.
    const QVariantMap values{{":drug", QStringLiteral("어린이'S 챔프시럽")},
                             {":code", QStringLiteral("D004")},
                             {":dan", QStringLiteral("100/병")}};
    const auto inserted = run(QStringLiteral("INSERT INTO RT_DRUG..CD_LABEL (LB_DRUG, LB_DRUGCODE, LB_DAN, LB_SAVE,"
                                             " LB_PRINT_OP, LB_INPUT_OP) VALUES (:drug, :code, :dan, '', '0', '0')"),
                              values);
    EXPECT_RAN(inserted);
    // SELECT * follows CD_LABEL's column order. LB_SAVE was given as '' and LB_EFFCT not at all,
    // hence the empty field and the NULL.
    EXPECT_EQ(rowTexts(run(label).rows()), QStringList{"D004|어린이'S 챔프시럽|100/병||NULL|0|0"});
    const auto found = run(QStringLiteral("SELECT LB_DRUGCODE, :code FROM RT_DRUG..CD_LABEL WHERE LB_DRUG = :drug"
                                          " AND LB_DRUGCODE = :code"),
                           values);
    EXPECT_EQ(rowTexts(found.rows()), QStringList{"D004|D004"});
}

// --- searches ---------------------------------------------------------------

TEST_F(TsqlHostStatements, CustomerSearchByANameParameterAndThirteenCharacterNumbers)
{
    addPrescriptions();
    // C004's number has two trailing blanks, C005's has only 12 digits, and C006's name holds a
    // doubled quote in the SQLite literal.
    sqlite(QStringLiteral("INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM, INSNAME) VALUES"
                          " ('C004', '1', '길동이', '9901011234567  ', ''), ('C005', '1', '고길동', '990101123456', ''),"
                          " ('C006', '1', 'O''Neil 길동', '7001011234567', '')"));
    // LEN ignores trailing blanks, so C004's 13 digits plus blanks count as 13, while C005's 12 do
    // not. RIGHT(RTRIM(...),1) takes the last digit, not a blank. The INDATE sub-select gives the
    // MAX of the customer's dates, or NULL when there are none.
    const QString search = QStringLiteral(
        "SELECT A.PANAME, A.CUSCODE, A.PANUM,"
        " LEFT(A.PANUM,6) + '-' + SUBSTRING(A.PANUM,7,2) + '****' + RIGHT(RTRIM(A.PANUM),1) AS PANUM_CRYPT,"
        " (SELECT LEFT(MAX(P.INDATE),4) + '/' + SUBSTRING(MAX(P.INDATE),5,2) + '/' + RIGHT(MAX(P.INDATE),2)"
        "  FROM RT_PRES..PS_MAIN AS P WHERE P.CUSCODE = A.CUSCODE) AS INDATE"
        " FROM RT_BASE..CD_PERSON AS A WHERE A.PANAME LIKE '%' + :name + '%' AND A.CUSACT = '1'"
        " AND LEN(A.PANUM) = 13 ORDER BY A.PANUM");
    const auto found = run(search, {{":name", QStringLiteral("길동")}});
    EXPECT_RAN(found);
    // Ordered by PANUM: 700..., 850..., 990.... C002 does not match 길동 and C003 is inactive. Only
    // C001 has prescriptions, the latest being 20240105, shown as 2024/01/05.
    EXPECT_EQ(rowTexts(found.rows()), (QStringList{"O'Neil 길동|C006|7001011234567|700101-12****7|NULL",
                                                   "홍길동|C001|8501012345678|850101-23****8|2024/01/05",
                                                   "길동이|C004|9901011234567  |990101-12****7|NULL"}));
    // The lower-case o'neil still finds C006, the name with the apostrophe.
    EXPECT_EQ(run(search, {{":name", QStringLiteral("o'neil")}}).rows().size(), 1);
}

TEST_F(TsqlHostStatements, DrugSearchTakesTheFirstUnitAndTheNewestPriceByCorrelatedTopOne)
{
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS VALUES ('G1', '타이레놀정', '한국', 0, 'A', 0),"
                          " ('G2', '타이레놀시럽', '한국', 123.456, 'B', 0), ('G3', '게보린', '삼진', 10, 'A', 0),"
                          " ('G4', '타이레놀ER', '한국', 5, 'A', 0)"));
    // G4 points to a new code and so drops out; G2's NULL and G1's empty NEWDRUGCODE both pass.
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ISREQ, NEWDRUGCODE) VALUES ('G1', '1', ''),"
                          " ('G2', 'Z', NULL), ('G4', '1', 'G1')"));
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_ITEM_UNIT_MEMBER VALUES ('G1', 10, 1, 11.04, 15.06), ('G1', 10, 2, 12.36, 16.04),"
                          " ('G1', 30, 3, 1, 1), ('G2', 1, 1, 7, 8.25)"));
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS_PRICE VALUES ('G1', '20230101', 90), ('G1', '20240101', 100),"
                          " ('G1', '20240201', 110)"));
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.IM_TOTAL VALUES ('G1', 12.345678)"));
    // Picks the first unit row of a drug: the smallest CD_NM_UNIT, and among equals the highest
    // SN, rounded to one decimal. %1 picks the column.
    const QString firstUnit = QStringLiteral(
        "(SELECT TOP 1 ROUND(U.%1, 1) FROM RT_DRUG..CD_ITEM_UNIT_MEMBER AS U WHERE U.DRUGCODE = A.DRUGCODE"
        " ORDER BY U.CD_NM_UNIT ASC, U.SN DESC)");
    // A zero price falls back to the first unit. A non-B item's price is the newest CD_GOODS_PRICE
    // row dated on or before 20240105.
    const auto drugs = run(
        QStringLiteral("SELECT A.GOODSNAME, A.SPLNAME, A.DRUGCODE, ROUND(C.IM_QT_SALE_DEBIT, 4) AS SUBSUM,"
                       " CASE WHEN A.PRICE > 0 THEN ROUND(A.PRICE, 2) ELSE %1 END AS COST,"
                       " CASE WHEN A.GOODSSELCODE = 'B' THEN CASE WHEN A.SALEPRICE > 0 THEN ROUND(A.SALEPRICE, 2)"
                       "  ELSE %2 END"
                       "  ELSE (SELECT TOP 1 P.ISPRICE FROM RT_DRUG..CD_GOODS_PRICE AS P WHERE P.DRUGCODE = A.DRUGCODE"
                       "  AND P.CHANGE_DATE <= '20240105' ORDER BY P.CHANGE_DATE DESC) END AS PRICE,"
                       " CASE B.ISREQ WHEN '0' THEN '원료약' WHEN '1' THEN '급여' WHEN '2' THEN '비급여' WHEN 'Z' THEN '산정불가'"
                       "  ELSE NULL END AS GUBUN"
                       " FROM RT_DRUG..CD_GOODS AS A LEFT JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE"
                       " LEFT JOIN RT_DRUG..IM_TOTAL AS C ON A.DRUGCODE = C.DRUGCODE"
                       " WHERE A.GOODSNAME LIKE :pattern AND (B.NEWDRUGCODE = '' OR B.NEWDRUGCODE IS NULL)"
                       " ORDER BY GOODSNAME")
            .arg(firstUnit.arg(QStringLiteral("CD_IN_UNIT")), firstUnit.arg(QStringLiteral("CD_MY_UNIT"))),
        {{":pattern", QStringLiteral("%타이레놀%")}});
    EXPECT_RAN(drugs);
    // G2: 123.456 rounds to 123.46. It is a B item with SALEPRICE 0, so its price is its only
    // unit's CD_MY_UNIT 8.25, rounded to 8.3; with no IM_TOTAL row, SUBSUM is NULL. G1: 12.345678
    // rounds to 12.3457. PRICE is 0, so the cost is the unit-10 row with SN 2, 12.36 rounded to
    // 12.4. Its price is the 20240101 row, 100, because 20240201 is later than the date.
    EXPECT_EQ(rowTexts(drugs.rows()), (QStringList{"타이레놀시럽|한국|G2|NULL|123.46|8.3|산정불가",
                                                   "타이레놀정|한국|G1|12.3457|12.4|100|급여"}));
}

// --- stock receipts, sales, statistics ---------------------------------------

TEST_F(TsqlHostStatements, StockReceiptsBySupplierWithNamesCutBeforeTheParenthesis)
{
    sqlite(QStringLiteral("INSERT INTO RT_BASE.CD_CUSTOM VALUES ('S1', '한국약품', '1234567890')"));
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS (DRUGCODE, GOODSNAME) VALUES ('G1', '타이레놀(500mg)'),"
                          " ('G2', '타이레놀(160mg)'), ('G3', '박카스')"));
    // The 20240201 row lies outside January, and S2 has no CD_CUSTOM row.
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.WH_SUB VALUES"
                          " ('20240103', 'S1', 'G1', 2, 10, 1000, 100, 1),"
                          " ('20240110', 'S1', 'G3', 1, 30, 9000, 900, 2),"
                          " ('20240105', 'S2', 'G2', 1.5, 2, 500, 50, 1),"
                          " ('20240201', 'S1', 'G1', 1, 1, 10, 1, 3)"));
    // %1 takes an optional WHERE and %2 the ORDER BY. The name is cut before '(': CHARINDEX gives
    // 5 for 타이레놀(500mg), so LEFT keeps 4 characters. The date shows as yy/MM/dd, built from
    // SUBSTRING positions 3, 5 and 7.
    const QString statement = QStringLiteral(
        " SELECT C.CD_NM_CUSTOM, A.WH_CD_CUST_SALE, A.DRUGCODE, "
        "SUBSTRING(A.WH_DT_APPL,3,2)+'/'+SUBSTRING(A.WH_DT_APPL,5,2)+'/'+SUBSTRING(A.WH_DT_APPL,7,2) AS WH_DT_APPL, "
        "CASE WHEN CHARINDEX('(',B.GOODSNAME) > 0 THEN LEFT(B.GOODSNAME,CHARINDEX('(',B.GOODSNAME)-1) ELSE B.GOODSNAME "
        "END AS GOODSNAME, A.WH_NM_ITEM_A*A.WH_NM_UNIT AS WH_NM_ITEM, A.WH_MY_AMOUNT_A+A.WH_MY_VAT_A AS WH_MY_AMOUNT"
        "    FROM (SELECT * FROM RT_DRUG..WH_SUB   WHERE WH_DT_APPL BETWEEN '20240101' AND '20240131') AS A "
        "  INNER JOIN RT_DRUG..CD_GOODS AS B ON A.DRUGCODE = B.DRUGCODE "
        "   LEFT JOIN RT_BASE..CD_CUSTOM AS C ON A.WH_CD_CUST_SALE = C.CD_CD_CUSTOM %1%2");
    const auto bySupplier = run(statement.arg(QString(), QStringLiteral(" ORDER BY WH_CD_CUST_SALE,  WH_SR_STOCK DESC ")));
    EXPECT_RAN(bySupplier);
    // G3: 1 × 30 = 30 and 9000 + 900 = 9900. G1: 2 × 10 = 20 and 1000 + 100 = 1100. G2: 1.5 × 2 =
    // 3 and 500 + 50 = 550. Within S1, WH_SR_STOCK 2 comes before 1.
    EXPECT_EQ(rowTexts(bySupplier.rows()),
              (QStringList{"한국약품|S1|G3|24/01/10|박카스|30|9900", "한국약품|S1|G1|24/01/03|타이레놀|20|1100",
                           "NULL|S2|G2|24/01/05|타이레놀|3|550"}));
    const auto byDate = run(statement.arg(QString(), QStringLiteral(" ORDER BY WH_DT_APPL DESC, WH_CD_CUST_SALE, GOODSNAME ")));
    EXPECT_EQ(byDate.rows().first().at(3).toString(), "24/01/10");
    const auto oneDrug = run(statement.arg(QStringLiteral(" WHERE B.DRUGCODE = 'G2'"),
                                           QStringLiteral(" ORDER BY GOODSNAME,        WH_SR_STOCK DESC ")));
    EXPECT_EQ(rowTexts(oneDrug.rows()), QStringList{"NULL|S2|G2|24/01/05|타이레놀|3|550"});
}

TEST_F(TsqlHostStatements, SalesHistoryWithKindOfPaymentTotalAndItems)
{
    // Four sales of 2024-01-05, one with a negative total, and one of the next day, outside the
    // period.
    sqlite(QStringLiteral("INSERT INTO RT_PRES.SALE_MAIN VALUES"
                          " ('S001', '20240105', 1, 'C001', '홍길동', 5500, 500, 5000, 'S001', ''),"
                          " ('S002', '20240105', 2, 'C002', '김영희', 3000, 0, 3000, 'S002', ''),"
                          " ('S003', '20240105', 3, '', '', 1000, 0, 1000, 'S003', ''),"
                          " ('S004', '20240105', 4, '', '', -2000, 0, -2000, 'S004', ''),"
                          " ('S009', '20240106', 1, '', '', 700, 0, 700, 'S009', '')"));
    sqlite(QStringLiteral("INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, DAY_SERIAL, PRESERIAL, OTC_CARD, OTC_CASH) VALUES"
                          " ('C001', '20240105', 1, 'S001', 5000, 0), ('C002', '20240105', 2, 'S002', 0, 3000)"));
    sqlite(QStringLiteral("INSERT INTO RT_PRES.SALE_SUB VALUES ('S001', 'G1', 'T', 10, 2, 2500, 5000, 1800)"));
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS (DRUGCODE, GOODSNAME) VALUES ('G1', '박카스')"));
    sqlite(QStringLiteral("INSERT INTO RT_DRUG.CD_ITEM_UNIT VALUES ('T', '병   ')"));

    // The LEFT JOIN needs PRESERIAL, day serial and customer to agree. S003 and S004 find no
    // payment, so their kind is ''.
    const auto sales = run(QStringLiteral(
        " SELECT LEFT(A.SL_DT_APPL,4)+'/'+SUBSTRING(A.SL_DT_APPL,5,2)+'/'+SUBSTRING(A.SL_DT_APPL,7,2) AS SL_DT_APPL,"
        " A.SL_NO_ORDER, A.SL_DT_APPL, A.SL_DAY_SERIAL, A.SL_MY_TOTAL, A.SL_MY_SALE, A.SL_MY_DISCOUNT, A.SL_NM_CUSTOM,"
        " CASE WHEN B.OTC_CARD > 0 THEN '카드' WHEN B.OTC_CASH > 0 THEN '현금' ELSE '' END AS GUBUN"
        " FROM RT_PRES..SALE_MAIN AS A"
        " LEFT JOIN RT_PRES..CD_SUNAB AS B ON A.PRESERIAL = B.PRESERIAL AND A.SL_DAY_SERIAL = B.DAY_SERIAL"
        " AND A.SL_CD_CUSTOM = B.CUSCODE   WHERE A.SL_DT_APPL BETWEEN '20240105' AND '20240105'"
        "  ORDER BY A.SL_NO_ORDER DESC "));
    EXPECT_RAN(sales);
    EXPECT_EQ(rowTexts(sales.rows()),
              (QStringList{"2024/01/05|S004|20240105|4|-2000|-2000|0||", "2024/01/05|S003|20240105|3|1000|1000|0||",
                           "2024/01/05|S002|20240105|2|3000|3000|0|김영희|현금",
                           "2024/01/05|S001|20240105|1|5500|5000|500|홍길동|카드"}));
    const auto total = run(QStringLiteral(" SELECT SUM(SL_MY_SALE) AS SL_MY_SALE FROM RT_PRES..SALE_MAIN   WHERE"
                                          " SL_DT_APPL BETWEEN '20240105' AND '20240105'"));
    // 5000 + 3000 + 1000 - 2000 = 7000; S009 of 20240106 is left out.
    EXPECT_EQ(rowTexts(total.rows()), QStringList{"7000"});
    const auto items = run(QStringLiteral(
        " SELECT A.SL_NO_ORDER, B.GOODSNAME, RTRIM(C.CD_NM_UNIT) AS CD_NM_UNIT ,A.SL_NM_UNIT, A.SL_NM_ITEM,"
        " A.SL_NM_COST_A, A.SL_MY_AMOUNT_A, A.SL_MY_IN_COST FROM RT_PRES..SALE_SUB AS A"
        " INNER JOIN RT_DRUG..CD_GOODS AS B ON A.DRUGCODE = B.DRUGCODE"
        " LEFT JOIN RT_DRUG..CD_ITEM_UNIT AS C ON A.SL_UN_ITEM = C.CD_CD_UNIT   WHERE SL_NO_ORDER = 'S001'"));
    // RTRIM removes the unit name's stored blanks, turning '병   ' into '병'.
    EXPECT_EQ(rowTexts(items.rows()), QStringList{"S001|박카스|병|10|2|2500|5000|1800"});
}

TEST_F(TsqlHostStatements, WeeklyTotalsSumBothTablesPerDay)
{
    sqlite(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, PRICE_T, S_FASTMON) VALUES"
                          " ('a', '20240101', 1000000, 200000), ('b', '20240101', 30000, 4567),"
                          " ('c', '20231231', 999, 0), ('d', '20240104', 0, 0)"));
    sqlite(QStringLiteral("INSERT INTO RT_PRES.INS_COMPOS VALUES ('20240104', 500), ('20240108', 7)"));
    // ReplaceKey is a text placeholder, filled in both branches before the statement runs; each
    // day sums both tables in BIGINT.
    QString statement = QStringLiteral(
        "SELECT INDATE, SUM(PRICE_T) AS PRICE_T FROM ("
        " SELECT INDATE, CONVERT(BIGINT, PRICE_T) + CONVERT(BIGINT, S_FASTMON) AS PRICE_T FROM RT_PRES..PS_MAIN"
        "  WHERE INDATE BETWEEN ReplaceKey"
        " UNION ALL"
        " SELECT INDATE, CONVERT(BIGINT, PRICE_T) FROM RT_PRES..INS_COMPOS WHERE INDATE BETWEEN ReplaceKey) AS T"
        " GROUP BY INDATE ORDER BY INDATE");
    statement.replace(QLatin1String("ReplaceKey"), QLatin1String("'20240101' AND '20240107'"));
    const auto week = run(statement);
    EXPECT_RAN(week);
    // 20240101: 1000000 + 200000 + 30000 + 4567 = 1234567. 20240104: 0 + 0 from PS_MAIN plus 500
    // from INS_COMPOS. 20231231 and 20240108 fall outside the week.
    EXPECT_EQ(rowTexts(week.rows()), (QStringList{"20240101|1234567", "20240104|500"}));
}

// --- payment ---------------------------------------------------------------

TEST_F(TsqlHostStatements, CombinedItemsTakeThirtyOfEachHalfBeforeTheOrder)
{
    sqlite(QStringLiteral("INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, CASH_NUM) VALUES ('C001', '1', '01011112222')"));
    // Prescription i has PRESERIAL 20240105 plus i in five digits, customer C plus the same
    // digits, and PRICE_N 1000 + i, except 0 for i = 33.
    for (int i = 1; i <= 33; ++i)
        sqlite(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, CUSCODE, DAY_SERIAL, PANAME, PANUM, PRICE_N)"
                              " VALUES ('20240105%1', '20240105', 'C%1', %2, '고객', '8501012345678', %3)")
                   .arg(i, 5, 10, QLatin1Char('0'))
                   .arg(i)
                   .arg(i == 33 ? 0 : 1000 + i));
    // 31 sales, with serials S20240105 plus five digits and day serials 101 to 131.
    for (int i = 1; i <= 31; ++i)
        sqlite(QStringLiteral("INSERT INTO RT_PRES.SALE_MAIN (SL_NO_ORDER, SL_DT_APPL, SL_DAY_SERIAL, SL_CD_CUSTOM,"
                              " SL_NM_CUSTOM, SL_MY_SALE) VALUES ('S20240105%1', '20240105', %2, 'K%1', '손님', 500)")
                   .arg(i, 5, 10, QLatin1Char('0'))
                   .arg(100 + i));
    // Paid by card (left out) and by an automatic cash receipt only (still unpaid).
    sqlite(QStringLiteral("INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, DAY_SERIAL, APPR_GUBUN, AutoGuBun) VALUES"
                          " ('C00002', '20240105', 2, '1', '0'), ('C00003', '20240105', 3, '2', '1')"));

    // A payment counts as done for these approval kinds, and for kind '2' only when it is not
    // automatic.
    const QString paid = QStringLiteral("(A.APPR_GUBUN IN ('1','3','4','9','A') OR (A.APPR_GUBUN = '2' AND A.AUTOGUBUN <> '1'))");
    const QString statement =
        QStringLiteral("SELECT TOP 30 'P' AS CATE, T1.PRESERIAL, T1.PANAME, T1.PANUM, T1.DAY_SERIAL, T1.PRICE_N,"
                       " T1.CUSCODE, T1.INDATE, LEFT(T1.PANUM,6)+'-'+SUBSTRING(T1.PANUM,7,2)+'*****' AS PANUM_CRYPT"
                       " FROM RT_PRES..PS_MAIN AS T1 WHERE T1.INDATE = '20240105' AND NOT EXISTS (SELECT * FROM"
                       " RT_PRES..CD_SUNAB AS A WHERE A.CUSCODE = T1.CUSCODE AND A.DAY_SERIAL = T1.DAY_SERIAL AND"
                       " A.INDATE = T1.INDATE AND %1) AND T1.PRESERIAL <> '2024010500001' AND T1.PRICE_N > 0"
                       " UNION ALL"
                       " SELECT TOP 30 'S' AS CATE, T1.SL_NO_ORDER, T1.SL_NM_CUSTOM, T1.PANUM, T1.SL_DAY_SERIAL,"
                       " T1.SL_MY_SALE, T1.SL_CD_CUSTOM, T1.SL_DT_APPL, '일반판매' AS PANUM_CRYPT"
                       " FROM RT_PRES..SALE_MAIN AS T1 WHERE T1.SL_DT_APPL = '20240105' AND NOT EXISTS (SELECT * FROM"
                       " RT_PRES..CD_SUNAB AS A WHERE A.CUSCODE = T1.SL_CD_CUSTOM AND A.DAY_SERIAL = T1.SL_DAY_SERIAL AND"
                       " A.INDATE = T1.SL_DT_APPL AND %1) AND T1.SL_NO_ORDER <> '2024010500001' AND T1.SL_MY_SALE > 0"
                       " ORDER BY PRESERIAL DESC")
            .arg(paid);
    // Of 33 prescriptions, taking out 0001 (the selected one), 0002 (paid by card) and 0033
    // (nothing to pay) leaves 30, all taken. 0003 stays because its only payment is automatic. TOP
    // 30 takes 30 of the 31 sales, so there are 60 rows in all.
    const auto items = run(statement);
    EXPECT_RAN(items);
    ASSERT_EQ(items.rows().size(), 60);
    EXPECT_EQ(items.columns().mid(0, 3), (QStringList{"CATE", "PRESERIAL", "PANAME"}));
    QStringList serials;
    int prescriptions = 0;
    for (int i = 0; i < 60; ++i) {
        serials.append(field(items, i, "PRESERIAL").toString());
        prescriptions += field(items, i, "CATE").toString() == QLatin1String("P");
    }
    EXPECT_EQ(prescriptions, 30);
    QStringList descending = serials;
    std::sort(descending.begin(), descending.end(), std::greater<QString>());
    // PRESERIAL DESC puts every 'S...' serial before the '2024...' ones, since 'S' sorts after
    // '2'. So row 0 is a sale and row 59 is a prescription whose masked number begins 850101-23.
    EXPECT_EQ(serials, descending);
    EXPECT_FALSE(serials.contains("2024010500001"));  // the selected one
    EXPECT_FALSE(serials.contains("2024010500002"));  // paid by card
    EXPECT_FALSE(serials.contains("2024010500033"));  // nothing to pay
    EXPECT_EQ(field(items, 0, "PANUM_CRYPT").toString(), "일반판매");
    EXPECT_EQ(field(items, 59, "PANUM_CRYPT").toString().left(9), "850101-23");

    const auto identity = run(QStringLiteral(" SELECT CASH_NUM FROM RT_BASE..CD_PERSON WHERE CUSACT= '1' AND CUSCODE = 'C001'"));
    EXPECT_EQ(rowTexts(identity.rows()), QStringList{"01011112222"});
}

TEST_F(TsqlHostStatements, ApprovalHistoryListsSumsAndCancellations)
{
    sqlite(QStringLiteral("INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM) VALUES"
                          " ('C001', '1', '홍길동', '8501012345678'), ('O''NEIL', '1', '오닐', '7001011234567')"));
    // Five payments of 20240105, each described below; the P2 row's pAPPROVAL_NUM holds only
    // blanks.
    sqlite(QStringLiteral(
        "INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, DAY_SERIAL, PRESERIAL, ETC_CARD, ETC_CASH, ETC_PAPER, OTC_CARD,"
        " OTC_CASH, OTC_PAPER, pTRADEAMT, pTAXAMT, nSUPAMT, nVATAMT, pAUDATE, pAPPROVAL_NUM, pCANCEL_NUM, APPR_POSITION,"
        " pCHK_GUBUN, nAUDATE, nAPPROVAL_NUM, nCANCEL_NUM, nCHK_GUBUN, AutoGuBun, DaeRiSunab, APPR_GUBUN) VALUES"
        // a card approval whose number carries trailing blanks
        " ('C001', '20240105', 1, 'P1', 10000, 0, 0, 5000, 0, 0, 13636, 1364, 0, 0, '20240105093000', '12345   ', '',"
        "  '1', 'KIC', '', '', '', '', '0', '1', '1'),"
        // an automatic cash receipt whose card number is blanks only
        " ('C001', '20240105', 2, 'P2', 0, 3000, 0, 0, 0, 0, 0, 0, 2727, 273, '', '   ', '', '3', '', '20240105', '777',"
        "  '', 'KCJ', '1', '1', '2'),"
        // part of a combined payment: summed, not listed
        " ('C001', '20240105', 3, 'P3', 2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, '20240105', 'X1', '', '1', 'KT', '', '', '',"
        "  '', '0', '2', '1'),"
        // a cancellation
        " ('C001', '20240105', 4, 'P4', 0, 0, 10000, 0, 0, 0, 0, 0, 0, 0, '20240105120000', '', 'C99', '1', 'KIC', '',"
        "  '', '', '', '0', '1', '5'),"
        " ('O''NEIL', '20240105', 5, 'P5', 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, '20240105', '555', '', '2', 'NIC', '', '',"
        "  '', '', '0', '1', '1')"));
    // Only active persons are joined, so the name is NULL for any other customer.
    const QString join = QStringLiteral(" FROM RT_PRES..CD_SUNAB AS A LEFT JOIN RT_BASE..CD_PERSON AS B ON"
                                        " A.CUSCODE = B.CUSCODE AND B.CUSACT = '1' ");
    const QString date = QStringLiteral(" WHERE (LEFT(A.INDATE, 8) BETWEEN '20240105' AND '20240105') ");
    // Every amount kind is summed, to skip rows that carry no money.
    const QString place = QStringLiteral(" AND ETC_CARD + ETC_CASH + ETC_PAPER + OTC_CARD + OTC_CASH + OTC_PAPER > 0 ");
    // The listing keeps approval kinds 1-4, 9 and A, rows with an approval number and date, and
    // DaeRiSunab '1'. P2's blank-only card number is expected to compare equal to '', so P2 is
    // classed by its cash receipt.
    const QString approvals =
        QStringLiteral("SELECT A.PRESERIAL, A.CUSCODE, A.DAY_SERIAL, B.PANAME,"
                       " LEFT(A.INDATE,4)+'/'+SUBSTRING(A.INDATE,5,2)+'/'+SUBSTRING(A.INDATE,7,2) AS INDATE,"
                       " A.APPR_GUBUN, A.DaeRiSunab, A.AUTOGUBUN, A.APPR_POSITION,"
                       " RTRIM(A.pAPPROVAL_NUM) AS pAPPROVAL_NUM, RTRIM(A.nAPPROVAL_NUM) AS nAPPROVAL_NUM,"
                       " LEFT(B.PANUM, 6) AS PANUM,"
                       " CASE WHEN A.pAPPROVAL_NUM <> '' THEN '카드결제' WHEN A.nAPPROVAL_NUM <> '' THEN"
                       "  CASE WHEN A.AUTOGUBUN = '1' THEN '자진발급' ELSE '현금영수증' END ELSE NULL END AS GUBUN,"
                       " CASE WHEN A.pAPPROVAL_NUM <> '' THEN LEFT(A.pAUDATE,4)+'/'+SUBSTRING(A.pAUDATE,5,2)+'/'"
                       "  +SUBSTRING(A.pAUDATE,7,2) WHEN A.nAPPROVAL_NUM <> '' THEN LEFT(A.nAUDATE,4)+'/'"
                       "  +SUBSTRING(A.nAUDATE,5,2)+'/'+SUBSTRING(A.nAUDATE,7,2) ELSE '' END AS AUDATE,"
                       " CASE WHEN A.pAPPROVAL_NUM <> '' THEN A.ETC_CARD + A.OTC_CARD WHEN A.nAPPROVAL_NUM <> '' THEN"
                       "  A.ETC_CASH + A.OTC_CASH ELSE NULL END AS APPROVAL_MONEY,"
                       " A.PTRADEAMT + A.NSUPAMT AS AMT, A.PTAXAMT + A.NVATAMT AS TAX,"
                       " CASE WHEN A.pAPPROVAL_NUM <> '' THEN A.pAPPROVAL_NUM ELSE A.nAPPROVAL_NUM END AS APPROVAL_NUM,"
                       " CASE A.pCHK_GUBUN WHEN 'KT' THEN 'KT' WHEN 'SMT' THEN 'SMARTO' WHEN 'KIC' THEN 'KICC'"
                       "  WHEN 'KSS' THEN 'KIS정보' WHEN 'NIC' THEN '나이스' WHEN 'TASA' THEN '타사카드' ELSE '' END AS CARDINNAME,"
                       " CASE A.nCHK_GUBUN WHEN 'KT' THEN 'KT' WHEN 'KTJ' THEN '자진발급' WHEN 'KCJ' THEN '자진발급'"
                       "  WHEN 'SMT' THEN 'SMARTO' WHEN 'KIC' THEN 'KICC' WHEN 'KSS' THEN 'KIS정보' WHEN 'NIC' THEN '나이스'"
                       "  WHEN 'TASA' THEN '타사현금' ELSE '' END AS CASHINNAME,"
                       " CASE A.APPR_POSITION WHEN '1' THEN '처방조제' WHEN '2' THEN '직접조제' WHEN '3' THEN '약품판매'"
                       "  WHEN '4' THEN '단독승인' ELSE NULL END AS ISGUBUN")
        + join + date
        + QStringLiteral(" AND (A.APPR_GUBUN IN ('1', '2', '3', '4', '9', 'A'))  AND (A.nAPPROVAL_NUM <> '' OR"
                         " A.pAPPROVAL_NUM <> '')  AND (A.nAUDATE <> '' OR A.pAUDATE <> '')  AND (A.DAERISUNAB = '1') ");
    const auto list = run(approvals + place + QStringLiteral(" ORDER BY PRESERIAL DESC "));
    EXPECT_RAN(list);
    QStringList shown;
    for (int i = 0; i < list.rows().size(); ++i)
        shown.append(QStringList{field(list, i, "PRESERIAL").toString(), field(list, i, "GUBUN").toString(),
                                 field(list, i, "AUDATE").toString(), field(list, i, "APPROVAL_MONEY").toString(),
                                 field(list, i, "APPROVAL_NUM").toString(), field(list, i, "CARDINNAME").toString(),
                                 field(list, i, "CASHINNAME").toString(), field(list, i, "ISGUBUN").toString()}
                         .join(u'|'));
    // P3 has DaeRiSunab '2' and P4 has kind '5', so neither is listed. P1's money is ETC_CARD +
    // OTC_CARD = 10000 + 5000 = 15000, and its APPROVAL_NUM is not trimmed, so it keeps its
    // blanks. P2 is automatic (AUTOGUBUN '1') with nCHK_GUBUN KCJ, so both read 자진발급, dated from
    // nAUDATE.
    EXPECT_EQ(shown, (QStringList{"P5|카드결제|2024/01/05|1000|555|나이스||직접조제",
                                  "P2|자진발급|2024/01/05|3000|777||자진발급|약품판매",
                                  "P1|카드결제|2024/01/05|15000|12345   |KICC||처방조제"}));
    // The RTRIM'd column of the same row drops the blanks.
    EXPECT_EQ(field(list, 2, "pAPPROVAL_NUM").toString(), "12345");

    // The customer filter, with a code that holds a quote, and a kind.
    const auto oneCustomer = run(approvals + QStringLiteral(" AND A.ETC_CARD + A.OTC_CARD > 0 AND A.CUSCODE = 'O''NEIL' ")
                                 + place + QStringLiteral(" ORDER BY PRESERIAL DESC "));
    // The customer code's quote is doubled inside the T-SQL literal; only P5 has card money for
    // O'NEIL.
    EXPECT_EQ(oneCustomer.rows().size(), 1);
    EXPECT_EQ(field(oneCustomer, 0, "PANAME").toString(), "오닐");

    const auto sum = run(QStringLiteral("SELECT SUM(CASE WHEN A.PCHK_GUBUN <> '' THEN A.ETC_CARD + A.OTC_CARD"
                                        " WHEN A.NCHK_GUBUN <> '' THEN A.ETC_CASH + A.OTC_CASH END) AS APPROVAL_MONEY")
                         + join + date + QStringLiteral(" AND (A.APPR_GUBUN IN ('1', '2', '3', '4', '9', 'A')) ") + place);
    // Card money is taken where pCHK_GUBUN is set, otherwise cash money: P1 15000 + P2 3000 + P3
    // 2000 + P5 1000 = 21000. P3 is summed though not listed, and P4's kind 5 is excluded.
    EXPECT_EQ(rowTexts(sum.rows()), QStringList{"21000"});

    const auto cancellations = run(
        QStringLiteral("SELECT A.PRESERIAL, B.PANAME,"
                       " CASE WHEN A.pCANCEL_NUM <> '' THEN A.pCANCEL_NUM WHEN A.nCANCEL_NUM <> '' THEN A.nCANCEL_NUM"
                       " ELSE '' END AS APPROVAL_NUM, A.ETC_PAPER + A.OTC_PAPER AS APPROVAL_MONEY")
        + join + date
        + QStringLiteral(" AND (A.APPR_GUBUN IN ('5', '6', '7', '8'))  AND (A.nCANCEL_NUM <> '' OR A.pCANCEL_NUM <> '') "
                         " AND (A.nAUDATE <> '' OR A.pAUDATE <> '') ")
        + place + QStringLiteral(" ORDER BY PRESERIAL DESC "));
    // Cancellation kinds 5-8 only: P4's pCANCEL_NUM C99, with ETC_PAPER + OTC_PAPER = 10000 + 0.
    EXPECT_EQ(rowTexts(cancellations.rows()), QStringList{"P4|홍길동|C99|10000"});
}

// --- general constructs -----------------------------------------------------

TEST_F(TsqlHostStatements, HangulAliasesQuotedOrNot)
{
    // Six alias forms: plain, bracketed with a space, double-quoted, single-quoted, without AS,
    // and the name = value form.
    const auto names = run(QStringLiteral("SELECT 1 AS 성명, 2 AS [주민 번호], 3 AS \"입금\", 4 AS '본인', 5 조제, 약제비 = 6"));
    EXPECT_RAN(names);
    EXPECT_EQ(names.columns(), (QStringList{"성명", "주민 번호", "입금", "본인", "조제", "약제비"}));
    EXPECT_EQ(rowTexts(names.rows()), QStringList{"1|2|3|4|5|6"});
}

TEST_F(TsqlHostStatements, LockingHintsAndSchemaNamesAreAccepted)
{
    addPrescriptions();
    // A three-part name with dbo, WITH (NOLOCK), and a bare (NOLOCK) after an alias. Active
    // customers C001 (three prescriptions) and C002 (one) give 4; C003 is inactive.
    const auto hinted = run(QStringLiteral(
        "SELECT COUNT(*) FROM RT_PRES.dbo.PS_MAIN AS A WITH (NOLOCK) INNER JOIN RT_BASE..CD_PERSON B (NOLOCK)"
        " ON A.CUSCODE = B.CUSCODE WHERE B.CUSACT = '1'"));
    EXPECT_RAN(hinted);
    EXPECT_EQ(rowTexts(hinted.rows()), QStringList{"4"});
}

TEST_F(TsqlHostStatements, UpdateAndDeleteWithAJoinChangeTheTargetRowsOnly)
{
    addPrescriptions();
    // The target by its alias, with a LEFT JOIN that refers to it.
    const auto byAlias = run(QStringLiteral(
        "UPDATE M SET M.PANAME = P.PANAME + '님', STATE_TIME = ISNULL(S.CUSCODE, 'none')"
        " FROM RT_PRES..CD_MONITOR AS M INNER JOIN RT_PRES..PS_MAIN AS P ON M.PRESERIAL = P.PRESERIAL"
        " LEFT JOIN RT_PRES..CD_SUNAB AS S ON S.PRESERIAL = M.PRESERIAL AND S.APPR_GUBUN = '1'"
        " WHERE P.INDATE = '20240105'"));
    EXPECT_RAN(byAlias);
    // 0104 has another date and is untouched. Only 0001 has a card payment (APPR_GUBUN '1'), so
    // the others get 'none'.
    EXPECT_EQ(rowTexts(run(QStringLiteral("SELECT PRESERIAL, PANAME, STATE_TIME FROM RT_PRES..CD_MONITOR ORDER BY 1")).rows()),
              (QStringList{"2024010400009|홍길동|23:00:00", "2024010500001|홍길동님|C001", "2024010500002|김영희님|none",
                           "2024010500003|이철수님|none"}));

    // The target named but not in FROM: joined to it.
    EXPECT_RAN(run(QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = B.CUSACT FROM RT_PRES..PS_MAIN AS P"
                                  " INNER JOIN RT_BASE..CD_PERSON AS B ON P.CUSCODE = B.CUSCODE"
                                  " WHERE CD_MONITOR.PRESERIAL = P.PRESERIAL AND P.INDATE = '20240105'")));
    // CFLAG takes each customer's CUSACT: '1' for 0001 and 0002, '0' for 0003; 0104 keeps '3'.
    EXPECT_EQ(rowTexts(run(QStringLiteral("SELECT CFLAG FROM RT_PRES..CD_MONITOR ORDER BY PRESERIAL")).rows()),
              (QStringList{"3", "1", "1", "0"}));

    // Deletes the monitor rows whose name is an active customer's name plus 님: 0001 and 0002. 0003
    // belongs to inactive C003, and 0104's name has no 님.
    EXPECT_RAN(run(QStringLiteral("DELETE M FROM RT_PRES..CD_MONITOR AS M INNER JOIN RT_BASE..CD_PERSON AS B"
                                  " ON M.PANAME = B.PANAME + '님' WHERE B.CUSACT = '1'")));
    EXPECT_EQ(rowTexts(run(QStringLiteral("SELECT PRESERIAL FROM RT_PRES..CD_MONITOR ORDER BY 1")).rows()),
              (QStringList{"2024010400009", "2024010500003"}));
}

TEST_F(TsqlHostStatements, IfWithBlocksAndElseIf)
{
    const QString batch = QStringLiteral(
        "IF (SELECT COUNT(*) FROM RT_BASE..PHARM_OPTION) > 1 BEGIN SELECT 'many' END"
        " ELSE IF EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION)"
        " BEGIN UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT = 'seen'; SELECT OP_RESULT FROM RT_BASE..PHARM_OPTION END"
        " ELSE SELECT 'none'");
    // No rows gives 'none'. One row takes the ELSE IF block, whose UPDATE runs before its SELECT
    // returns 'seen'. Two rows give 'many'.
    EXPECT_EQ(rowTexts(run(batch).rows()), QStringList{"none"});
    sqlite(QStringLiteral("INSERT INTO RT_BASE.PHARM_OPTION VALUES ('A', 'x')"));
    EXPECT_EQ(rowTexts(run(batch).rows()), QStringList{"seen"});
    sqlite(QStringLiteral("INSERT INTO RT_BASE.PHARM_OPTION VALUES ('B', 'y')"));
    EXPECT_EQ(rowTexts(run(batch).rows()), QStringList{"many"});
}

TEST_F(TsqlHostStatements, ARunTimeConversionFailureStopsTheBatchAndNamesTheConversion)
{
    // Four statements without separators: the second adds 1 to '1', and the third adds 1 to the
    // name 'A'.
    const auto outcome = run(QStringLiteral(
        "INSERT INTO RT_BASE..PHARM_OPTION VALUES ('A', '1') "
        "UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT = OP_RESULT + 1 WHERE OP_NAME = 'A' "
        "UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT = OP_NAME + 1 "
        "INSERT INTO RT_BASE..PHARM_OPTION VALUES ('B', '2')"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(QLatin1String("converting the varchar value 'A' to data type int")))
        << outcome.error.toStdString();
    // The first two statements stay applied (A = '1' + 1 = 2), and the final INSERT of B never
    // runs.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(OP_NAME || '=' || OP_RESULT) FROM RT_BASE.PHARM_OPTION")).toString(),
              "A=2");
}

TEST_F(TsqlHostStatements, InsertSelectGroupingJoinsAndBranchesWithTheirOwnOrder)
{
    addPrescriptions();
    // INSERT ... SELECT with TOP and ORDER BY.
    EXPECT_RAN(run(QStringLiteral("INSERT INTO RT_BASE..PHARM_OPTION (OP_NAME, OP_RESULT)"
                                  " SELECT TOP 2 PRESERIAL, PANAME FROM RT_PRES..PS_MAIN ORDER BY PRESERIAL DESC")));
    // TOP 2 with ORDER BY DESC inside INSERT ... SELECT takes 0004 and 0003.
    EXPECT_EQ(rowTexts(run(QStringLiteral("SELECT OP_NAME FROM RT_BASE..PHARM_OPTION ORDER BY 1")).rows()),
              (QStringList{"2024010500003", "2024010500004"}));

    // GROUP BY with HAVING; IN with a sub-select; a comma join and a cross join.
    const auto customers = run(QStringLiteral(
        "SELECT CUSCODE, COUNT(*) AS N FROM RT_PRES..PS_MAIN WHERE CUSCODE IN (SELECT CUSCODE FROM RT_BASE..CD_PERSON"
        " WHERE CUSACT = '1') GROUP BY CUSCODE HAVING COUNT(*) > 1 ORDER BY CUSCODE"));
    // C001 has three prescriptions among active customers; C002 has one, and C003 is inactive.
    EXPECT_EQ(rowTexts(customers.rows()), QStringList{"C001|3"});
    const auto pairs = run(QStringLiteral("SELECT COUNT(*) FROM RT_BASE..CD_PERSON A, RT_PRES..PS_MAIN_SUB B"
                                          " CROSS JOIN RT_PRES..PS_SUB_BOJO AS E WHERE A.CUSACT = '1'"));
    // 2 active persons × 4 PS_MAIN_SUB rows × 1 PS_SUB_BOJO row = 8.
    EXPECT_EQ(rowTexts(pairs.rows()), QStringList{"8"});

    // Parenthesised branches with their own TOP and ORDER BY, then the order of the whole.
    const auto branches = run(QStringLiteral(
        "(SELECT TOP 2 PRESERIAL FROM RT_PRES..PS_MAIN ORDER BY PRESERIAL DESC)"
        " UNION ALL (SELECT TOP 1 PRESERIAL FROM RT_PRES..PS_MAIN ORDER BY PRESERIAL) ORDER BY PRESERIAL"));
    EXPECT_RAN(branches);
    // Each branch keeps its own TOP and ORDER BY (0004 and 0003, then 0104), and then the whole
    // result is sorted ascending.
    EXPECT_EQ(rowTexts(branches.rows()), (QStringList{"2024010400009", "2024010500003", "2024010500004"}));

    // A state kept blank-padded, compared through a computed column of a sub-select.
    sqlite(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '9  ' WHERE PRESERIAL = '2024010500001'"));
    // The MAX over '1', '2', '2', '3' and '9  ' is the padded '9  '. =, IN and BETWEEN against '9'
    // all accept it, and it is returned with its blanks.
    const auto latest = run(QStringLiteral("SELECT C.F FROM (SELECT MAX(CFLAG) AS F FROM RT_PRES..CD_MONITOR) AS C"
                                           " WHERE C.F = '9' AND C.F IN ('9') AND C.F BETWEEN '9' AND '9'"));
    EXPECT_EQ(rowTexts(latest.rows()), QStringList{"9  "});
}
