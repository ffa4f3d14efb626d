// The card and cash-receipt panel under the offscreen platform beside the
// list: its states, the amounts, the keypad and the chooser of combined
// items (no payment module involved).
#include "CardCashFixture.h"

#include "core/Unit_Const.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/Unit_Main_List.h"
#include "payment/Unit_CardCash.h"
#include "support/AccessibleNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

class CardCashPanelTest : public CardCashFixture
{
protected:
    // The approve, cancel and read buttons as "shown/enabled" marks, and the
    // chooser button's.
    QString buttons()
    {
        Tfrm_CardCash *p = panel();
        const auto mark = [](const GlowButton *b) {
            return QString(b->isHidden() ? QLatin1Char('-')
                                         : (b->isEnabled() ? QLatin1Char('E') : QLatin1Char('d')));
        };
        return mark(p->btn_Card) + mark(p->btn_Cash) + QLatin1Char(' ') + mark(p->btn_CardCancel)
            + mark(p->btn_CashCancel) + QLatin1Char(' ') + mark(p->btn_read2) + mark(p->btn_read1)
            + QLatin1Char(' ') + mark(p->btn12);
    }
    void type(QLineEdit *box, const QString &text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Saves the panel's picture when TOLVANE_SHOT_DIR names a folder.
    void shoot(const char *name)
    {
        const QString folder = qEnvironmentVariable("TOLVANE_SHOT_DIR");
        if (!folder.isEmpty())
            panel()->grab().save(
                QDir(folder).filePath(QStringLiteral("cardcash-%1.png").arg(QLatin1String(name))));
    }
};

} // namespace

TEST_F(CardCashPanelTest, TheFreshPanelWaitsForASelection)
{
    open();
    Tfrm_CardCash *p = panel();
    EXPECT_EQ(p->frameGeometry(), QRect(712, 98, 312, 361));
    EXPECT_EQ(buttons(), "dd -- dd d");
    EXPECT_TRUE(p->grp6->isHidden());
    EXPECT_EQ(p->grp6->geometry().topLeft(), p->grp3->geometry().topLeft());
    EXPECT_EQ(p->btn_CardCancel->pos(), p->btn_Card->pos());
    EXPECT_EQ(p->cbb1->count(), 12);
    EXPECT_EQ(p->cbb1->itemText(11), "12개월");
    EXPECT_EQ(p->windowTitle(), "현금/카드 승인");
    EXPECT_TRUE(namedForScreenReaders(p));
    shoot("fresh");
}

TEST_F(CardCashPanelTest, EachPaymentStateGivesItsMode)
{
    // Rows for P2 (a cash receipt) and P3 (a card approval of kind 3); P1 is
    // unpaid.
    rows().approval(QStringLiteral("O'1"), QStringLiteral("20260315"), 2, P2,
                    {{"APPR_GUBUN", "2"}, {"nCHKNOGBN", "01099998888"}, {"AutoGuBun", ""}});
    rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), 3, P3,
                    {{"APPR_GUBUN", "3"}, {"TEMP_4", 1}});
    open();
    Tfrm_CardCash *p = panel();
    const struct
    {
        const QString *serial;
        const char *mode;
        const char *buttons;
        bool cardGroup;
        bool cashGroup;
        bool combined;
    } cases[] = {
        {&P1, "", "EE -- EE E", true, true, false},
        // Cancel mode of a card approval of kind "1" is below (end to end).
        {&P2, "현금승인", "-- dE dE d", false, true, false},
        // A card approval of kind 3: cancel mode with both buttons off. The
        // list loads the paid row in the view mode first, so the groups keep
        // what the cash receipt's cancel mode left.
        {&P3, "카드결제", "-- dd dd d", false, true, true},
        {&P1, "카드합산", "dd -- dd d", true, true, false},
        {&P1, "타사카드", "dd -- dd d", true, true, false},
        {&P1, "대리승인", "dd -- dd d", true, true, false},
        {&P1, "Y", "dd -- dd d", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        select(*c.serial);
        p->LoadPayment(QString::fromUtf8(c.mode));
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_EQ(p->grp1->isEnabled(), c.cardGroup);
        EXPECT_EQ(p->grp2->isEnabled(), c.cashGroup);
        EXPECT_EQ(!p->wlbl2->isHidden(), c.combined);
        EXPECT_EQ(CurrentApproval.PRESERIAL, *c.serial);
    }
    // The cash receipt's cancel mode shows the stored identity number.
    select(P2);
    p->LoadPayment(QStringLiteral("현금승인"));
    EXPECT_EQ(p->edt_CashNum->text(), "01099998888");
    EXPECT_TRUE(p->btn_CashCancel->hasFocus() || !p->isActiveWindow());
    shoot("cancel-cash");
    select(P1);
    p->LoadPayment(QStringLiteral("대리승인"));
    shoot("view");
}

