// The prescription detail's statements, as the host's server takes them,
// run for real on the embedded engine through the translator, on a small
// fixture of host rows.
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/PrescriptionDetailStatements.h"
#include "support/HostDriveTest.h"
#include "support/PrescriptionRows.h"
#include "support/QueryTexts.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using Statements = PrescriptionDetailStatements;

// Each test runs against a fixture with five prescriptions, two drug-name tables and lines for two
// prescriptions.
class PrescriptionDetailStatementsTest : public HostDriveTest
{
protected:
    void SetUp() override
    {
        HostDriveTest::SetUp();
        // The query runs on the same host databases that the fixture rows are written to.
        query.setConnectionString(connectionString());
        rows().customers();
        // Customer C1 has these four prescriptions, on different days.
        for (const char *serial : {"20260315000002", "20260314000009", "20260301000001", "20260228000004"})
            prescription(serial, "C1");
        // A customer code with a quote in it checks that the customer value is bound, not spliced
        // into the SQL text.
        prescription("20260310000001", "O'1");
        // Only D1 and D2 are in the master table; D9 is known only to RT_PRES.TEMP_ETCGOODS, which
        // gives the same drugs shorter names.
        exec("INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ETCNAME, PGT_GUBUN) VALUES"
             " ('D1', '록소펜정60mg', '1'), ('D2', '세티리정10mg', '0')");
        exec("INSERT INTO RT_PRES.TEMP_ETCGOODS (DRUGCODE, ETCNAME, PGT_GUBUN) VALUES"
             " ('D1', '록소펜정', '1'), ('D2', '세티리정', '0'), ('D9', '단종약', '1')");
        // Only D2 has a shelf position, so D1's CD_NM_SALE comes out empty.
        exec("INSERT INTO RT_DRUG.CD_ITEM_POSITION (DRUGCODE, CD_NM_SALE) VALUES ('D2', 'B-03')");
        // Lines out of order; one drug the master no longer knows.
        exec("INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, DRUGCODE, UNITCODE, QUAN, QUAN_TIME, DAYS,"
             " USERPRICE, DRUPRICE, TAKE_MEDI, INOUT_GUBUN) VALUES"
             " ('20260315000002', 3, 'D2', '9', 1, 1, 3, 95, 285, '취침 전', '0'),"
             " ('20260315000002', 1, 'D1', '1', 0.5, 2, 5, 87, 435, '식후 30분', '0'),"
             " ('20260315000002', 2, 'D9', '2', 1, 1, 1, 10, 10, '', '1'),"
             " ('20260314000009', 1, 'D9', '3', 2, 3, 4, 10, 240, '', '0')");
    }

    // A new PrescriptionRows is made on each call; it holds nothing between calls.
    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void exec(const char *sql) { rows().exec(QString::fromUtf8(sql)); }
    void prescription(const char *serial, const char *cuscode)
    {
        PrescriptionRows::Prescription p;
        p.serial = QString::fromLatin1(serial);
        p.cuscode = QString::fromUtf8(cuscode);
        // The prescription's date is the serial's first eight characters, so for example
        // "20260315000002" gives "20260315".
        p.date = p.serial.left(8);
        rows().prescription(p);
    }

    // The rows of a statement, each as its fields' texts joined by '|'.
    QStringList run(const QString &sql, const QVariantHash &values) { return queryRowTexts(query, sql, values); }
    static QVariantHash serial(const char *value)
    {
        // The hash is keyed by the statement's own parameter name, so a renamed parameter still
        // binds.
        return {{Statements::serialParameter(), QString::fromLatin1(value)}};
    }

    AdoQuery query;
};

} // namespace

TEST_F(PrescriptionDetailStatementsTest, DrugLinesInLineOrderWithKindPlaceAndCaution)
{
    // The line of a drug the master does not know is left out.
    EXPECT_EQ(run(Statements::drugLines(false), serial("20260315000002")),
              (QStringList{"D1|2|5|87|0.5|435|1|보험|1|식후 30분|0||록소펜정60mg",
                           "D2|1|3|95|1|285|3|기타|0|취침 전|0|B-03|세티리정10mg"}));
    EXPECT_EQ(query.fieldNames(), (QStringList{"DRUGCODE", "QUAN_TIME", "DAYS", "USERPRICE", "QUAN", "DRUPRICE",
                                               "SUBSERIAL", "GUBUN", "PGT_GUBUN", "TAKE_MEDI", "INOUT_GUBUN",
                                               "CD_NM_SALE", "ETCNAME"}));
    // With caution names on, D1, whose PGT_GUBUN is '1', gets the "(임부)" prefix; D2, whose
    // PGT_GUBUN is '0', does not.
    const QStringList caution = run(Statements::drugLines(true), serial("20260315000002"));
    ASSERT_EQ(caution.size(), 2);
    EXPECT_TRUE(caution.at(0).endsWith("|(임부)록소펜정60mg"));
    EXPECT_TRUE(caution.at(1).endsWith("|세티리정10mg"));
    // The serial with quotes in it is bound as a whole value, so it matches no row.
    EXPECT_TRUE(run(Statements::drugLines(false), serial("20260315000002' OR ''='")).isEmpty());
}

