// The simple payment end to end through the payment module's stand-in: what
// it lists, the sums and the total, the request it sends for the ticked
// items, the automatic receipts cancelled first, the card data of the main
// bar's copy-data command and one press charging once.
#include "CardCashFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "payment/Unit_Approval.h"
#include "payment/Unit_CardCash.h"
#include "payment/Unit_EasyAppr.h"
#include "support/HostWindowProcess.h"
#include "support/LogCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString kApproved = QStringLiteral("정상 승인되었습니다.");

class EasyApprTest : public CardCashFixture
{
protected:
    void SetUp() override
    {
        CardCashFixture::SetUp();
        placeModule();
    }
    void TearDown() override
    {
        delete frm_EasyAppr.data();
        delete frm_Approval.data();
        CardCashFixture::TearDown();
    }
    // Opens the window and lists the day's candidates.
    Tfrm_EasyAppr *openWindow(const QDate &day, const QString &text = QString())
    {
        FormOpen_EasyAppr(text);
        Tfrm_EasyAppr *w = frm_EasyAppr.data();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->dtp1->setDate(day);
        w->dtp2->setDate(day);
        QTest::mouseClick(w->btn2, Qt::LeftButton);
        return w;
    }
    // A click on the row's first cell.
    static void clickRow(Tfrm_EasyAppr *w, int row)
    {
        ColumnGrid *grid = w->advclmngrd1;
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The listed rows: the visible columns and the hidden keys.
    static QStringList listed(Tfrm_EasyAppr *w)
    {
        QStringList out;
        for (int row = 1; row < w->advclmngrd1->gridRowCount(); ++row) {
            QStringList cells;
            for (int c : {0, 1, 2, 3, 6, 8, 9, 10, 11})
                cells << w->advclmngrd1->cells(c, row);
            out << cells.join('|');
        }
        return out;
    }
    QStringList works()
    {
        QStringList out;
        for (const QString &line : paymentRecord())
            if (line.startsWith(QLatin1String("Func_KiccCardWork"))
                || line.startsWith(QLatin1String("Func_KiccCashWork")))
                out << line;
        return out;
    }

    static const QDate Next;
    static const QString E1, E2, ES;
    // The example day: two prescriptions of 10,000 won and a sale of 11,000
    // won, the sale listed first (its order number sorts above).
    void exampleDay()
    {
        rows().prescription(E1, QStringLiteral("C1"), 10000, QStringLiteral("20260316"));
        rows().prescription(E2, QStringLiteral("O'1"), 10000, QStringLiteral("20260316"));
        rows().sale(ES, QStringLiteral("C1"), 61, 11000, QStringLiteral("20260316"));
    }
};

const QDate EasyApprTest::Next(2026, 3, 16);
const QString EasyApprTest::E1 = QStringLiteral("20260316000001");
const QString EasyApprTest::E2 = QStringLiteral("20260316000002");
const QString EasyApprTest::ES = QStringLiteral("S0101");

} // namespace