TEST_F(CardCashPanelTest, ARowThatCountsAsPaidIsNeverOfferedForApproval)
{
    // Card approvals whose DaeRiSunab is blank or NULL: the list's payment
    // text is empty, yet they count as paid.
    const QVariant blanks[] = {QString(), QVariant()};
    const QString *serials[] = {&P1, &P3};
    for (int i = 0; i < 2; ++i)
        rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), i == 0 ? 1 : 3, *serials[i],
                        {{"APPR_GUBUN", "1"}, {"DaeRiSunab", blanks[i]}, {"ETC_CARD", 12500}});
    open();
    for (const QString *serial : serials) {
        SCOPED_TRACE(serial->toStdString());
        select(*serial);
        ASSERT_EQ(frm_Main_List->currentRow().PAYCHK, "");
        EXPECT_EQ(buttons(), "dd -- dd d");
    }
    // An unpaid prescription is offered as before.
    select(P2);
    EXPECT_EQ(buttons(), "EE -- EE E");
}

TEST_F(CardCashPanelTest, TheAmountsFollowTheSalesAndCreditBoxes)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    EXPECT_EQ(p->edt_etc->text(), "12,500");
    EXPECT_EQ(p->edt_tot->text(), "12,500");
    EXPECT_EQ(p->edt_otc->text(), "");
    shoot("approve");

    const struct
    {
        const char *sales;
        const char *credit;
        const char *total;
        const char *vat;
        const char *withoutVat;
    } cases[] = {
        {"1100", "", "13,600", "100", "13500"},
        // 1000 / 1.1 = 909.09; floor(909.99) = 909.
        {"1000", "", "13,500", "91", "13409"},
        {"1000", "2500", "11,000", "91", "13409"},
        {"", "", "12,500", "0", "12500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sales);
        p->edt_otc->setText(QString::fromLatin1(c.sales));
        p->edt_cre->setText(QString::fromLatin1(c.credit));
        EXPECT_EQ(p->edt_tot->text(), c.total);
        EXPECT_EQ(p->edt_vat->text(), c.vat);
        EXPECT_EQ(p->edt_amt->text(), c.withoutVat);
    }

    // Enter moves on from box to box; leaving a box writes its number, 0 as
    // nothing.
    type(p->edt_etc, QStringLiteral("20000"));
    QTest::keyClick(p->edt_etc, Qt::Key_Return);
    EXPECT_TRUE(p->edt_otc->hasFocus());
    EXPECT_EQ(p->edt_etc->text(), "20,000");
    EXPECT_EQ(p->edt_tot->text(), "20,000");
    QTest::keyClicks(p->edt_otc, QStringLiteral("0"));
    QTest::keyClick(p->edt_otc, Qt::Key_Return);
    EXPECT_TRUE(p->edt_cre->hasFocus());
    EXPECT_EQ(p->edt_otc->text(), "");
    QTest::keyClick(p->edt_cre, Qt::Key_Return);
    EXPECT_TRUE(p->edt_tot->hasFocus());
    // The total may be typed in directly.
    p->edt_tot->selectAll();
    QTest::keyClicks(p->edt_tot, QStringLiteral("15000"));
    p->edt_etc->setFocus();
    EXPECT_EQ(p->edt_tot->text(), "15,000");
}

