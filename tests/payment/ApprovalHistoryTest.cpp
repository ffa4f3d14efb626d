// The approval history and its cancellation dialog end to end through the
// payment module's stand-in: what is listed and summed, the filters, the
// remembered row, and a cancellation from the history.
#include "CardCashFixture.h"

#include "core/db/AdoQuery.h"
#include "core/ui/UserWait.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/Unit_Main_List.h"
#include "payment/Unit_ApprCancel.h"
#include "payment/Unit_Approval.h"
#include "payment/Unit_CardCash.h"
#include "support/LogCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

class ApprovalHistoryTest : public CardCashFixture
{
protected:
    void SetUp() override
    {
        CardCashFixture::SetUp();
        placeModule();
    }
    void TearDown() override
    {
        delete frm_Approval.data();
        CardCashFixture::TearDown();
    }
    // A combined card approval of P1 with P2 taken (15,500: a main row and a
    // part row), then a card approval of P3 (4,500).
    void approveDay()
    {
        open();
        select(P1);
        Tfrm_CardCash *p = panel();
        QTest::mouseClick(p->btn12, Qt::LeftButton);
        p->advclmngrd1->setChecked(3, 3, true); // P2
        QTest::mouseClick(p->btn10, Qt::LeftButton);
        QTest::mouseClick(p->btn_Card, Qt::LeftButton);
        select(P3);
        QTest::mouseClick(p->btn_Card, Qt::LeftButton);
        messages.clear();
    }
    Tfrm_Approval *history()
    {
        FormOpen_Approval();
        frm_Approval->dtp1->setDate(Day);
        frm_Approval->dtp2->setDate(Day);
        return frm_Approval.data();
    }
    static QStringList listed(AdoQuery *query, const QString &fields)
    {
        QStringList out;
        for (int row = 0; row < query->recordCount(); ++row) {
            QStringList cells;
            for (const QString &f : fields.split(QLatin1Char(',')))
                cells << query->value(row, query->columnIndex(f.trimmed())).toString();
            out << cells.join(QLatin1Char('\t'));
        }
        return out;
    }
    void clickRow(DataGrid *grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

TEST_F(ApprovalHistoryTest, TheSumIsThatOfTheListedRowsAndTheFiltersNarrowBoth)
{
    approveDay();
    Tfrm_Approval *h = history();
    // After the approval the shown history refreshes itself.
    select(P2);
    h->btn2Click();
    EXPECT_EQ(listed(h->sqlAppr_Num, "PRESERIAL, INDATE, APPROVAL_MONEY, GUBUN, ISGUBUN"),
              (QStringList{P3 + "\t2026/03/15\t4500\t카드결제\t처방조제", P1 + "\t2026/03/15\t15500\t카드결제\t처방조제"}));
    // The combined payment's part row is not listed and not summed.
    EXPECT_EQ(h->grp1->title(), " 카드/현금 승인 내역 (2건)  승인금액 : 20,000 원");
    EXPECT_EQ(h->sqlCancel_Num->recordCount(), 0);

    h->cbb1->setCurrentIndex(1); // cash receipts only
    h->RefreshApprovals(QString(), QString());
    EXPECT_EQ(h->sqlAppr_Num->recordCount(), 0);
    EXPECT_EQ(h->grp1->title(), " 카드/현금 승인 내역 ");
    h->cbb1->setCurrentIndex(0);

    // A customer with a quote in the code reaches the statements bound.
    rows().approval(QStringLiteral("O'1"), QStringLiteral("20260315"), 9, QStringLiteral("20260315000009"),
                    {{"APPR_GUBUN", "2"}, {"DaeRiSunab", "1"}, {"ETC_CASH", 700}, {"nAPPROVAL_NUM", "N1"},
                     {"nAUDATE", "20260315101010"}, {"nCHK_GUBUN", "KIC"}, {"APPR_POSITION", "1"}});
    h->chk1->setChecked(true);
    h->RefreshApprovals(QString(), QStringLiteral("O'1"));
    EXPECT_EQ(listed(h->sqlAppr_Num, "PRESERIAL, APPROVAL_MONEY, GUBUN"),
              QStringList{"20260315000009\t700\t현금영수증"});
    // The chosen customer is kept while the box stays ticked.
    h->btn2Click();
    EXPECT_EQ(h->sqlAppr_Num->recordCount(), 1);
    QTest::mouseClick(h->chk1, Qt::LeftButton);
    EXPECT_EQ(h->sqlAppr_Num->recordCount(), 3);

    // Sorting: ascending, descending; a search returns to the newest first.
    const int money = h->rldbgrd1->columnByName(QStringLiteral("APPROVAL_MONEY"));
    h->rldbgrd1ColumnTitleClick(h->rldbgrd1, money);
    EXPECT_EQ(listed(h->sqlAppr_Num, "APPROVAL_MONEY"), (QStringList{"700", "4500", "15500"}));
    h->rldbgrd1ColumnTitleClick(h->rldbgrd1, money);
    EXPECT_EQ(listed(h->sqlAppr_Num, "APPROVAL_MONEY"), (QStringList{"15500", "4500", "700"}));
    h->btn2Click();
    EXPECT_EQ(h->rldbgrd1->sortMark(money), DataGrid::SortMark::None);
    EXPECT_EQ(listed(h->sqlAppr_Num, "PRESERIAL").first(), "20260315000009");
}

TEST_F(ApprovalHistoryTest, ACancellationFromTheHistoryCancelsTheClickedRowOnce)
{
    approveDay();
    Tfrm_Approval *h = history();
    h->btn2Click();
    // Nothing clicked yet: nothing to cancel.
    QTest::mouseClick(h->btn1, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"승인정보를 불러오지 못했습니다."});
    messages.clear();

    clickRow(h->rldbgrd1, 1); // P1, the combined payment
    ASSERT_EQ(h->FPreSerial, P1);
    EXPECT_EQ(h->FInDate, "20260315");
    // A refresh forgets the row: the list may no longer show it.
    h->btn2Click();
    EXPECT_TRUE(h->FPreSerial.isEmpty());
    QTest::mouseClick(h->btn1, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"승인정보를 불러오지 못했습니다."});
    messages.clear();
    clickRow(h->rldbgrd1, 1);
    ASSERT_TRUE(h->btn1->isEnabled());