TEST_F(EasyApprTest, TheExampleChargesTheTickedSumsLessTheCredit)
{
    exampleDay();
    Tfrm_EasyAppr *w = openWindow(Next);
    EXPECT_EQ(w->windowTitle(), "톨베인Plus 간편결제");
    EXPECT_EQ(listed(w),
              (QStringList{"일반판매|일반고객| 900101-23*****|11,000 |S0101|61|C1|S|",
                           "처방조제|오영수| 850505-12*****|10,000 |" + E2 + "|2|O'1|P|",
                           "처방조제|김하나| 900101-23*****|10,000 |" + E1 + "|1|C1|P|"}));
    clickRow(w, 1);
    clickRow(w, 2);
    EXPECT_EQ(w->advclmngrd1->cells(4, 2), "V");
    EXPECT_EQ(w->edt_tot->text(), "21,000");
    // Credit typed after ticking: the total follows every key.
    QTest::keyClicks(w->edt_cre, QStringLiteral("5000"));
    EXPECT_EQ(w->edt_tot->text(), "16,000");
    // A tick after the credit subtracts it too.
    clickRow(w, 3);
    EXPECT_EQ(w->edt_etc->text(), "20,000");
    EXPECT_EQ(w->edt_otc->text(), "11,000");
    EXPECT_EQ(w->edt_tot->text(), "26,000");
    EXPECT_EQ(w->grp1->title(), " 결제항목 : 3건");

    // The approval reads the card itself; the first ticked prescription is
    // the main item, the sale and the other prescription follow.
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kApproved});
    EXPECT_EQ(works(),
              QStringList{"Func_KiccCardWork\t1\tapproved\tO'1\t20260316\t" + E2
                          + "\t11000\t20000\t26000\t1000\t9410-12**-****-1234\t(track)\t00\t"
                            "105-12-34567\t\t\t2\tS0101\tC1\t20260316\t61\t11000\tS\t"
                          + E1 + "\tC1\t20260316\t1\t10000\tP"});
    EXPECT_EQ(approvals("PRESERIAL, DaeRiSunab, TEMP_4, ETC_CARD + OTC_CARD, APPR_GUBUN"),
              (QStringList{E2 + "\t1\t1\t26000\t1", "S0101\t2\t1\t11000\t1", E1 + "\t2\t1\t10000\t1"}));
    ASSERT_EQ(ApprItems.size(), 3);
    EXPECT_EQ(ApprItems.at(0).PRESERIAL, E2);
    EXPECT_EQ(ApprItems.at(1).Vat, 1000);
    EXPECT_EQ(ApprItems.at(1).DAY_SERIAL, 61);
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    EXPECT_EQ(TReportRecord.ChartCardAmt, 26000);
    // The window closed itself; paid items are listed no more.
    EXPECT_FALSE(w->isVisible());
    w = openWindow(Next);
    EXPECT_EQ(w->advclmngrd1->gridRowCount(), 2);
    EXPECT_EQ(w->advclmngrd1->cells(6, 1), "");
}

TEST_F(EasyApprTest, ACashReceiptSendsTheAmountsAsTypedAndPrintsForTheMainItem)
{
    HostWindowProcess hostWindow;
    ASSERT_TRUE(hostWindow.start());
    rows().exec(QStringLiteral("UPDATE RT_BASE.CD_PERSON SET CASH_NUM = '01055556666' WHERE CUSCODE = 'C1'"));
    open();
    FormOpen_Button();
    // The list selects another prescription than the one paid.
    select(P2);
    FormOpen_Approval();
    frm_Approval->dtp1->setDate(Day);
    frm_Approval->dtp2->setDate(Day);
    frm_Approval->btn2Click();
    ASSERT_EQ(frm_Approval->sqlAppr_Num->recordCount(), 0);
    Tfrm_EasyAppr *w = openWindow(Day);
    // S1, P3, P2, P1; P3 and P1 are C1's.
    ASSERT_EQ(w->advclmngrd1->gridRowCount(), 5);
    clickRow(w, 1);
    EXPECT_EQ(w->edt_CashNum->text(), "");
    clickRow(w, 2);
    EXPECT_EQ(w->edt_CashNum->text(), "01055556666");
    clickRow(w, 4);
    EXPECT_EQ(w->edt_etc->text(), "17,000");
    EXPECT_EQ(w->edt_otc->text(), "1,100");
    // The dispensing amount is corrected by hand.
    w->edt_etc->clear();
    QTest::keyClicks(w->edt_etc, QStringLiteral("16000"));
    QTest::keyClick(w->edt_etc, Qt::Key_Return);
    EXPECT_EQ(w->edt_tot->text(), "17,100");
    w->chk1->setChecked(true);
    w->chk2->setChecked(true);
    dialogs.queue(printReceipt());
    QTest::mouseClick(w->btn_Cash, Qt::LeftButton);

    EXPECT_EQ(messages.texts(), QStringList{kApproved});
    EXPECT_EQ(works(),
              QStringList{"Func_KiccCashWork\t1\tapproved\tC1\t20260315\t" + P3
                          + "\t1100\t16000\t17100\t100\t*******6666\t\t1\t1\t105-12-34567\t\t\t2\t"
                            "S0001\t\t20260315\t51\t1100\tS\t"
                          + P1 + "\tC1\t20260315\t1\t12500\tP"});
    EXPECT_EQ(
        approvals("PRESERIAL, DaeRiSunab, APPR_GUBUN, nCHKNOGBN"),
        (QStringList{P3 + "\t1\t2\t01055556666", "S0001\t2\t2\t01055556666", P1 + "\t2\t2\t01055556666"}));
    EXPECT_EQ(TReportRecord.ChartCashCnt, 1);
    EXPECT_EQ(TReportRecord.ChartCashAmt, 17100);
    // The receipt of what was paid, not of the list's selection.
    EXPECT_EQ(HostWindowProcess::texts(1), QStringList{"Chart3" + P3});
    EXPECT_EQ(TSelectedInfo.PRESERIAL, P2);
    // The shown list was refreshed: the paid prescriptions read as paid.
    frm_Main_List->ADOQM->locate(QStringLiteral("PRESERIAL"), P1);
    EXPECT_EQ(frm_Main_List->currentRow().PAYCHK, "현금합산");
    // The shown history was refreshed: the approval, its part rows not listed.
    EXPECT_EQ(frm_Approval->sqlAppr_Num->recordCount(), 1);
    // The identity number is only read, never kept.
    EXPECT_EQ(rows().rows("SELECT COUNT(*) FROM RT_BASE.CD_PERSON WHERE CASH_NUM IS NOT NULL"),
              QStringList{"1"});
}

