// Approvals and cancellations of the card and cash-receipt panel end to end:
// the panel's buttons, the payment module's stand-in (which records each
// call and writes RT_PRES..CD_SUNAB), the row read back, the list, the day's
// counters and the receipt print through the action bar.
#include "CardCashFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "payment/CardCashStatements.h"
#include "payment/Unit_CardCash.h"
#include "support/HostWindowProcess.h"
#include "support/LogCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Drives the card and cash-receipt panel through its buttons and checks four things: what reaches
// the payment module, the approval rows in CD_SUNAB, the list's PAYCHK column and the day's
// counters. Each test opens the panel, selects a prescription by serial and presses buttons. The
// fixture's hooks let a test change the module's answers or act in the middle of a press:
// control() sets the answers, onReadPause runs at the read pause, and messages' present callback
// runs when a message shows. The expected amounts follow P1 12,500, P2 3,000, P3 4,500 and the
// sale 1,100. For example, P1 and P3 approved together count 17,000.
const QString kCardRead = QStringLiteral("Func_KiccCardRead\t9410-12**-****-1234");
// The message expected after every successful approval in these tests.
const QString kApproved = QStringLiteral("정상 승인되었습니다.");

// Adds to the shared fixture a module placed before each test and a helper that reads a
// prescription's payment state through the list.
class CardCashPaymentTest : public CardCashFixture
{
protected:
    void SetUp() override
    {
        CardCashFixture::SetUp();
        placeModule();
    }
    QString paychk(const QString &serial)
    {
        // Refreshing before the locate makes PAYCHK reflect the rows as stored now, not the list's
        // last load.
        frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
        frm_Main_List->ADOQM->locate(QStringLiteral("PRESERIAL"), serial);
        // An empty string is what the tests expect for a prescription that is unpaid or whose
        // payment was cancelled.
        return frm_Main_List->currentRow().PAYCHK;
    }
};

// Keeps only the module's charge and cancel lines and drops card reads such as kCardRead, so
// size() counts what was sent to be charged or cancelled.
QStringList works(const QStringList &record)
{
    QStringList out;
    for (const QString &line : record)
        if (line.startsWith(QLatin1String("Func_KiccCardWork"))
            || line.startsWith(QLatin1String("Func_KiccCashWork")))
            out << line;
    return out;
}

} // namespace

TEST_F(CardCashPaymentTest, ACardApprovalIsReadBackAndCounted)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    // The card read shows the number masked and nothing of the track.
    QTest::mouseClick(p->btn_read2, Qt::LeftButton);
    // The read shows the masked number as the module returned it.
    EXPECT_EQ(p->edt_CardNum->text(), "9410-12**-****-1234");
    // The track box shows nothing, yet the work line below still carries "(track)": the track
    // reaches the module without being displayed.
    EXPECT_EQ(p->edt_Card_Track_2->displayText(), "");
    // readPauses counts the pauses that follow a card read. One read gives one pause.
    EXPECT_EQ(readPauses, 1);

    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kApproved});
    // Fields after the name: 1 for approve, the result, customer C1, the date, the serial, then 0,
    // 12500, 12500, 0 as amounts, the masked card, the track and instalment 00. They end with an
    // empty approval number and time and 0 extra items.
    EXPECT_EQ(
        paymentRecord(),
        (QStringList{kCardRead,
                     "Func_KiccCardWork\t1\tapproved\tC1\t20260315\t20260315000001\t0\t12500\t12500\t0\t"
                     "9410-12**-****-1234\t(track)\t00\t105-12-34567\t\t\t0"}));
    // approvals() joins each row's requested columns with tabs. APPR_GUBUN 1 is the card approval,
    // pCHK_GUBUN is KIC, and ETC_CARD and pTRADEAMT both hold 12,500.
    EXPECT_EQ(approvals("APPR_GUBUN, DaeRiSunab, DAY_SERIAL, ETC_CARD, OTC_CARD, pTRADEAMT, pTAXAMT, pMONTH, "
                        "pTRACKDATA, pCHK_GUBUN, APPR_POSITION, TEMP_4"),
              QStringList{"1\t1\t1\t12500\t0\t12500\t0\t00\t9410-12**-****-1234\tKIC\t1\t0"});
    // The day's counters, the list's state and the panel read back.
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    // One card charge of 12,500 is counted, and the cash counter is untouched.
    EXPECT_EQ(TReportRecord.ChartCardAmt, 12500);
    EXPECT_EQ(TReportRecord.ChartCashCnt, 0);
    EXPECT_EQ(frm_Main_List->currentRow().PAYCHK, "카드결제");
    EXPECT_EQ(CurrentApproval.APPR_GUBUN, "1");
    EXPECT_EQ(CurrentApproval.pTRADEAMT, 12500);
    // The list's refresh has selected the row again: its cancel mode.
    EXPECT_TRUE(p->btn_Card->isHidden());
    EXPECT_TRUE(p->btn_CardCancel->isEnabled());
    EXPECT_FALSE(p->isBusy());

    // With the list hidden the approval ends in the view state.
    select(P3);
    // With the list hidden, no refresh reselects the row. The panel stays in its view state: the
    // approve button is shown but disabled, and the read button is disabled.
    frm_Main_List->hide();
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    EXPECT_FALSE(p->btn_Card->isHidden());
    EXPECT_FALSE(p->btn_Card->isEnabled());
    EXPECT_FALSE(p->btn_read2->isEnabled());
    EXPECT_EQ(CurrentApproval.PRESERIAL, P3);
    EXPECT_EQ(CurrentApproval.APPR_GUBUN, "1");
    EXPECT_EQ(TReportRecord.ChartCardCnt, 2);
    // Two charges now: 12,500 + 4,500 = 17,000.
    EXPECT_EQ(TReportRecord.ChartCardAmt, 17000);
    // The list is shown again before paychk refreshes and reads it.
    frm_Main_List->show();
    EXPECT_EQ(paychk(P3), "카드결제");
}

