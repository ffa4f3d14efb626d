// The approval record loaded from RT_PRES..CD_SUNAB beside other rows of the
// same prescription, and the one test of "already paid" that decides which
// items the payment panel offers and what the list counts.
#include "PaymentRows.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/PrescriptionListStatement.h"
#include "payment/CardCashStatements.h"
#include "payment/CardCash_Record.h"
#include "support/HostDriveTest.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The one business day all of this file's rows are filed under. The chooser and the list are bound
// to it, so a row of another day must drop out.
const QString kDay = QStringLiteral("20260315");

// Each test writes rows into the database that HostDriveTest provides. The load functions read the
// global DbConnString rather than taking a connection as an argument. The Failed case below shows
// this by pointing that string elsewhere.
class CardCashRecordTest : public HostDriveTest
{
public:
    void SetUp() override
    {
        HostDriveTest::SetUp();
        // Set after the base SetUp has prepared the database that connectionString() names. The
        // code under test then queries the same rows the test writes.
        DbConnString = connectionString();
        // Customer rows go in first, before any prescription or approval that refers to them.
        rows().customers();
    }
    PaymentRows rows() { return PaymentRows(database()); }

    // A row of the prescription P1 of C1 with its kind and approval number.
    void row(const char *kind, const char *number, const char *approvedAt,
             const QVariant &autoGubun = QString())
    {
        // Every call targets the same customer, day, daily serial 1 and prescription, so repeated
        // calls stack rows that the loader must choose between. autoGubun defaults to an empty
        // string, which the cases below treat apart from a null QVariant.
        rows().approval(QStringLiteral("C1"), kDay, 1, QStringLiteral("P1"),
                        {{"APPR_GUBUN", QString::fromLatin1(kind)},
                         {"pAPPROVAL_NUM", QString::fromLatin1(number)},
                         {"APPR_DATE", QString::fromLatin1(approvedAt)},
                         {"AutoGuBun", autoGubun}});
    }
};

} // namespace

// With no matching row, the load returns false and keeps the four keys as given. Everything else
// is reset: the stale approval number empties, TEMP_4 drops from 3 to 0, and APPR_GUBUN becomes
// "0" rather than empty.
TEST_F(CardCashRecordTest, KeysWithoutARowLeaveTheKeysAndNothingPaid)
{
    TCardCash_Record r;
    r.CUSCODE = QStringLiteral("C1");
    r.INDATE = kDay;
    r.DAY_SERIAL = 7;
    r.PRESERIAL = QStringLiteral("P9");
    r.pAPPROVAL_NUM = QStringLiteral("old");
    r.TEMP_4 = 3;
    r.APPR_GUBUN = QStringLiteral("1");
    // The keys are read out of the same record that the call fills, and they come back unchanged.
    EXPECT_FALSE(LoadCardCashRecord(r.CUSCODE, r.INDATE, r.PRESERIAL, r));
    EXPECT_EQ(r.CUSCODE, "C1");
    EXPECT_EQ(r.INDATE, kDay);
    EXPECT_EQ(r.DAY_SERIAL, 7);
    EXPECT_EQ(r.PRESERIAL, "P9");
    EXPECT_EQ(r.pAPPROVAL_NUM, "");
    EXPECT_EQ(r.TEMP_4, 0);
    EXPECT_EQ(r.APPR_GUBUN, "0");
    // Missing is the no-row outcome of readCardCashRecord.
    EXPECT_EQ(readCardCashRecord(r.CUSCODE, r.INDATE, r.PRESERIAL, r), CardCashRead::Missing);

    // A failing statement is told apart from a missing row.
    DbConnString = QStringLiteral("Provider=SQLite;Data Folder=C:\\NOWHERE");
    // A data folder that cannot be reached makes the statement fail. The result is Failed rather
    // than Missing, and the record still carries APPR_GUBUN "0".
    EXPECT_EQ(readCardCashRecord(r.CUSCODE, r.INDATE, r.PRESERIAL, r), CardCashRead::Failed);
    EXPECT_EQ(r.APPR_GUBUN, "0");

    // Unlike a failed load, clearing also empties the keys; APPR_GUBUN again reads "0".
    ClearCardCashRecord(r);
    EXPECT_EQ(r.CUSCODE, "");
    EXPECT_EQ(r.DAY_SERIAL, 0);
    EXPECT_EQ(r.APPR_GUBUN, "0");
}