TEST_F(EasyApprTest, OnlyUnpaidItemsAreListedThirtyOfEachKind)
{
    const QString day = QStringLiteral("20260317");
    // One prescription per kind of approval row.
    const struct
    {
        const char *kind;
        QVariant autoFlag;
        bool listed;
    } cases[] = {
        {"1", QString(), false},   {"D", QString(), false}, {"2", QVariant(), false},
        {"2", QString("1"), true}, {"5", QString(), true},  {"", QString(), true},
    };
    QStringList expected;
    int serial = 1;
    for (const auto &c : cases) {
        const QString preserial = QStringLiteral("20260317%1").arg(serial, 6, 10, QLatin1Char('0'));
        rows().prescription(preserial, QStringLiteral("C1"), 1000 * serial, day);
        if (*c.kind)
            rows().approval(QStringLiteral("C1"), day, serial, preserial,
                            {{"APPR_GUBUN", c.kind}, {"AUTOGUBUN", c.autoFlag}, {"DaeRiSunab", "1"}});
        if (c.listed)
            expected.prepend(preserial);
        ++serial;
    }
    // Nothing to pay: not listed.
    rows().prescription(QStringLiteral("20260317000099"), QStringLiteral("C1"), 0, day);
    Tfrm_EasyAppr *w = openWindow(QDate(2026, 3, 17));
    QStringList serials;
    for (int row = 1; row < w->advclmngrd1->gridRowCount(); ++row)
        serials << w->advclmngrd1->cells(6, row);
    EXPECT_EQ(serials, expected);

    // Over 30 of each kind: 30 each.
    for (int i = 1; i <= 32; ++i) {
        rows().prescription(QStringLiteral("20260318%1").arg(i, 6, 10, QLatin1Char('0')),
                            QStringLiteral("C1"), 500, QStringLiteral("20260318"));
        rows().sale(QStringLiteral("S9%1").arg(i, 3, 10, QLatin1Char('0')), QString(), 100 + i, 300,
                    QStringLiteral("20260318"));
    }
    w->dtp1->setDate(QDate(2026, 3, 17));
    w->dtp2->setDate(QDate(2026, 3, 18));
    QTest::keyClick(w->dtp2, Qt::Key_Return);
    int prescriptions = 0, sales = 0;
    for (int row = 1; row < w->advclmngrd1->gridRowCount(); ++row)
        (w->advclmngrd1->cells(10, row) == "P" ? prescriptions : sales) += 1;
    EXPECT_EQ(prescriptions, 30);
    EXPECT_EQ(sales, 30);

    // A search starts afresh: nothing ticked, the amounts empty; an empty
    // row never ticks.
    clickRow(w, 1);
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    EXPECT_EQ(w->CountSelectedItems(), 0);
    EXPECT_EQ(w->edt_etc->text(), "");
    EXPECT_EQ(w->grp1->title(), " 결제항목 ");
    w->dtp1->setDate(QDate(2026, 3, 1));
    w->dtp2->setDate(QDate(2026, 3, 1));
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    ASSERT_EQ(w->advclmngrd1->gridRowCount(), 2);
    clickRow(w, 1);
    EXPECT_EQ(w->CountSelectedItems(), 0);
    EXPECT_EQ(w->grp1->title(), " 결제항목 ");
}