TEST_F(CardCashPaymentTest, ACombinedApprovalSendsAndRecordsExactlyTheItemsTaken)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    ColumnGrid *grid = p->advclmngrd1;
    // btn12 fills the chooser grid. Column 3 is its tick column and column 4 the serial, as the
    // later tests read them.
    QTest::mouseClick(p->btn12, Qt::LeftButton);
    grid->setChecked(3, 1, true); // the sale, 1,100
    grid->setChecked(3, 3, true); // P2, 3,000
    // btn10 takes the ticked items into the total: 12,500 + 1,100 + 3,000 = 16,600.
    QTest::mouseClick(p->btn10, Qt::LeftButton);
    EXPECT_EQ(p->edt_tot->text(), "16,600");
    // Ticked after the take: neither charged nor recorded.
    QTest::mouseClick(p->btn12, Qt::LeftButton);
    // Row 2 (P3) is ticked and P2 unticked after the take. The charge must still follow the take,
    // not the grid's current ticks.
    grid->setChecked(3, 2, true);
    grid->setChecked(3, 3, false);
    p->grp6->hide();

    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    // One module call covers the prescription and both parts.
    ASSERT_EQ(works(paymentRecord()).size(), 1);
    // After total 16,600 comes an item count of 2. Then each part follows: the sale S0001 with
    // 1,100 and kind S, and P2 for O'1 with 3,000 and kind P.
    EXPECT_TRUE(works(paymentRecord())
                    .first()
                    .endsWith("\t0\t16600\t16600\t0\t9410-12**-****-1234\t(track)\t00\t105-12-34567\t\t\t2\t"
                              "S0001\t\t20260315\t51\t1100\tS\t20260315000002\tO'1\t20260315\t2\t3000\tP"))
        << works(paymentRecord()).first().toStdString();
    // Three rows result. The main row carries the full 16,600 at position 1. The sale's 1,100 goes
    // to OTC_CARD and splits into 1,000 and 100, at position 3. P2's 3,000 goes to ETC_CARD, and
    // the part rows have DaeRiSunab 2.
    EXPECT_EQ(approvals("PRESERIAL, CUSCODE, DAY_SERIAL, DaeRiSunab, TEMP_4, ETC_CARD, OTC_CARD, pTRADEAMT, "
                        "pTAXAMT, APPR_POSITION"),
              (QStringList{"20260315000001\tC1\t1\t1\t1\t16600\t0\t16600\t0\t1",
                           "S0001\t\t51\t2\t1\t0\t1100\t1000\t100\t3",
                           "20260315000002\tO'1\t2\t2\t1\t3000\t0\t3000\t0\t1"}));
    // One approval: the part rows share its number and time.
    EXPECT_EQ(rows().rows("SELECT COUNT(DISTINCT pAPPROVAL_NUM || pAUDATE) FROM RT_PRES.CD_SUNAB"),
              QStringList{"1"});
    EXPECT_EQ(TReportRecord.ChartCardAmt, 16600);
    // P2 gets the combined mark, P3 stays unpaid because it was ticked after the take, and P1 gets
    // the plain card mark.
    EXPECT_EQ(paychk(P2), "카드합산");
    EXPECT_EQ(paychk(P3), "");
    EXPECT_EQ(paychk(P1), "카드결제");
}