// Every value is distinct and derived from its own column, so a field read from the wrong column
// fails under that column's name.
TEST_F(CardCashRecordTest, EveryFieldComesFromItsOwnColumn)
{
    // Each text column holds its own name, each number column its place.
    const QStringList texts{"pTRDTYPE",    "pTERMID",       "pMCHDATA",   "PCardName",   "pTRACKDATA",
                            "pSWIPE",      "pMONTH",        "pAUDATE",    "pCARDINMODE", "pAPPROVAL_NUM",
                            "pCANCEL_NUM", "APPR_POSITION", "pCHK_GUBUN", "nAUDATE",     "nTRDNO",
                            "nTRADER",     "nCHKNOGBN",     "nPINGBN",    "nCASHINMODE", "nAPPROVAL_NUM",
                            "nCANCEL_NUM", "sAUTHNUM",      "nCHK_GUBUN", "AutoGuBun",   "DaeRiSunab",
                            "APPR_DATE",   "CANCEL_DATE",   "APPR_GUBUN", "YOHUDATE",    "pCardInputGubun",
                            "pCardInName", "sMchNo"};
    const QStringList numbers{"ETC_CARD",  "ETC_CASH",  "ETC_PAPER", "OTC_CARD", "OTC_CASH",
                              "OTC_PAPER", "pTRADEAMT", "pSVCAMT",   "pTAXAMT",  "pCRYPFLAG",
                              "nSUPAMT",   "nVATAMT",   "TEMP_4",    "TEMP_5"};
    // A text value is its column name cut to 10 characters, or to 1 for the four one-character
    // columns. For example, "pCardInputGubun" stores "pCardInput" and "APPR_GUBUN" stores "A".
    QVariantHash columns;
    for (const QString &t : texts)
        columns.insert(t,
                       t.left(t == QLatin1String("APPR_POSITION") || t == QLatin1String("DaeRiSunab")
                                      || t == QLatin1String("APPR_GUBUN") || t == QLatin1String("AutoGuBun")
                                  ? 1
                                  : 10));
    // A number is 100 plus its place, so ETC_CARD gets 100 and TEMP_5 gets 113.
    for (int i = 0; i < numbers.size(); ++i)
        columns.insert(numbers.at(i), 100 + i);
    // Both the customer and the prescription key hold a single quote.
    rows().approval(QStringLiteral("O'1"), kDay, 4, QStringLiteral("P'4"), columns);

    TCardCash_Record r;
    // A key with a quote matches the stored value.
    ASSERT_TRUE(LoadCardCashRecord(QStringLiteral("O'1"), kDay, QStringLiteral("P'4"), r));
    const QStringList gotTexts{r.pTRDTYPE,    r.pTERMID,       r.pMCHDATA,   r.PCardName,   r.pTRACKDATA,
                               r.pSWIPE,      r.pMONTH,        r.pAUDATE,    r.pCARDINMODE, r.pAPPROVAL_NUM,
                               r.pCANCEL_NUM, r.APPR_POSITION, r.pCHK_GUBUN, r.nAUDATE,     r.nTRDNO,
                               r.nTRADER,     r.nCHKNOGBN,     r.nPINGBN,    r.nCASHINMODE, r.nAPPROVAL_NUM,
                               r.nCANCEL_NUM, r.sAUTHNUM,      r.nCHK_GUBUN, r.AutoGuBun,   r.DaeRiSunab,
                               r.APPR_DATE,   r.CANCEL_DATE,   r.APPR_GUBUN, r.YOHUDATE,    r.pCardInputGubun,
                               r.pCardInName, r.sMchNo};
    // Expected texts are read back from the hash, so the cut values compare exactly.
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(gotTexts.at(i), columns.value(texts.at(i)).toString()) << texts.at(i).toStdString();
    const QList<int32_t> gotNumbers{r.ETC_CARD,  r.ETC_CASH,  r.ETC_PAPER, r.OTC_CARD, r.OTC_CASH,
                                    r.OTC_PAPER, r.pTRADEAMT, r.pSVCAMT,   r.pTAXAMT,  r.pCRYPFLAG,
                                    r.nSUPAMT,   r.nVATAMT,   r.TEMP_4,    r.TEMP_5};
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(gotNumbers.at(i), 100 + i) << numbers.at(i).toStdString();
    EXPECT_EQ(r.PRESERIAL, "P'4");
}