TEST_F(CardCashPanelTest, TheKeypadTypesIntoTheSalesCreditAndIdentityBoxesOnly)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    const QPoint place = p->pos();
    QTest::mouseClick(p->btn11, Qt::LeftButton);
    EXPECT_TRUE(p->chk3->isChecked());
    EXPECT_EQ(p->width(), 512);
    EXPECT_EQ(p->pos(), place - QPoint(200, 0));
    shoot("keypad");

    // After the dispensing box: nothing.
    QTest::mouseClick(p->edt_etc, Qt::LeftButton);
    QTest::mouseClick(p->btn5, Qt::LeftButton);
    EXPECT_EQ(p->edt_etc->text(), "12,500");
    // After the sales box: digits appended, the comma gone, the total
    // recalculated at each.
    p->edt_otc->setText(QStringLiteral("1,000"));
    QTest::mouseClick(p->edt_otc, Qt::LeftButton);
    QTest::mouseClick(p->btn00, Qt::LeftButton);
    EXPECT_EQ(p->edt_otc->text(), "100000");
    EXPECT_EQ(p->edt_tot->text(), "112,500");
    QTest::mouseClick(p->btn5, Qt::LeftButton);
    EXPECT_EQ(p->edt_otc->text(), "1000005");
    QTest::mouseClick(p->btnclr, Qt::LeftButton);
    EXPECT_EQ(p->edt_otc->text(), "");
    EXPECT_EQ(p->edt_tot->text(), "12,500");
    QTest::mouseClick(p->edt_CashNum, Qt::LeftButton);
    for (GlowButton *key : {p->btn0, p->btn1, p->btn0})
        QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_EQ(p->edt_CashNum->text(), "010");

    QTest::mouseClick(p->btn11, Qt::LeftButton);
    EXPECT_EQ(p->width(), 312);
    EXPECT_EQ(p->pos(), place);
}

TEST_F(CardCashPanelTest, TheChooserTakesTheTickedItemsAsTheyStandAtTheTake)
{
    open();
    select(P1);
    Tfrm_CardCash *p = panel();
    ColumnGrid *grid = p->advclmngrd1;
    // P3, P2 and the sale, newest serial first ("S0001" after the digits).
    ASSERT_EQ(grid->gridRowCount(), 4);
    EXPECT_EQ(grid->cells(4, 1), S1);
    EXPECT_EQ(grid->cells(1, 1), "일반판매");
    EXPECT_EQ(grid->cells(2, 1), "1,100");
    EXPECT_EQ(grid->cells(4, 2), P3);
    EXPECT_EQ(grid->cells(0, 2), "김하나");
    EXPECT_EQ(grid->cells(1, 2), "900101-23*****");
    EXPECT_EQ(grid->cells(9, 3), "P");

    QTest::mouseClick(p->btn12, Qt::LeftButton);
    EXPECT_FALSE(p->grp6->isHidden());
    grid->setChecked(3, 2, true); // P3, 4,500
    grid->setChecked(3, 3, true); // P2, 3,000
    shoot("chooser");
    QTest::mouseClick(p->btn10, Qt::LeftButton);
    EXPECT_TRUE(p->grp6->isHidden());
    EXPECT_EQ(p->edt_etc->text(), "20,000");
    EXPECT_EQ(p->edt_tot->text(), "20,000");
    EXPECT_FALSE(p->wlbl2->isHidden());
    ASSERT_EQ(p->takenItems().size(), 2);
    EXPECT_EQ(p->takenItems().at(0).PRESERIAL, P3);
    EXPECT_EQ(p->takenItems().at(1).CUSCODE, "O'1");
    EXPECT_EQ(p->takenItems().at(1).DAY_SERIAL, "2");
    EXPECT_EQ(p->takenItems().at(1).Amount, "3000");
    shoot("combined");

    // A tick changed afterwards changes nothing taken.
    grid->setChecked(3, 1, true);
    EXPECT_EQ(p->takenItems().size(), 2);

    QTest::mouseClick(p->btn12, Qt::LeftButton);
    QTest::mouseClick(p->btn13, Qt::LeftButton);
    EXPECT_EQ(p->edt_etc->text(), "12,500");
    EXPECT_TRUE(p->wlbl2->isHidden());
    EXPECT_TRUE(p->takenItems().isEmpty());
    for (int row = 1; row < grid->gridRowCount(); ++row)
        EXPECT_FALSE(grid->isChecked(3, row));

    // Taking nothing ticked hides the mark again.
    QTest::mouseClick(p->btn12, Qt::LeftButton);
    QTest::mouseClick(p->btn10, Qt::LeftButton);
    EXPECT_TRUE(p->wlbl2->isHidden());
    EXPECT_EQ(p->edt_etc->text(), "12,500");
}