TEST_F(CardCashPaymentTest, ACashReceiptKeepsAKeyedNumberAndPrintsTheReceipt)
{
    // The host window receives the receipt print. Its texts are checked after the approval.
    HostWindowProcess hostWindow;
    ASSERT_TRUE(hostWindow.start());
    open();
    FormOpen_Button();
    select(P2);
    Tfrm_CardCash *p = panel();
    QTest::mouseClick(p->edt_CashNum, Qt::LeftButton);
    QTest::keyClicks(p->edt_CashNum, QStringLiteral("010-1234-5678"));
    // With both boxes ticked, the work line and the stored nTRADER and nPINGBN show 1, 1.
    p->chk1->setChecked(true);
    p->chk2->setChecked(true);
    // Queues the print answer in advance, so the receipt print goes ahead without a dialog
    // stopping the press.
    dialogs.queue(printReceipt());
    // A module that marks a normal receipt with AutoGuBun "0": it counts as
    // paid, as everywhere else.
    control(QStringLiteral("AutoGuBun=0\r\n"));
    QTest::mouseClick(p->btn_Cash, Qt::LeftButton);
    control(QString());

    EXPECT_EQ(messages.texts(), QStringList{kApproved});
    EXPECT_EQ(works(paymentRecord()),
              QStringList{"Func_KiccCashWork\t1\tapproved\tO'1\t20260315\t20260315000002\t0\t3000\t3000\t0\t"
                          "*******5678\t\t1\t1\t105-12-34567\t\t\t0"});
    // APPR_GUBUN 2 is the cash receipt. The row keeps the number as keyed, while the module
    // received *******5678.
    EXPECT_EQ(approvals("APPR_GUBUN, ETC_CASH, nSUPAMT, nVATAMT, nCHKNOGBN, nTRADER, nPINGBN, AutoGuBun"),
              QStringList{"2\t3000\t3000\t0\t010-1234-5678\t1\t1\t0"});
    // The number keyed in is the customer's from now on.
    EXPECT_EQ(rows().rows("SELECT CASH_NUM FROM RT_BASE.CD_PERSON WHERE CUSCODE = 'O''1'"),
              QStringList{"010-1234-5678"});
    EXPECT_EQ(TReportRecord.ChartCashCnt, 1);
    EXPECT_EQ(TReportRecord.ChartCashAmt, 3000);
    // The first box is unticked once the approval is done.
    EXPECT_FALSE(p->chk1->isChecked());
    // The print reached the host window as "Chart3" followed by P2's serial.
    EXPECT_EQ(HostWindowProcess::texts(1), QStringList{"Chart3" + P2});
    EXPECT_EQ(paychk(P2), "현금승인");

    // A number read from a card is card data: sent masked by nobody, shown
    // masked here, recorded masked by the module and never kept.
    select(P3);
    // P3's customer C1 has no stored number, so the box starts empty.
    EXPECT_EQ(p->edt_CashNum->text(), "");
    QTest::mouseClick(p->btn_read1, Qt::LeftButton);
    EXPECT_EQ(p->edt_CashNum->text(), "9410-12**-****-1234");
    QTest::mouseClick(p->btn_Cash, Qt::LeftButton);
    // A number read from a card goes with its track, and the two flags are 0.
    EXPECT_TRUE(
        works(paymentRecord()).last().contains("\t9410-12**-****-1234\t(track)\t0\t0\t105-12-34567\t"));
    EXPECT_EQ(approvals("nCHKNOGBN, nPINGBN").last(), "9410-12**-****-1234\t0");
    // C1's CASH_NUM stays null, so a number read from a card is not stored for the customer.
    EXPECT_EQ(rows().rows("SELECT CASH_NUM FROM RT_BASE.CD_PERSON WHERE CUSCODE = 'C1'"),
              QStringList{"<null>"});
}

TEST_F(CardCashPaymentTest, ACancellationLeavesTheCancelledRowAndThePrescriptionPayableAgain)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    QTest::mouseClick(p->btn12, Qt::LeftButton);
    p->advclmngrd1->setChecked(3, 3, true); // P2
    // Approves P1 with P2 taken: 12,500 + 3,000 = 15,500.
    QTest::mouseClick(p->btn10, Qt::LeftButton);
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    ASSERT_EQ(paychk(P1), "카드결제");
    // Reselecting loads P1 as paid, which puts the panel in cancel mode.
    select(P1);
    ASSERT_TRUE(p->btn_CardCancel->isEnabled());
    EXPECT_FALSE(p->wlbl2->isHidden());
    // Cleared so that only the cancellation's message is compared.
    messages.clear();

    QTest::mouseClick(p->btn_CardCancel, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"정상취소 되었습니다."});
    // The approval number and time are read from the stored row, because the cancel line must send
    // back exactly these.
    const QString number = approvals("pAPPROVAL_NUM").first();
    const QString date = approvals("pAUDATE").first();
    // 0 marks a cancellation. The total is 15,500, and the line ends with the stored number and
    // time instead of an item count.
    EXPECT_EQ(works(paymentRecord()).last(),
              "Func_KiccCardWork\t0\tcancelled\tC1\t20260315\t20260315000001\t0\t15500\t15500\t0\t"
              "9410-12**-****-1234\t(track)\t00\t105-12-34567\t"
                  + number + "\t" + date);
    // The approval and its part row: cancelled, the amounts moved.
    EXPECT_EQ(approvals("APPR_GUBUN, ETC_CARD, ETC_PAPER, pCANCEL_NUM <> ''"),
              (QStringList{"5\t0\t15500\t1", "5\t0\t3000\t1"}));
    // The panel shows the view state; the list the prescription unpaid.
    EXPECT_TRUE(p->btn_CardCancel->isHidden());
    EXPECT_FALSE(p->btn_Card->isEnabled());
    EXPECT_EQ(CurrentApproval.APPR_GUBUN, "5");
    // The count stays at 1: the cancellation does not lower it.
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    EXPECT_EQ(paychk(P1), "");
    EXPECT_EQ(paychk(P2), "");
    // Payable again: approve mode, and offered beside another.
    select(P1);
    EXPECT_TRUE(p->btn_Card->isEnabled());
    select(P3);
    QStringList offered;
    for (int row = 1; row < p->advclmngrd1->gridRowCount(); ++row)
        offered << p->advclmngrd1->cells(4, row);
    // From P3 the chooser offers the sale, P2 and P1 in this order, so both cancelled
    // prescriptions are payable again.
    EXPECT_EQ(offered, (QStringList{S1, P2, P1}));
    // The chooser takes again after the operations.
    EXPECT_TRUE(p->btn10->isEnabled());
    EXPECT_TRUE(p->btn13->isEnabled());
}