TEST_F(EasyApprTest, TheCopyDataCommandFillsTheCardOnlyWithCardData)
{
    const struct
    {
        const char *text;
        const char *shown; // the card box
        bool track;
    } cases[] = {
        {"KWT1234-5678=ABC", "****5678", true},
        {"KWT9410123456781234=2912", "9410-12**-****-1234", true},
        {"KWT12345678", "", false},
        {"KWT=ABC", "", false},
        {"", "", false},
    };
    // The window opens on today's period.
    FormOpen_EasyAppr(QString());
    EXPECT_EQ(frm_EasyAppr->dtp1->date(), Clock::today());
    EXPECT_EQ(frm_EasyAppr->dtp2->date(), Clock::today());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Tfrm_EasyAppr *w = openWindow(Day, QString::fromLatin1(c.text));
        EXPECT_EQ(w->edt_CardNum->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->edt_Card_Track_2->text().isEmpty(), !c.track);
        EXPECT_EQ(w->edt_Card_Track_2->displayText(), "");
    }
    // The handed-over card is charged without a read of its own.
    Tfrm_EasyAppr *w = openWindow(Day, QStringLiteral("KWT1234-5678=ABC"));
    clickRow(w, 3); // P2
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(works(),
              QStringList{"Func_KiccCardWork\t1\tapproved\tO'1\t20260315\t" + P2
                          + "\t0\t3000\t3000\t0\t****5678\t(track)\t00\t105-12-34567\t\t\t0"});
    EXPECT_EQ(readPauses, 0);
    // Without card data the approval reads the card first.
    w = openWindow(Day, QStringLiteral("KWT12345678"));
    clickRow(w, 3); // P1 now
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(readPauses, 1);
    EXPECT_TRUE(works().last().contains("\t9410-12**-****-1234\t(track)\t"));
    // Esc closes the window from any of its boxes.
    w = openWindow(Day);
    w->edt_cre->setFocus();
    QTest::keyClick(w->edt_cre, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(EasyApprTest, TheGuardsStopBeforeTheModule)
{
    const struct
    {
        const char *what;
        int tick;        // the row to tick, 0 none
        const char *etc; // typed over the dispensing amount, nullptr: as ticked
        bool cash;
        const char *identity;
        const char *read; // the card read's text; nullptr: the test card
        int instalment;
        const char *message;        // nullptr: none
        const char *sentInstalment; // nullptr: nothing sent
    } cases[] = {
        {"nothing", 0, nullptr, false, "", nullptr, 0, "합계금액을 확인 바랍니다.", nullptr},
        {"credit over the sum", 4, nullptr, false, "", nullptr, 0, "합계금액을 확인 바랍니다.", nullptr},
        {"no identity number", 4, nullptr, true, " ", nullptr, 0, "고객인식번호를 확인 바랍니다.", nullptr},
        {"a read without =", 4, nullptr, false, "", "12345678", 0, nullptr, nullptr},
        {"instalments below 50,000", 4, "49999", false, "", nullptr, 2,
         "50,000원 미만은 할부 거래가 지원되지 않습니다.", nullptr},
        {"a total but no row", 0, "5000", false, "", nullptr, 0, "결제대상을 선택해 주세요", nullptr},
        {"three months", 4, "50000", false, "", nullptr, 2, "정상 승인되었습니다.", "03"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        control(c.read ? QStringLiteral("CardRead=%1\r\n").arg(QLatin1String(c.read)) : QString());
        Tfrm_EasyAppr *w = openWindow(Day);
        messages.clear();
        if (c.tick)
            clickRow(w, c.tick);
        if (c.etc) {
            w->edt_etc->clear();
            QTest::keyClicks(w->edt_etc, QString::fromLatin1(c.etc));
        }
        if (QLatin1String(c.what) == QLatin1String("credit over the sum"))
            QTest::keyClicks(w->edt_cre, QStringLiteral("20000"));
        w->edt_CashNum->setText(QString::fromUtf8(c.identity));
        // A card read puts the instalment back to at once: read first.
        if (!c.cash)
            QTest::mouseClick(w->btn_read2, Qt::LeftButton);
        w->cbb1->setCurrentIndex(c.instalment);
        const qsizetype before = works().size();
        QTest::mouseClick(c.cash ? w->btn_Cash : w->btn_Card, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        const QStringList sent = works().mid(before);
        if (!c.sentInstalment) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_TRUE(w->isVisible());
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().split('\t').value(12), QString::fromLatin1(c.sentInstalment));
        EXPECT_TRUE(sent.first().contains("\t0\t50000\t50000\t0\t"));
    }
    // A row whose daily serial is no whole number stops the approval.
    Tfrm_EasyAppr *w = openWindow(Day);
    clickRow(w, 1);
    w->advclmngrd1->setCells(8, 1, QStringLiteral("5x"));
    messages.clear();
    const qsizetype before = works().size();
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{"결제항목의 일련번호가 올바르지 않습니다.|결제를 진행하지 않습니다."});
    EXPECT_EQ(works().size(), before);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(EasyApprTest, AutomaticReceiptsAreCancelledFirstOrNothingIsCharged)
{
    addAutomaticReceipts();

    // Listed as unpaid: S1, P3, P2, P1. The sale first in the grid, the
    // prescription first in the request and in the cancels.
    Tfrm_EasyAppr *w = openWindow(Day);
    ASSERT_EQ(w->advclmngrd1->cells(6, 2), P3);
    clickRow(w, 1);
    clickRow(w, 2);
    w->edt_CashNum->setText(QStringLiteral("01012345678"));
    QTest::mouseClick(w->btn_Cash, Qt::LeftButton);
    QStringList sent = works();
    ASSERT_EQ(sent.size(), 3) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(sent.at(0),
              "Func_KiccCashWork\t0\tcancelled\tC1\t20260315\t" + P3
                  + "\t0\t4500\t4500\t0\t******1234\t\t0\t1\t105-12-34567\t555000111\t20260315090000");
    EXPECT_EQ(sent.at(1),
              "Func_KiccCashWork\t0\tcancelled\t\t20260315\tS0001\t1100\t0\t1000\t100\t"
              "******1234\t\t0\t1\t105-12-34567\t555000222\t20260315090000");
    EXPECT_TRUE(sent.at(2).startsWith("Func_KiccCashWork\t1\tapproved\tC1\t20260315\t" + P3
                                      + "\t1100\t4500\t5600\t100\t"));
    EXPECT_EQ(messages.texts(), QStringList{kApproved});

    // A receipt the module does not cancel stops the payment with a message.
    rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), 1, P1, automaticReceipt());
    control(QStringLiteral("Result=decline\r\n"));
    w = openWindow(Day);
    ASSERT_EQ(w->advclmngrd1->cells(6, 2), P1);
    clickRow(w, 2);
    w->edt_CashNum->setText(QStringLiteral("01012345678"));
    messages.clear();
    QTest::mouseClick(w->btn_Cash, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{"자진발급된 현금영수증을 취소하지 못했습니다.|결제를 진행하지 않습니다."});
    sent = works();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_TRUE(sent.last().startsWith("Func_KiccCashWork\t0\tdeclined\tC1\t20260315\t" + P1));
    EXPECT_EQ(TReportRecord.ChartCashCnt, 1);
    EXPECT_FALSE(w->isVisible());

    // The receipt cancelled but the approval refused: the user is told.
    control(QString());
    rows().exec(QStringLiteral("CREATE TRIGGER RT_PRES.refuse_new AFTER INSERT ON CD_SUNAB BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END"));
    w = openWindow(Day);
    clickRow(w, 2);
    w->edt_CashNum->setText(QStringLiteral("01012345678"));
    messages.clear();
    QTest::mouseClick(w->btn_Cash, Qt::LeftButton);
    sent = works();
    ASSERT_EQ(sent.size(), 6);
    EXPECT_TRUE(sent.at(4).startsWith("Func_KiccCashWork\t0\tcancelled\tC1\t20260315\t" + P1));
    EXPECT_TRUE(sent.at(5).startsWith("Func_KiccCashWork\t1\tfailed\t"));
    EXPECT_EQ(messages.texts(),
              QStringList{"자진발급된 현금영수증은 취소되었으나 결제는 승인되지 않았습니다.|"
                          "결제를 다시 진행해 주세요."});
    EXPECT_EQ(TReportRecord.ChartCashCnt, 1);
}