    dialogs.queue([](QDialog *dialog) {
        auto *d = qobject_cast<Tfrm_ApprCancel *>(dialog);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "결제취소");
        EXPECT_EQ(d->edt_Total->text(), "15,500");
        EXPECT_EQ(d->edt_name->text(), "김하나");
        EXPECT_TRUE(d->edt_name->font().bold());
        EXPECT_EQ(d->edt_name->font().pixelSize(), 19);
        EXPECT_EQ(d->edt_date->text().size(), 10);
        EXPECT_TRUE(d->edt_CardNum->text().isEmpty());
        EXPECT_TRUE(d->btn_cash->isHidden());
        // Two presses: one read, one cancellation (the dialog closes on it).
        QTest::mouseClick(d->btn_Card, Qt::LeftButton);
        QTest::mouseClick(d->btn_Card, Qt::LeftButton);
    });
    QTest::mouseClick(h->btn1, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown(), QStringList{"frm_ApprCancel"});
    EXPECT_EQ(messages.texts(), QStringList{"정상 취소 되었습니다."});
    QStringList cancels;
    for (const QString &line : paymentRecord())
        if (line.startsWith(QLatin1String("Func_KiccCardWork\t0")))
            cancels << line;
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_TRUE(cancels.first().contains("\tC1\t20260315\t" + P1 + "\t0\t15500\t15500\t0\t9410-12**-****-1234\t"));
    // The history refreshed: the approval gone, the cancellation of the
    // combined payment (the main row and its part) below.
    EXPECT_EQ(listed(h->sqlAppr_Num, "PRESERIAL"), QStringList{P3});
    EXPECT_EQ(listed(h->sqlCancel_Num, "PRESERIAL, APPROVAL_MONEY, GUBUN"),
              (QStringList{P2 + "\t3000\t카드결제", P1 + "\t15500\t카드결제"}));

    // Payable again: an approval in the card panel refreshes the shown history.
    messages.clear();
    select(P1);
    QTest::mouseClick(panel()->btn_Card, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{"정상 승인되었습니다."});
    EXPECT_EQ(listed(h->sqlAppr_Num, "PRESERIAL, APPROVAL_MONEY"), (QStringList{P3 + "\t4500", P1 + "\t12500"}));
}