TEST_F(CardCashPaymentTest, ACashCancellationSendsTheStoredIdentityNumber)
{
    // Seeds a stored cash approval for P2 before the panel opens. Its identity number is the one
    // the cancellation must send.
    rows().approval(QStringLiteral("O'1"), QStringLiteral("20260315"), 2, P2,
                    {{"APPR_GUBUN", "2"},
                     {"DaeRiSunab", "1"},
                     {"ETC_CASH", 3000},
                     {"nSUPAMT", 3000},
                     {"nCHKNOGBN", "01099998888"},
                     {"nTRADER", "0"},
                     {"nPINGBN", "1"},
                     {"nAPPROVAL_NUM", "123456789"},
                     {"nAUDATE", "20260315101010"},
                     {"AutoGuBun", ""}});
    open();
    select(P2);
    Tfrm_CardCash *p = panel();
    ASSERT_TRUE(p->btn_CashCancel->isEnabled());
    // Emptied: its message, nothing sent.
    p->edt_CashNum->clear();
    // An empty box stops the cancellation with a message, and no line is sent.
    QTest::mouseClick(p->btn_CashCancel, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"개인인식번호를 확인해주세요."});
    EXPECT_TRUE(works(paymentRecord()).isEmpty());
    // Changed by hand: the stored number goes all the same.
    QTest::keyClicks(p->edt_CashNum, QStringLiteral("0107777"));
    QTest::mouseClick(p->btn_CashCancel, Qt::LeftButton);
    EXPECT_EQ(works(paymentRecord()),
              QStringList{"Func_KiccCashWork\t0\tcancelled\tO'1\t20260315\t20260315000002\t0\t3000\t3000\t0\t"
                          "*******8888\t\t0\t1\t105-12-34567\t123456789\t20260315101010"});
    // APPR_GUBUN 6 marks the cancelled cash receipt, and its 3,000 moves to ETC_PAPER.
    EXPECT_EQ(approvals("APPR_GUBUN, ETC_CASH, ETC_PAPER"), QStringList{"6\t0\t3000"});
    EXPECT_EQ(paychk(P2), "");
}

TEST_F(CardCashPaymentTest, ADeclineChangesNothing)
{
    // Set before open, so the first call the module gets answers "declined".
    control(QStringLiteral("Result=decline\r\n"));
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    EXPECT_EQ(works(paymentRecord()).size(), 1);
    EXPECT_TRUE(works(paymentRecord()).first().startsWith("Func_KiccCardWork\t1\tdeclined\t"));
    EXPECT_TRUE(approvals("APPR_GUBUN").isEmpty());
    // A decline shows no message through the messages hook.
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(TReportRecord.ChartCardCnt, 0);
    // The panel keeps its boxes and can try again.
    EXPECT_EQ(p->edt_CardNum->text(), "9410-12**-****-1234");
    EXPECT_EQ(p->edt_tot->text(), "12,500");
    EXPECT_TRUE(p->btn_Card->isEnabled());
    EXPECT_TRUE(p->btn_read2->isEnabled());
    EXPECT_EQ(paychk(P1), "");
}

TEST_F(CardCashPaymentTest, OnePressChargesOnce)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    // Counts how often the read pause runs. More than one would mean a second press got through to
    // a card read.
    int nested = 0;
    // The user clicks again while the card is read and while the success
    // message shows: a call made then, and the clicks the window system
    // holds meanwhile, which land where the cancel button now is.
    onReadPause = [&] {
        EXPECT_TRUE(p->isBusy());
        EXPECT_FALSE(p->btn_Card->isEnabled());
        p->btn_ApprClick(p->btn_Card);
        QTest::mouseClick(p->btn_Card, Qt::LeftButton);
        heldClickAt(p, p->btn_Card);
        ++nested;
    };
    // The success message is another moment for repeat presses. A held click there would land on
    // the cancel button and the read button.
    messages.setOnPresent([&](const MessageRequest &) {
        p->btn_ApprClick(p->btn_Card);
        heldClickAt(p, p->btn_Card);
        heldClickAt(p, p->btn_read2);
    });
    // Press, release, and the second press of the double click with its release.
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    // A single click followed by a double click gives two more presses, with their releases.
    QTest::mouseDClick(p->btn_Card, Qt::LeftButton);
    QTest::mouseRelease(p->btn_Card, Qt::LeftButton);
    QCoreApplication::processEvents();
    // One pause means only one read ran, and the single work line means only one charge was sent.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(works(paymentRecord()).size(), 1) << paymentRecord().join('\n').toStdString();
    EXPECT_EQ(approvals("APPR_GUBUN"), QStringList{"1"});
    EXPECT_EQ(messages.texts(), QStringList{kApproved});
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    // Afterwards the panel takes clicks again.
    EXPECT_TRUE(p->btn_CardCancel->isEnabled());
    EXPECT_FALSE(p->isBusy());
}