TEST_F(EasyApprTest, OnePressChargesOnce)
{
    Tfrm_EasyAppr *w = openWindow(Day);
    clickRow(w, 4); // P1
    int nested = 0;
    // Clicks while the card is read and while the success message shows.
    onReadPause = [&] {
        EXPECT_TRUE(w->isBusy());
        EXPECT_FALSE(w->btn_Card->isEnabled());
        w->btn_ApprClick(w->btn_Card);
        QTest::mouseClick(w->btn_Card, Qt::LeftButton);
        clickRow(w, 3);
        // Neither a copy-data command nor a close takes the window away
        // under its approval: the command's window comes after it.
        FormOpen_EasyAppr(QStringLiteral("KWT1234=5"));
        w->close();
        EXPECT_EQ(frm_EasyAppr.data(), w);
        EXPECT_TRUE(w->isVisible());
        ++nested;
    };
    messages.setOnPresent([&](const MessageRequest &) { w->btn_ApprClick(w->btn_Card); });
    const QPointer<Tfrm_EasyAppr> first = w;
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_FALSE(w->isBusy());
    EXPECT_FALSE(w->isVisible());
    QTest::mouseDClick(w->btn_Card, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(works().size(), 1);
    EXPECT_TRUE(works().first().contains("\t0\t12500\t12500\t0\t"));
    EXPECT_EQ(messages.texts(), QStringList{kApproved});
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }));
    ASSERT_TRUE(frm_EasyAppr);
    EXPECT_TRUE(frm_EasyAppr->isVisible());
    EXPECT_EQ(frm_EasyAppr->edt_Card_Track_2->text(), "=5");
}