TEST_F(ApprovalHistoryTest, TheDialogOffersACancelOnlyForACardApprovalOrACashReceipt)
{
    struct Case
    {
        const char *kind;
        bool card, cash;
    };
    const QList<Case> cases{{"1", true, false}, {"2", false, true}, {"5", false, false}, {"", false, false}};
    int serial = 20;
    for (const Case &c : cases) {
        const QString preserial = QStringLiteral("202603150000%1").arg(serial++);
        if (*c.kind)
            rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), serial, preserial,
                            {{"APPR_GUBUN", c.kind}, {"DaeRiSunab", "1"}, {"pTRADEAMT", 10000}, {"pTAXAMT", 1000},
                             {"pAUDATE", "20260315093000"}, {"nCHKNOGBN", "01012345678"},
                             {"nAUDATE", "20260315093000"}});
        Tfrm_ApprCancel d;
        d.FPreSerial = preserial;
        d.FInDate = QStringLiteral("20260315");
        d.FCusCode = QStringLiteral("C1");
        d.LoadApproval();
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(d.btn_Card->isEnabled() && !d.btn_Card->isHidden(), c.card);
        EXPECT_EQ(d.btn_cash->isEnabled() && !d.btn_cash->isHidden(), c.cash);
        if (c.card) {
            EXPECT_EQ(d.edt_Total->text(), "11,000");
        }
        if (c.cash) {
            EXPECT_EQ(d.edt_CardNum->text(), "01012345678");
        }
        if (!*c.kind) {
            EXPECT_EQ(d.edt_date->text(), "//");
        }
        // A kind that cannot be cancelled sends nothing, whatever is pressed.
        if (!c.card && !c.cash) {
            d.btn_CardClick(d.btn_Card);
            d.btn_CardClick(d.btn_cash);
        }
    }
    for (const QString &line : paymentRecord())
        EXPECT_FALSE(line.startsWith(QLatin1String("Func_KiccCardWork")) || line.startsWith(QLatin1String("Func_KiccCashWork"))) << line.toStdString();
}