TEST_F(CardCashPaymentTest, AnAutomaticReceiptIsCancelledFirstOrNothingIsCharged)
{
    // Seeds automatic receipts for P3 and the sale. In the sent lines below they show with the
    // stored numbers 555000111 and 555000222.
    addAutomaticReceipts();
    open();
    // An automatic receipt leaves the prescription payable.
    EXPECT_EQ(paychk(P3), "");
    select(P3);
    Tfrm_CardCash *p = panel();
    ASSERT_TRUE(p->btn_Cash->isEnabled());
    EXPECT_EQ(CurrentApproval.nCHK_GUBUN, "KCJ");
    QTest::mouseClick(p->btn12, Qt::LeftButton);
    p->advclmngrd1->setChecked(3, 1, true); // the sale
    QTest::mouseClick(p->btn10, Qt::LeftButton);
    p->edt_CashNum->setText(QStringLiteral("01012345678"));
    // The cash press first cancels both automatic receipts, then approves 4,500 + 1,100 = 5,600 in
    // one receipt.
    QTest::mouseClick(p->btn_Cash, Qt::LeftButton);
    const QStringList sent = works(paymentRecord());
    ASSERT_EQ(sent.size(), 3) << paymentRecord().join('\n').toStdString()
                              << messages.texts().join('\n').toStdString();
    EXPECT_EQ(sent.at(0),
              "Func_KiccCashWork\t0\tcancelled\tC1\t20260315\t20260315000003\t0\t4500\t4500\t0\t"
              "******1234\t\t0\t1\t105-12-34567\t555000111\t20260315090000");
    EXPECT_EQ(sent.at(1),
              "Func_KiccCashWork\t0\tcancelled\t\t20260315\tS0001\t1100\t0\t1000\t100\t"
              "******1234\t\t0\t1\t105-12-34567\t555000222\t20260315090000");
    EXPECT_TRUE(sent.at(2).startsWith(
        "Func_KiccCashWork\t1\tapproved\tC1\t20260315\t20260315000003\t0\t5600\t5600\t0\t"));
    // The two old rows become APPR_GUBUN 6 and keep AutoGuBun 1. The two new cash rows have an
    // empty AutoGuBun.
    EXPECT_EQ(approvals("PRESERIAL, APPR_GUBUN, AutoGuBun"),
              (QStringList{"20260315000003\t6\t1", "S0001\t6\t1", "20260315000003\t2\t", "S0001\t2\t"}));
    EXPECT_EQ(paychk(P3), "현금승인");

    // A receipt the module cannot cancel stops the payment with a message:
    // no second receipt beside it.
    rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), 1, P1, automaticReceipt());
    select(P1);
    control(QStringLiteral("Result=decline\r\n"));
    messages.clear();
    p->edt_CashNum->setText(QStringLiteral("01012345678"));
    QTest::mouseClick(p->btn_Cash, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{"자진발급된 현금영수증을 취소하지 못했습니다.|결제를 진행하지 않습니다."});
    EXPECT_TRUE(works(paymentRecord())
                    .last()
                    .startsWith("Func_KiccCashWork\t0\tdeclined\tC1\t20260315\t20260315000001\t"));
    // Four lines: the three earlier ones plus the declined cancellation. No approval went out
    // after it.
    EXPECT_EQ(works(paymentRecord()).size(), 4);
    EXPECT_EQ(TReportRecord.ChartCashCnt, 1);

    // A row that cannot be read stops it before anything is sent.
    rows().exec(QStringLiteral("ALTER TABLE RT_PRES.CD_SUNAB RENAME TO CD_SUNAB_AWAY"));
    messages.clear();
    QTest::mouseClick(p->btn_Cash, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"결제내역을 읽지 못했습니다.|결제를 진행하지 않습니다."});
    EXPECT_EQ(works(paymentRecord()).size(), 4);
    rows().exec(QStringLiteral("ALTER TABLE RT_PRES.CD_SUNAB_AWAY RENAME TO CD_SUNAB"));

    // The receipt cancelled but the approval refused: the user is told.
    control(QString());
    rows().exec(QStringLiteral("CREATE TRIGGER RT_PRES.refuse_new AFTER INSERT ON CD_SUNAB BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END"));
    messages.clear();
    QTest::mouseClick(p->btn_Cash, Qt::LeftButton);
    EXPECT_TRUE(works(paymentRecord()).at(4).startsWith("Func_KiccCashWork\t0\tcancelled\tC1\t20260315\t" + P1));
    EXPECT_TRUE(works(paymentRecord()).at(5).startsWith("Func_KiccCashWork\t1\tfailed\t"));
    EXPECT_EQ(messages.texts(), QStringList{"자진발급된 현금영수증은 취소되었으나 결제는 승인되지 않았습니다.|"
                                            "결제를 다시 진행해 주세요."});
}

TEST_F(CardCashPaymentTest, AStoppedApprovalTellsTheReceiptsItCancelledBefore)
{
    addAutomaticReceipts();
    open();
    select(P3);
    Tfrm_CardCash *p = panel();
    QTest::mouseClick(p->btn12, Qt::LeftButton);
    p->advclmngrd1->setChecked(3, 1, true); // the sale
    QTest::mouseClick(p->btn10, Qt::LeftButton);
    p->edt_CashNum->setText(QStringLiteral("01012345678"));
    // The sale's receipt cannot be cancelled; the prescription's was.
    rows().exec(QStringLiteral("CREATE TRIGGER RT_PRES.refuse_sale AFTER UPDATE ON CD_SUNAB "
                               "WHEN NEW.PRESERIAL = 'S0001' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QTest::mouseClick(p->btn_Cash, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{"자진발급된 현금영수증을 취소하지 못했습니다.|"
                          "자진발급된 현금영수증 1건은 취소되었습니다.|결제를 진행하지 않습니다."});
    const QStringList sent = works(paymentRecord());
    // Only the two cancellations were sent. Nothing was approved, and the cash count stays 0.
    ASSERT_EQ(sent.size(), 2) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent.at(0).startsWith("Func_KiccCashWork\t0\tcancelled\tC1\t20260315\t" + P3));
    EXPECT_TRUE(sent.at(1).startsWith("Func_KiccCashWork\t0\tfailed\t\t20260315\tS0001"));
    EXPECT_EQ(TReportRecord.ChartCashCnt, 0);
}