TEST_F(PrescriptionDetailStatementsTest, HistoryListsTheCustomersLowerSerialsNewestFirst)
{
    const QVariantHash keys{{Statements::customerParameter(), QStringLiteral("C1")},
                            {Statements::serialParameter(), QStringLiteral("20260315000002")}};
    // The current serial is excluded, and the earlier ones come newest first. The argument caps
    // the number of rows, as historyList(2) shows.
    EXPECT_EQ(run(Statements::historyList(10), keys),
              (QStringList{"20260314000009|20260314|새솔의원", "20260301000001|20260301|새솔의원",
                           "20260228000004|20260228|새솔의원"}));
    EXPECT_EQ(run(Statements::historyList(2), keys).size(), 2);
    // The serial "20260399" is compared as text, so "20260310000001" counts as lower than it.
    EXPECT_EQ(run(Statements::historyList(100), {{Statements::customerParameter(), QStringLiteral("O'1")},
                                                 {Statements::serialParameter(), QStringLiteral("20260399")}}),
              QStringList{"20260310000001|20260310|새솔의원"});

    // An earlier prescription's lines, named from the host's own table
    // (which still knows the drug the master lost).
    EXPECT_EQ(run(Statements::historyDrugs(true), serial("20260314000009")),
              QStringList{"100|2|3|4|1|D9|1|(임부)단종약"});
    // All three lines come back in SUB_SERIAL order, D9 included, with names taken from
    // RT_PRES.TEMP_ETCGOODS.
    EXPECT_EQ(run(Statements::historyDrugs(false), serial("20260315000002")),
              (QStringList{"보험|0.5|2|5|1|D1|1|록소펜정", "일반|1|1|1|1|D9|2|단종약", "기타|1|1|3|0|D2|3|세티리정"}));
}

TEST_F(PrescriptionDetailStatementsTest, TotalsAndThePaidAmountsCountedAsTheListCountsThem)
{
    EXPECT_EQ(run(Statements::totals(), serial("20260315000002")),
              QStringList{"||새솔의원|3000|500|7000|3500|7000|10500|3500"});
    // S_PREP and S_FASTMON are changed on another prescription to see how they feed the totals
    // row.
    exec("UPDATE RT_PRES.PS_MAIN SET S_PREP = 0, S_FASTMON = 4200 WHERE PRESERIAL = '20260301000001'");
    EXPECT_EQ(run(Statements::totals(), serial("20260301000001")),
              QStringList{"||새솔의원|0|500|7000|3500|10000|4200|4200"});

    const QVariantHash keys{{Statements::dateParameter(), QStringLiteral("20260315")},
                            {Statements::customerParameter(), QStringLiteral("C1")},
                            {Statements::serialParameter(), QStringLiteral("20260315000002")}};
    // Without approvals: one row of NULLs.
    EXPECT_EQ(run(Statements::paidAmounts(), keys), QStringList{"|"});
    const QString serialNow = QStringLiteral("20260315000002");
    const QString c1 = QStringLiteral("C1");
    rows().approval(serialNow, c1, {"1", "1", "", 3000});
    rows().approval(serialNow, c1, {"D", "1", "", 500});
    rows().approval(serialNow, c1, {"2", "1", "", 0, 1100});
    // The automatic receipt, whose third field is "1", and the cancelled receipt of kind '6' are
    // left out of the sums below.
    rows().approval(serialNow, c1, {"2", "1", "1", 0, 7000}); // the automatic receipt of a cash payment
    rows().approval(serialNow, c1, {"6", "1", "", 0, 5000}); // a cancelled receipt
    exec("UPDATE RT_PRES.CD_SUNAB SET pTAXAMT = 10 WHERE APPR_GUBUN = '1'");
    exec("UPDATE RT_PRES.CD_SUNAB SET nVATAMT = 1 WHERE APPR_GUBUN = '2'");
    // Traced through the rows above: 3510 = 3000 + 500 + the pTAXAMT of 10, and 1101 = 1100 + the
    // nVATAMT of 1. The 7000 and 5000 receipts are not counted.
    EXPECT_EQ(run(Statements::paidAmounts(), keys), QStringList{"3510|1101"});
}