TEST_F(EasyApprTest, ACopyDataCommandAsTheApprovalEndsOpensTheNewWindowAfterIt)
{
    Tfrm_EasyAppr *w = openWindow(Day);
    clickRow(w, 4); // P1
    const QPointer<Tfrm_EasyAppr> first = w;
    bool inClick = false;
    bool freedInClick = false;
    QObject::connect(w, &QObject::destroyed, [&] { freedInClick = freedInClick || inClick; });
    // The bar's command arrives with the success message and is handled in
    // the next pass of events, while the approval's handler still runs.
    messages.setOnPresent([](const MessageRequest &) {
        QMetaObject::invokeMethod(
            qApp, [] { FormOpen_EasyAppr(QStringLiteral("KWT9410123456781234=2912")); },
            Qt::QueuedConnection);
    });
    inClick = true;
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    inClick = false;
    EXPECT_FALSE(freedInClick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }));
    ASSERT_TRUE(frm_EasyAppr);
    EXPECT_TRUE(frm_EasyAppr->isVisible());
    EXPECT_EQ(frm_EasyAppr->edt_CardNum->text(), "9410-12**-****-1234");
    EXPECT_EQ(works().size(), 1);
    EXPECT_EQ(messages.texts(), QStringList{kApproved});
}

TEST_F(EasyApprTest, AnItemPaidInThePanelMeanwhileIsNotChargedAgain)
{
    open();
    select(P2);
    Tfrm_EasyAppr *w = openWindow(Day);
    ASSERT_EQ(w->advclmngrd1->cells(Tfrm_EasyAppr::ColSerial, 3), P2);
    clickRow(w, 3);
    clickRow(w, 4); // P1 beside it
    // P2 is paid by card in the panel while the window lists it.
    QTest::mouseClick(panel()->btn_Card, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kApproved});
    messages.clear();

    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{"이미 결제된 항목이 있습니다.|오영수|결제하지 않고 목록을 다시 불러옵니다."});
    const QStringList sent = works();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent.first().contains("\tO'1\t20260315\t" + P2 + "\t"));
    EXPECT_EQ(approvals("PRESERIAL, APPR_GUBUN"), QStringList{P2 + "\t1"});
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    // The window stays, its list read again without the paid item.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isBusy());
    EXPECT_EQ(w->advclmngrd1->gridRowCount(), 4);
    for (int row = 1; row < w->advclmngrd1->gridRowCount(); ++row)
        EXPECT_NE(w->advclmngrd1->cells(Tfrm_EasyAppr::ColSerial, row), P2);
    // Nothing of the stopped approval is left to charge or to show.
    EXPECT_EQ(w->grp1->title(), " 결제항목 ");
    for (QLineEdit *box : {w->edt_etc, w->edt_otc, w->edt_cre, w->edt_tot})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
}