TEST_F(CardCashPaymentTest, AnItemPaidSinceThePanelWasFilledIsNotChargedAgain)
{
    const QVariantHash paid{{"APPR_GUBUN", "1"}, {"DaeRiSunab", "1"}, {"ETC_CARD", 3000}};
    // Each case writes a paid row for one item after the panel was filled. The customer's name is
    // expected in the message.
    const struct
    {
        const char *what;
        bool taken; // P2 taken with P1, else P1 alone
        QString paidCustomer;
        int paidSerial;
        const QString *paidItem;
        const char *name;
    } cases[] = {
        {"the panel's own prescription", false, QStringLiteral("C1"), 1, &P1, "김하나"},
        {"an item taken in the chooser", true, QStringLiteral("O'1"), 2, &P2, "오영수"},
    };
    open();
    Tfrm_CardCash *p = panel();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying CD_SUNAB makes each case start with every prescription unpaid.
        rows().exec(QStringLiteral("DELETE FROM RT_PRES.CD_SUNAB"));
        select(P1);
        ASSERT_TRUE(p->btn_Card->isEnabled());
        if (c.taken) {
            QTest::mouseClick(p->btn12, Qt::LeftButton);
            ASSERT_EQ(p->advclmngrd1->cells(4, 3), P2);
            p->advclmngrd1->setChecked(3, 3, true);
            QTest::mouseClick(p->btn10, Qt::LeftButton);
            // 12,500 + 3,000 = 15,500 with P2 taken.
            ASSERT_EQ(p->edt_tot->text(), "15,500");
        }
        // Paid at another counter PC meanwhile.
        rows().approval(c.paidCustomer, QStringLiteral("20260315"), c.paidSerial, *c.paidItem, paid);
        messages.clear();
        QTest::mouseClick(p->btn_Card, Qt::LeftButton);
        // The press names the customer of the item already paid, sends nothing, and reloads.
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("이미 결제된 항목이 있습니다.|%1|"
                                             "결제하지 않고 목록을 다시 불러옵니다.")
                                  .arg(QString::fromUtf8(c.name))});
        EXPECT_TRUE(works(paymentRecord()).isEmpty()) << paymentRecord().join('\n').toStdString();
        EXPECT_EQ(approvals("PRESERIAL"), QStringList{*c.paidItem});
        EXPECT_EQ(TReportRecord.ChartCardCnt, 0);
        // Read again: the paid prescription is offered no more.
        EXPECT_EQ(p->btn_Card->isEnabled(), c.taken);
        EXPECT_TRUE(p->wlbl2->isHidden());
        // The chooser no longer offers the paid item.
        for (int row = 1; row < p->advclmngrd1->gridRowCount(); ++row)
            EXPECT_NE(p->advclmngrd1->cells(4, row), *c.paidItem);
    }
}

// The arrow keys move the list's cursor without loading its row. With the
// list closed afterwards, nothing loads the panel again but the panel's own
// reload after a stop; it shows and charges the loaded prescription's amount.
TEST_F(CardCashPaymentTest, AfterArrowKeysAndAHiddenListTheReloadedPanelChargesTheLoadedPrescription)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    ColumnGrid *chooser = p->advclmngrd1;
    QTest::mouseClick(p->btn12, Qt::LeftButton);
    // P3 sits in chooser row 2. Taking it gives 12,500 + 4,500 = 17,000.
    ASSERT_EQ(chooser->cells(4, 2), P3);
    chooser->setChecked(3, 2, true);
    QTest::mouseClick(p->btn10, Qt::LeftButton);
    ASSERT_EQ(p->edt_tot->text(), "17,000");

    DataGrid *list = frm_Main_List->rldbgrd1;
    list->setFocus();
    // Presses whichever arrow leaves row 1, so the cursor moves off P1 without loading the new
    // row.
    QTest::keyClick(list, frm_Main_List->ADOQM->recNo() == 1 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(frm_Main_List->currentRow().PRESERIAL, P1);
    ASSERT_NE(frm_Main_List->currentRow().OwnAmount, 12500);
    frm_Main_List->close();
    ASSERT_FALSE(frm_Main_List->isVisible());

    // P3 paid at another counter PC meanwhile: the approval stops and the
    // panel reads P1 again.
    rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), 3, P3,
                    {{"APPR_GUBUN", "1"}, {"DaeRiSunab", "1"}, {"ETC_CARD", 4500}});
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    ASSERT_EQ(messages.texts(),
              QStringList{"이미 결제된 항목이 있습니다.|김하나|결제하지 않고 목록을 다시 불러옵니다."});
    EXPECT_EQ(CurrentApproval.PRESERIAL, P1);
    // The reload shows P1's 12,500, not the cursor row's amount or the earlier 17,000.
    EXPECT_EQ(p->FOwnAmount, 12500);
    EXPECT_EQ(p->edt_etc->text(), "12,500");
    EXPECT_EQ(p->edt_tot->text(), "12,500");

    // The second press charges P1 alone.
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    const QStringList sent = works(paymentRecord());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith("Func_KiccCardWork\t1\tapproved\tC1\t20260315\t" + P1
                                        + "\t0\t12500\t12500\t0\t"))
        << sent.first().toStdString();
    EXPECT_EQ(TReportRecord.ChartCardAmt, 12500);
}