// Several rows share one prescription. The loader prefers a row that stands as paid over
// cancellations and automatic receipts, and among rows of equal rank it takes the later APPR_DATE.
TEST_F(CardCashRecordTest, TheRowThatCountsIsLoadedBeforeAnEarlierOrCancelledOne)
{
    const struct
    {
        const char *what;
        std::function<void(CardCashRecordTest &)> rows;
        const char *loaded; // pAPPROVAL_NUM of the row loaded
    } cases[] = {
        // The cancelled row written first, as the server would return it first.
        {"a live approval beside its earlier cancellation",
         [](CardCashRecordTest &t) {
             t.row("5", "dead", "2026-03-15 09:00:00");
             t.row("1", "live", "2026-03-15 09:30:00");
         },
         "live"},
        {"a live approval beside a later cancellation of another",
         [](CardCashRecordTest &t) {
             // Kind 6 ranks with the cancellations, so the live row wins even though the other row
             // is later.
             t.row("1", "live", "2026-03-15 09:00:00");
             t.row("6", "dead", "2026-03-15 10:00:00");
         },
         "live"},
        {"a paid row beside an automatic receipt",
         [](CardCashRecordTest &t) {
             // Kind 2 flagged "1" is an automatic receipt; it loses to an ordinary approval
             // although it is newer.
             t.row("2", "auto", "2026-03-15 10:00:00", QStringLiteral("1"));
             t.row("1", "card", "2026-03-15 09:00:00");
         },
         "card"},
        {"a live automatic receipt beside a cancelled one",
         [](CardCashRecordTest &t) {
             // With no paid row, a live automatic receipt still beats a cancellation that is
             // newer.
             t.row("6", "dead", "2026-03-15 10:00:00", QStringLiteral("1"));
             t.row("2", "auto", "2026-03-15 09:00:00", QStringLiteral("1"));
         },
         "auto"},
        // A real receipt stored without its flag counts as paid.
        {"a receipt with a null flag beside an automatic one",
         [](CardCashRecordTest &t) {
             t.row("2", "auto", "2026-03-15 10:00:00", QStringLiteral("1"));
             // The newer automatic row loses: a null flag ranks with the empty one, not with "1".
             t.row("2", "real", "2026-03-15 09:00:00", QVariant());
         },
         "real"},
        {"two cancellations: the newer",
         [](CardCashRecordTest &t) {
             // Same rank, so the later APPR_DATE decides.
             t.row("5", "older", "2026-03-15 09:00:00");
             t.row("5", "newer", "2026-03-15 11:00:00");
         },
         "newer"},
        {"two approvals: the newer",
         [](CardCashRecordTest &t) {
             t.row("1", "older", "2026-03-15 09:00:00");
             // Kinds 1 and D rank alike, so the time decides across different kinds.
             t.row("D", "newer", "2026-03-15 11:00:00");
         },
         "newer"},
    };
    for (const auto &c : cases) {
        // Only the approval table is emptied, so each case sees just its own rows.
        rows().exec(QStringLiteral("DELETE FROM RT_PRES.CD_SUNAB"));
        c.rows(*this);
        TCardCash_Record r;
        ASSERT_TRUE(LoadCardCashRecord(QStringLiteral("C1"), kDay, QStringLiteral("P1"), r)) << c.what;
        EXPECT_EQ(r.pAPPROVAL_NUM, QString::fromLatin1(c.loaded)) << c.what;
    }
}