// Whether an item was paid meanwhile cannot be read: nothing was loaded or
// sent, and the window stays as it was, its ticks kept for a second try.
TEST_F(EasyApprTest, AFailedReadOfThePaymentsKeepsTheWindowWithItsTicks)
{
    Tfrm_EasyAppr *w = openWindow(Day);
    clickRow(w, 1); // S1
    clickRow(w, 4); // P1
    ASSERT_EQ(w->edt_tot->text(), "13,600");
    rows().exec(QStringLiteral("ALTER TABLE RT_PRES.CD_SUNAB RENAME TO CD_SUNAB_AWAY"));
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"결제내역을 읽지 못했습니다.|결제를 진행하지 않습니다."});
    EXPECT_TRUE(works().isEmpty()) << works().join('\n').toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isBusy());
    EXPECT_EQ(w->CountSelectedItems(), 2);
    EXPECT_TRUE(w->advclmngrd1->isChecked(Tfrm_EasyAppr::ColTick, 1));
    EXPECT_TRUE(w->advclmngrd1->isChecked(Tfrm_EasyAppr::ColTick, 4));
    EXPECT_EQ(w->grp1->title(), " 결제항목 : 2건");
    EXPECT_EQ(w->edt_tot->text(), "13,600");

    rows().exec(QStringLiteral("ALTER TABLE RT_PRES.CD_SUNAB_AWAY RENAME TO CD_SUNAB"));
    messages.clear();
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kApproved});
    ASSERT_EQ(works().size(), 1);
    EXPECT_TRUE(works().first().contains("\t" + P1 + "\t1100\t12500\t13600\t100\t"))
        << works().first().toStdString();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(EasyApprTest, ACardReadThatReturnsAfterTheCloseBeganChargesNothing)
{
    // The approval reads the card itself; the close begins while the module
    // holds the thread, as a terminate signal then does.
    control(QStringLiteral("CardReadDelay=400\r\n"));
    Tfrm_EasyAppr *w = openWindow(Day);
    clickRow(w, 4); // P1
    const LogCapture log;
    beginCloseIn(100);
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    EXPECT_EQ(paymentRecord(), QStringList{"Func_KiccCardRead\t9410-12**-****-1234"});
    EXPECT_TRUE(approvals("PRESERIAL").isEmpty());
    EXPECT_EQ(TReportRecord.ChartCardCnt, 0);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("the program closes: the card read is dropped, nothing is sent")))
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(w->edt_CardNum->text(), "");
    EXPECT_FALSE(w->isBusy());
}

TEST_F(EasyApprTest, AnInstalmentChosenBeforeTheApprovalsOwnReadIsSent)
{
    control(QStringLiteral("Result=decline\r\n"));
    // The read button's own read starts at "일시불".
    Tfrm_EasyAppr *w = openWindow(Day);
    w->cbb1->setCurrentIndex(2);
    QTest::mouseClick(w->btn_read2, Qt::LeftButton);
    EXPECT_EQ(w->cbb1->currentIndex(), 0);
    // Without a read the approval reads the card itself and keeps the choice.
    w = openWindow(Day);
    ASSERT_EQ(w->edt_CardNum->text(), "");
    clickRow(w, 4); // P1
    w->edt_etc->clear();
    QTest::keyClicks(w->edt_etc, QStringLiteral("50000"));
    w->cbb1->setCurrentIndex(2);
    QTest::mouseClick(w->btn_Card, Qt::LeftButton);
    const QStringList sent = works();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().split('\t').value(12), "03") << sent.first().toStdString();
    EXPECT_TRUE(messages.requests().isEmpty());
}