TEST_F(CardCashPaymentTest, WhatIsChargedIsTakenAtThePress)
{
    // The card read processes events: a list refreshed meanwhile moves the
    // selection, or clears it when its statement fails.
    const struct
    {
        const char *what;
        const QString *serial;
        const char *customer;
        const char *amount;
        // Runs at the read pause, between the press and the module call.
        std::function<void()> meanwhile;
    } cases[] = {
        {"another row selected", &P1, "C1", "12500", [this] { select(P3); }},
        {"the selection cleared", &P2, "O'1", "3000", [] { TSelectedInfo = {}; }},
    };
    open();
    Tfrm_CardCash *p = panel();
    int count = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        select(*c.serial);
        onReadPause = c.meanwhile;
        QTest::mouseClick(p->btn_Card, Qt::LeftButton);
        onReadPause = nullptr;
        ++count;
        const QStringList sent = works(paymentRecord());
        ASSERT_EQ(sent.size(), count);
        EXPECT_TRUE(sent.last().startsWith(
            QStringLiteral("Func_KiccCardWork\t1\tapproved\t%1\t20260315\t%2\t0\t%3\t%3\t")
                .arg(QLatin1String(c.customer), *c.serial, QLatin1String(c.amount))))
            << sent.last().toStdString();
        EXPECT_EQ(approvals("PRESERIAL").last(), *c.serial);
        EXPECT_EQ(messages.texts().last(), kApproved);
    }
    // The two charges: 12,500 + 3,000 = 15,500.
    EXPECT_EQ(TReportRecord.ChartCardAmt, 15500);
}

TEST_F(CardCashPaymentTest, TheGuardsStopBeforeTheModule)
{
    open();
    Tfrm_CardCash *p = panel();
    const struct
    {
        const char *what;
        // A case can also set the read's returned text through CardRead.
        const char *read; // the card read's text; nullptr: the test card
        const char *total;
        int instalment;
        bool cash;
        const char *identity;
        const char *message;        // nullptr: silent
        const char *sentInstalment; // nullptr: nothing sent
    } cases[] = {
        {"no amount", nullptr, "0", 0, false, "", "합계금액을 확인 바랍니다.", nullptr},
        {"a fraction", nullptr, "1,000.5", 0, false, "", "합계금액을 확인 바랍니다.", nullptr},
        {"no identity number", nullptr, "12,500", 0, true, " ", "고객인식번호를 확인 바랍니다.", nullptr},
        {"a read without =", "12345678", "12,500", 0, false, "", nullptr, nullptr},
        {"instalments below 50,000", nullptr, "49,999", 2, false, "",
         "50,000원 미만은 할부 거래가 지원되지 않습니다.", nullptr},
        {"three months", nullptr, "50,000", 2, false, "", nullptr, "03"},
        {"twelve months", nullptr, "60,000", 11, false, "", nullptr, "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case declines. A case that reaches the module sends one line but stores no
        // approval, so P1 stays payable for the next case.
        control(c.read ? QStringLiteral("Result=decline\r\nCardRead=%1\r\n").arg(QLatin1String(c.read))
                       : QStringLiteral("Result=decline\r\n"));
        select(P1);
        // Only the lines sent by this case are compared.
        const int before = int(works(paymentRecord()).size());
        messages.clear();
        // Cash cases type the identity number. Card cases read the card first, because that read
        // resets the instalment box to index 0 before it is set below.
        if (c.cash)
            p->edt_CashNum->setText(QString::fromUtf8(c.identity));
        else
            QTest::mouseClick(p->btn_read2, Qt::LeftButton);
        // Set after the read so the read cannot undo them.
        p->edt_tot->setText(QString::fromUtf8(c.total));
        p->cbb1->setCurrentIndex(c.instalment);
        QTest::mouseClick(c.cash ? p->btn_Cash : p->btn_Card, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        const QStringList sent = works(paymentRecord()).mid(before);
        if (!c.sentInstalment) {
            EXPECT_TRUE(sent.isEmpty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        // Field 12 is the instalment. Index 2 sends "03" and index 11 sends "12"; below 50,000,
        // index 2 is refused before sending.
        EXPECT_EQ(sent.first().split('\t').value(12), QString::fromLatin1(c.sentInstalment));
    }
    // A read without "=" leaves both boxes empty.
    control(QStringLiteral("CardRead=12345678\r\n"));
    // This read goes through the read button alone, outside the loop's decline setup.
    QTest::mouseClick(p->btn_read2, Qt::LeftButton);
    EXPECT_EQ(p->edt_CardNum->text(), "");
}

TEST_F(CardCashPaymentTest, AnApprovalThatCannotBeReadBackIsShownNotOfferedAgain)
{
    // The module answers true but its row does not stay.
    rows().exec(QStringLiteral("CREATE TRIGGER RT_PRES.lose_it AFTER INSERT ON CD_SUNAB BEGIN "
                               "DELETE FROM CD_SUNAB WHERE rowid = NEW.rowid; END"));
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    // The approval message shows, followed by the message that the result could not be read.
    EXPECT_EQ(
        messages.texts(),
        (QStringList{kApproved, "결제모듈의 처리 결과를 읽지 못했습니다.|승인내역에서 확인해 주세요."}));
    // Nothing on the panel offers to charge it again.
    EXPECT_FALSE(p->btn_Card->isEnabled());
    EXPECT_FALSE(p->btn_Cash->isEnabled());
    EXPECT_FALSE(p->isBusy());
}

TEST_F(CardCashPaymentTest, NothingIsSentOnceTheCloseHasBegun)
{
    // The card read takes its time; the close begins while the module holds
    // the thread (a terminate signal then) or during the pause after the read.
    open();
    Tfrm_CardCash *p = panel();
    select(P3);
    // Approves P3 first, so each cancellation case has a row to cancel while P1 stays payable for
    // the approval cases.
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    select(P3);
    ASSERT_TRUE(p->btn_CardCancel->isEnabled());
    ASSERT_EQ(works(paymentRecord()).size(), 1);
    messages.clear();
    // Every read now takes at least 400 ms, which the elapsed check below relies on.
    control(QStringLiteral("CardReadDelay=400\r\n"));
    enum When { DuringTheRead, DuringThePause };
    const struct
    {
        const char *what;
        const QString *serial;
        // Pointer to the panel's member button, chosen per case and resolved against p below.
        GlowButton *Tfrm_CardCash::*button;
        When when;
        const char *logged;
    } cases[] = {
        {"an approval", &P1, &Tfrm_CardCash::btn_Card, DuringTheRead,
         "the card read is dropped, nothing is sent"},
        {"an approval", &P1, &Tfrm_CardCash::btn_Card, DuringThePause, "the card approval is not sent"},
        {"a cancellation", &P3, &Tfrm_CardCash::btn_CardCancel, DuringTheRead,
         "the card read is dropped, nothing is sent"},
        {"a cancellation", &P3, &Tfrm_CardCash::btn_CardCancel, DuringThePause,
         "the card cancellation is not sent"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what)
                     + (c.when == DuringTheRead ? " during the read" : " during the pause"));
        select(*c.serial);
        GlowButton *button = p->*c.button;
        ASSERT_TRUE(button->isEnabled());
        // The count of read lines before the press, so each case can check that exactly one more
        // read was made.
        const qsizetype reads = paymentRecord().count(kCardRead);
        const int pauses = readPauses;
        const LogCapture log;
        QElapsedTimer took;
        took.start();
        // The close begins 100 ms into the 400 ms read in one setting, and at the read's pause in
        // the other.
        if (c.when == DuringTheRead)
            beginCloseIn(100);
        else
            onReadPause = [this] { beginCloseNext(); };
        QTest::mouseClick(button, Qt::LeftButton);
        onReadPause = nullptr;
        // The card was read, and nothing went to the module after it.
        EXPECT_GE(took.elapsed(), 400);
        EXPECT_EQ(paymentRecord().count(kCardRead), reads + 1);
        // Still only the earlier P3 approval: no approval or cancellation was sent after the read.
        EXPECT_EQ(works(paymentRecord()).size(), 1) << paymentRecord().join('\n').toStdString();
        EXPECT_EQ(approvals("PRESERIAL, APPR_GUBUN"), QStringList{P3 + "\t1"});
        EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
        EXPECT_TRUE(messages.requests().isEmpty());
        // The log names what was dropped, because no message can show while closing.
        EXPECT_TRUE(log.contains(QStringLiteral("the program closes: ") + QLatin1String(c.logged)))
            << log.lines().join('\n').toStdString();
        // A read dropped shows nothing and needs no pause.
        if (c.when == DuringTheRead) {
            // A dropped read leaves the number box empty and runs no pause.
            EXPECT_EQ(p->edt_CardNum->text(), "");
            EXPECT_EQ(readPauses, pauses);
        }
        EXPECT_FALSE(p->isBusy());
        // Ends the close so the next case starts with the program running.
        endClose();
    }
}

TEST_F(CardCashPaymentTest, AnApprovalUnderWayWhenTheCloseBeginsIsCountedAndLogged)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    // The close begins as the module's approval comes back.
    const std::function<void()> store = StoreDayCountersNow;
    // The close begins while the day's counters are stored for the approval that has just come
    // back.
    StoreDayCountersNow = [this] { beginCloseNext(); };
    const LogCapture log;
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    StoreDayCountersNow = store;
    EXPECT_EQ(approvals("PRESERIAL, APPR_GUBUN"), QStringList{P1 + "\t1"});
    // The approval still counts: one charge of 12,500.
    EXPECT_EQ(TReportRecord.ChartCardCnt, 1);
    EXPECT_EQ(TReportRecord.ChartCardAmt, 12500);
    // No message can show: the log tells.
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("card approval of ") + P1 + QStringLiteral(" approved")))
        << log.lines().join('\n').toStdString();
}