// Thirteen kinds each get a prescription of C1 and a sale of C8, each with one approval row. The
// chooser must offer exactly the unpaid items, and the list's PAYCHK must be filled exactly for
// the paid ones.
TEST_F(CardCashRecordTest, OnlyAnItemWithoutAPaidRowMayBeChargedAgain)
{
    // One prescription of the day per kind of row (and a sale for some), each
    // with its own daily serial; P000 is the selection.
    const struct
    {
        const char *kind;
        // An empty string and a null QVariant are separate cases; for kind 2 both count as paid
        // and only "1" does not.
        QVariant autoGubun;
        bool paid;
    } kinds[] = {
        {"1", QString(), true},  {"3", QString(), true},  {"4", QString(), true},
        {"9", QString(), true},  {"A", QString(), true},  {"D", QString(), true},
        {"2", QString(), true},  {"2", QVariant(), true}, {"2", QStringLiteral("1"), false},
        {"5", QString(), false}, {"6", QString(), false}, {"7", QString(), false},
        {"8", QString(), false},
    };
    // The selection has no approval row, yet it is absent from the expected list, because the
    // chooser drops the serial bound as preserial.
    rows().prescription(QStringLiteral("20260315000000"), QStringLiteral("C1"), 5000);
    QStringList expectedOffered;
    int n = 0;
    for (const auto &k : kinds) {
        ++n;
        // Two-digit padding keeps the text order of serials 01 to 13 equal to their numeric order.
        const QString serial = QStringLiteral("202603150000%1").arg(n, 2, 10, QLatin1Char('0'));
        rows().prescription(serial, QStringLiteral("C1"), 1000 + n);
        // Only prescription rows set DaeRiSunab. The sale rows reach the same paid results without
        // it.
        rows().approval(
            QStringLiteral("C1"), kDay, n, serial,
            {{"APPR_GUBUN", QString::fromLatin1(k.kind)}, {"AutoGuBun", k.autoGubun}, {"DaeRiSunab", "1"}});
        const QString sale = QStringLiteral("S%1").arg(n, 2, 10, QLatin1Char('0'));
        // Sales use daily serials from 101, clear of the prescriptions' 1 to 13.
        rows().sale(sale, QStringLiteral("C8"), 100 + n, 2000 + n);
        rows().approval(QStringLiteral("C8"), kDay, 100 + n, sale,
                        {{"APPR_GUBUN", QString::fromLatin1(k.kind)}, {"AutoGuBun", k.autoGubun}});
        if (!k.paid)
            expectedOffered << serial << sale;
    }
    // Unpaid without any row, and nothing to pay.
    rows().prescription(QStringLiteral("20260315000090"), QStringLiteral("C1"), 700);
    rows().prescription(QStringLiteral("20260315000091"), QStringLiteral("C1"), 0);
    // A sale with no customer is still offered.
    rows().sale(QStringLiteral("S90"), QString(), 190, 900);
    // Another day's.
    rows().prescription(QStringLiteral("20260314000001"), QStringLiteral("C1"), 800,
                        QStringLiteral("20260314"));
    // Of the extra rows, only the day's rowless items with a nonzero amount are expected; the
    // zero-amount and other-day prescriptions are not.
    expectedOffered << QStringLiteral("20260315000090") << QStringLiteral("S90");

    AdoQuery chooser;
    chooser.setConnectionString(DbConnString);
    // The day filters the items, and preserial names the selection to leave out.
    chooser.bindValue(QStringLiteral("indate"), kDay);
    chooser.bindValue(QStringLiteral("preserial"), QStringLiteral("20260315000000"));
    ASSERT_TRUE(QueryOpen(&chooser, CardCashStatements::combinedItems()))
        << chooser.lastError().toStdString();
    QStringList offered;
    for (chooser.first(); !chooser.eof(); chooser.next())
        offered << chooser.fieldByName(QStringLiteral("PRESERIAL")).asString();
    // Sorting descending as text puts "S" serials before "2026" ones, since 'S' follows every
    // digit. Sales therefore come first.
    std::sort(expectedOffered.begin(), expectedOffered.end(), std::greater<>());
    // Newest serial first, as text.
    EXPECT_EQ(offered, expectedOffered);

    // The list counts exactly what the chooser leaves out.
    AdoQuery list;
    list.setConnectionString(DbConnString);
    list.bindValue(PrescriptionListStatement::fromDateParameter(), kDay);
    list.bindValue(PrescriptionListStatement::toDateParameter(), kDay);
    // An empty customer still lets C1's prescriptions through, as the locate below requires.
    list.bindValue(PrescriptionListStatement::customerParameter(), QString());
    ASSERT_TRUE(QueryOpen(
        &list, PrescriptionListStatement::build(false, PrescriptionListStatement::defaultOrderClause())));
    n = 0;
    for (const auto &k : kinds) {
        ++n;
        const QString serial = QStringLiteral("202603150000%1").arg(n, 2, 10, QLatin1Char('0'));
        // Every prescription of the day, paid or not, is in the list; only PAYCHK tells them
        // apart.
        ASSERT_TRUE(list.locate(QStringLiteral("PRESERIAL"), serial));
        // The message marks a null flag so that the empty and null cases of kind 2 can be told
        // apart.
        EXPECT_EQ(!list.fieldByName(QStringLiteral("PAYCHK")).asString().isEmpty(), k.paid)
            << k.kind << " " << k.autoGubun.toString().toStdString()
            << (k.autoGubun.isNull() ? " (null)" : "");
    }
}