TEST_F(ApprovalHistoryTest, PressesWhileTheDialogWorksSendNothingAndARefusalCanBeTriedAgain)
{
    // Presses that come while the read and the module call run are not a
    // second try; a refused cancellation leaves the dialog open for one.
    control(QStringLiteral("Result=decline\r\n"));
    const QString preserial = QStringLiteral("20260315000030");
    rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), 30, preserial,
                    {{"APPR_GUBUN", "1"}, {"DaeRiSunab", "1"}, {"pTRADEAMT", 10000}, {"pTAXAMT", 1000},
                     {"pAUDATE", "20260315093000"}, {"pAPPROVAL_NUM", "A1"}});
    Tfrm_ApprCancel d;
    d.FPreSerial = preserial;
    d.FInDate = QStringLiteral("20260315");
    d.FCusCode = QStringLiteral("C1");
    d.LoadApproval();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const auto works = [this] {
        QStringList calls;
        for (const QString &line : paymentRecord())
            calls << line.section(QLatin1Char('\t'), 0, 0);
        return calls;
    };

    // The cancel reads the card first, then calls the module once.
    heldClickAt(&d, d.btn_Card);
    heldClickAt(&d, d.btn3);
    QTest::mouseClick(d.btn_Card, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(works(), (QStringList{"Func_KiccCardRead", "Func_KiccCardWork"}));
    // A read alone.
    heldClickAt(&d, d.btn3);
    heldClickAt(&d, d.btn_Card);
    QTest::mouseClick(d.btn3, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(works(), (QStringList{"Func_KiccCardRead", "Func_KiccCardWork", "Func_KiccCardRead"}));
    // The dialog takes presses again: a second try is sent.
    EXPECT_TRUE(d.btn_Card->isEnabled());
    QTest::mouseClick(d.btn_Card, Qt::LeftButton);
    EXPECT_EQ(works().count(QStringLiteral("Func_KiccCardWork")), 2);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The cancel button stands out beside the search: bold, on light red, also
// once the common look is applied at the first show.
TEST_F(ApprovalHistoryTest, TheCancelButtonIsBoldOnLightRed)
{
    Tfrm_Approval *h = history();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h));
    EXPECT_TRUE(h->btn1->font().bold());
    const QColor face = h->btn1->colors(GlowButton::State::Normal).from;
    EXPECT_GT(face.red(), 200);
    EXPECT_GT(face.red() - face.green(), 30);
    EXPECT_GT(face.red() - face.blue(), 30);
    const QImage drawn = h->btn1->grab().toImage();
    const QColor shown = drawn.pixelColor(4, drawn.height() / 4);
    EXPECT_GT(shown.red() - shown.green(), 30) << shown.name().toStdString();
    EXPECT_NE(h->btn2->colors(GlowButton::State::Normal).from, face);
}

TEST_F(ApprovalHistoryTest, ACardReadThatReturnsAfterTheCloseBeganCancelsNothing)
{
    // The cancellation reads the card itself; the close begins while the
    // module holds the thread, as a terminate signal then does.
    control(QStringLiteral("CardReadDelay=400\r\n"));
    const QString preserial = QStringLiteral("20260315000030");
    rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), 30, preserial,
                    {{"APPR_GUBUN", "1"},
                     {"DaeRiSunab", "1"},
                     {"ETC_CARD", 11000},
                     {"pTRADEAMT", 10000},
                     {"pTAXAMT", 1000},
                     {"pAUDATE", "20260315093000"},
                     {"pAPPROVAL_NUM", "A1"}});
    Tfrm_ApprCancel d;
    d.FPreSerial = preserial;
    d.FInDate = QStringLiteral("20260315");
    d.FCusCode = QStringLiteral("C1");
    d.LoadApproval();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const LogCapture log;
    beginCloseIn(100);
    QTest::mouseClick(d.btn_Card, Qt::LeftButton);
    EXPECT_EQ(paymentRecord(), QStringList{"Func_KiccCardRead\t9410-12**-****-1234"});
    EXPECT_EQ(rows().rows(QStringLiteral("SELECT APPR_GUBUN, ETC_CARD FROM RT_PRES.CD_SUNAB")),
              QStringList{"1\t11000"});
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("the program closes: the card read is dropped, nothing is sent")))
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(d.edt_CardNum->text(), "");
}

TEST_F(ApprovalHistoryTest, ThePollWaitsWhileTheHistoryPaints)
{
    // A poll of the list that comes due while the history paints (its first
    // show, the start of a refresh) runs after it, not in the middle.
    QObject list;
    int polls = 0;
    const auto pollComesDue = [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { UserWait::runWhenIdle(&list, [&] { ++polls; }); }, Qt::QueuedConnection);
    };
    pollComesDue();
    Tfrm_Approval *h = history();
    EXPECT_EQ(polls, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(polls, 1);
    pollComesDue();
    h->RefreshApprovals(QString(), QString());
    EXPECT_EQ(polls, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(polls, 2);
}