TEST_F(CardCashPaymentTest, AnInstalmentChosenBeforeTheApprovalsOwnReadIsSent)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    control(QStringLiteral("Result=decline\r\n"));
    // The read button's own read starts at "일시불".
    p->cbb1->setCurrentIndex(2);
    QTest::mouseClick(p->btn_read2, Qt::LeftButton);
    EXPECT_EQ(p->cbb1->currentIndex(), 0);
    // Without a read the approval reads the card itself and keeps the choice.
    select(P1);
    // The reselect has cleared the read, so the approval press makes its own read.
    ASSERT_EQ(p->edt_CardNum->text(), "");
    p->edt_tot->setText(QStringLiteral("50,000"));
    p->cbb1->setCurrentIndex(2);
    QTest::mouseClick(p->btn_Card, Qt::LeftButton);
    // Index 2, shown as three months, survives the approval's own read.
    EXPECT_EQ(p->cbb1->currentText(), "3개월");
    const QStringList sent = works(paymentRecord());
    ASSERT_EQ(sent.size(), 1);
    // With total 50,000 the instalment is allowed and field 12 carries "03". The decline shows no
    // message.
    EXPECT_EQ(sent.first().split('\t').value(12), "03") << sent.first().toStdString();
    EXPECT_TRUE(messages.requests().isEmpty());
}