// There are 32 prescriptions and 32 sales, more than the chooser keeps of each kind. It returns 30
// of each, masks identity numbers and leaves out the selection.
TEST_F(CardCashRecordTest, TheChooserShowsMaskedNumbersAndAtMostThirtyOfEachKind)
{
    for (int n = 1; n <= 32; ++n) {
        rows().prescription(QStringLiteral("20260315000%1").arg(n, 3, 10, QLatin1Char('0')),
                            QStringLiteral("C1"), 1000);
        rows().sale(QStringLiteral("S%1").arg(n, 3, 10, QLatin1Char('0')), QString(), 100 + n, 500);
    }
    // All prescriptions share one identity number, so each masked value compares against a single
    // string.
    rows().exec(QStringLiteral("UPDATE RT_PRES.PS_MAIN SET PANUM = '9001012345678', PANAME = '김하나'"));
    AdoQuery chooser;
    chooser.setConnectionString(DbConnString);
    chooser.bindValue(QStringLiteral("indate"), kDay);
    chooser.bindValue(QStringLiteral("preserial"), QStringLiteral("20260315000001"));
    ASSERT_TRUE(QueryOpen(&chooser, CardCashStatements::combinedItems()));
    int prescriptions = 0;
    int sales = 0;
    for (chooser.first(); !chooser.eof(); chooser.next()) {
        // CATE "S" marks a sale; any other value counts as a prescription.
        const bool sale = chooser.fieldByName(QStringLiteral("CATE")).asString() == QLatin1String("S");
        (sale ? sales : prescriptions) += 1;
        EXPECT_EQ(chooser.fieldByName(QStringLiteral("PANUM_CRYPT")).asString(),
                  sale ? QStringLiteral("일반판매") : QStringLiteral("900101-23*****"));
        EXPECT_NE(chooser.fieldByName(QStringLiteral("PRESERIAL")).asString(), "20260315000001");
    }
    // Excluding the selection leaves 31 prescriptions, so the cap of 30 still applies, as it does
    // to the 32 sales.
    EXPECT_EQ(prescriptions, 30);
    EXPECT_EQ(sales, 30);
}
