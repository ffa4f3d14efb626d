// The action bar under the offscreen platform beside the prescription list,
// on a small fixture of host rows: its layouts, the dispensing states in the
// monitor table, the receipt and envelope requests the host window's
// stand-in records, the print choice and its bag price, the guidance sheet
// through the payment module's stand-in and the image button.
#include "PanelDriveTest.h"
#include "PeriodBar.h"

#include "core/Unit_Const.h"
#include "core/VxBaseINI.h"
#include "core/host/MonitorTable.h"
#include "core/platform/IniFile.h"
#include "core/platform/Tag.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_Receipt.h"
#include "support/FakeClock.h"
#include "support/HostWindowProcess.h"
#include "support/PrescriptionRows.h"
#include "support/ScriptedDialogPresenter.h"
#include "support/ScriptedMessagePresenter.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QDate kDay(2026, 3, 15);
const QString kFirst = QStringLiteral("20260315000001");
const QString kSettings = QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini");

class ActionBarTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        TSelectedInfo = {};
        TFormSetting = {};
        rows().customers();
        add("20260315000001", "C1", "20260315", "1", "3"); // entered by the scanner
        add("20260315000002", "O'1", "20260315", "3", "1");
        add("20260314000003", "C1", "20260314", "3", "1");
        add("20260315000004", "C1", "20260315", "0", "1");
        rows().exec(QStringLiteral("INSERT INTO RT_BASE.APT_BASE (BAG_PRICE) VALUES (' 100')"));
        VxBaseINI = std::make_unique<TVxBaseINI>(nullptr);
        VxBaseINI->BAG_PRICE = QStringLiteral("100");
    }
    void TearDown() override
    {
        delete frm_Receipt.data();
        delete frm_Button.data();
        delete frm_Main_List.data();
        MainListLinks = {};
        ActionBarLinks = {};
        VxBaseINI.reset();
        TSelectedInfo = {};
        TFormSetting = {};
        MonitorTable::setLastStateTime(QString(), QString());
        PanelDriveTest::TearDown();
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void add(const char *serial, const char *cuscode, const char *date, const char *cflag, const char *elechk)
    {
        PrescriptionRows::Prescription p;
        p.serial = QString::fromLatin1(serial);
        p.cuscode = QString::fromUtf8(cuscode);
        p.date = QString::fromLatin1(date);
        p.cflag = cflag;
        p.elechk = elechk;
        rows().prescription(p);
    }

    // The list and the action bar as the layout of the screen mode opens
    // them, the bar linked to the list.
    void open(int screenMode = 1)
    {
        TFormSetting.ScreenMode = screenMode;
        drive.writeFile(kSettings, QStringLiteral("[FormSetting]\r\nScreenMode=%1\r\n").arg(screenMode).toLatin1());
        MainListLinks.ActionBarWindow = [] { return static_cast<QWidget *>(frm_Button.data()); };
        FormOpen_Main_List();
        FormOpen_Button();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Button));
        bar.dtp1->setDate(kDay.addDays(-1));
    }
    void select(const QString &serial)
    {
        TSelectedInfo.PRESERIAL = serial;
        frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
        ASSERT_EQ(TSelectedInfo.PRESERIAL, serial);
    }

    // Every monitor row as "N:CFLAG@STATE_TIME", N the serial's last digit,
    // in the order of N.
    QStringList monitor()
    {
        QStringList list;
        QSqlQuery q(database());
        q.exec(QStringLiteral("SELECT PRESERIAL, CFLAG, STATE_TIME FROM RT_PRES.CD_MONITOR"));
        while (q.next())
            list << q.value(0).toString().right(1) + QLatin1Char(':') + q.value(1).toString() + QLatin1Char('@')
                        + q.value(2).toString();
        list.sort();
        return list;
    }
    QString storedBagPrice()
    {
        QSqlQuery q(database());
        q.exec(QStringLiteral("SELECT BAG_PRICE FROM RT_BASE.APT_BASE"));
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QString bagPriceUse()
    {
        return IniFile(drive.path(kSettings)).readString(QStringLiteral("FormSetting"), QStringLiteral("BAG_PRICE_USE"),
                                                      QStringLiteral("<none>"));
    }

    // The payment module's record without the times.
    QStringList paymentRecord()
    {
        QStringList lines;
        const QString text = QString::fromUtf8(drive.readFile(QStringLiteral("standins/payment.log")));
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.section(QLatin1Char('\t'), 1);
        return lines;
    }

    // A print choice: "봉투값" ticked or not, a price typed in, a button.
    ScriptedDialogPresenter::Handler choose(bool tick, const QString &price, const char *button)
    {
        return [tick, price, button](QDialog *dialog) {
            auto *choice = qobject_cast<Tfrm_Receipt *>(dialog);
            ASSERT_TRUE(choice);
            choice->chk1->setChecked(tick);
            choice->edt1->clear();
            QTest::keyClicks(choice->edt1, price);
            QTest::mouseClick(choice->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        };
    }

    int printChoice(bool tick, const QString &price, const char *button)
    {
        dialogs.queue(choose(tick, price, button));
        return FormOpen_Receipt();
    }

    FakeClock clock{QDateTime(kDay, QTime(11, 30, 0))};
    PeriodBar bar{kDay};
    ScriptedMessagePresenter messages;
    ScriptedDialogPresenter dialogs;
    HostWindowProcess hostWindow;
};

bool shown(const QWidget *button)
{
    return !button->isHidden();
}

} // namespace

TEST_F(ActionBarTest, EachScreenModeShowsItsStateButtonAndTheButtonsThatFit)
{
    const struct
    {
        int mode;
        QRect place;
        int lastShown; // btn1 .. btnN shown, the rest hidden
    } modes[] = {{1, {584, 98, 128, 361}, 8}, {2, {454, 98, 128, 307}, 7}};
    for (const auto &m : modes) {
        open(m.mode);
        Tfrm_Button *actionBar = frm_Button;
        EXPECT_EQ(actionBar->frameGeometry(), m.place) << m.mode;
        EXPECT_EQ(shown(actionBar->btnComp), m.mode == 1);
        EXPECT_EQ(shown(actionBar->btnProg), m.mode == 2);
        EXPECT_EQ(componentTag(m.mode == 1 ? actionBar->btnComp : actionBar->btnProg), m.mode == 1 ? 3 : 2);
        GlowButton *numbered[] = {actionBar->btn1, actionBar->btn2, actionBar->btn3, actionBar->btn4, actionBar->btn5,
                                  actionBar->btn6, actionBar->btn7, actionBar->btn8, actionBar->btn9};
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(shown(numbered[n - 1]), n <= m.lastShown) << "mode " << m.mode << " btn" << n;
        // No close picture: only the main bar closes it.
        EXPECT_EQ(actionBar->findChild<QWidget *>(QStringLiteral("img1")), nullptr);
    }

    // The wording of the pictures is what a reader is told.
    Tfrm_Button *actionBar = frm_Button;
    EXPECT_EQ(actionBar->btnProg->accessibleName(), "조제시작");
    EXPECT_EQ(actionBar->btn2->accessibleName(), "영수증출력");
    EXPECT_EQ(actionBar->btn4->accessibleName(), "복약안내출력");

    // A shorter bar hides every button that no longer fits, 18 pixels kept.
    actionBar->resize(128, 200);
    QTest::qWait(20);
    EXPECT_TRUE(shown(actionBar->btn1) && shown(actionBar->btn3) && shown(actionBar->btn2));
    EXPECT_FALSE(shown(actionBar->btn4) || shown(actionBar->btn5) || shown(actionBar->btn6));
    actionBar->resize(128, 209);
    QTest::qWait(20);
    EXPECT_TRUE(shown(actionBar->btn4));
    EXPECT_FALSE(shown(actionBar->btn5));
    EXPECT_EQ(actionBar->width(), 128);
}

// Prescriptions completed one right after the other each keep their '3'
// until a display has called them: the button marks the selection alone.
TEST_F(ActionBarTest, TheCompletionMarksTheSelectionAloneAsCompleted)
{
    open(1);
    select(kFirst);
    EXPECT_EQ(frm_Main_List->currentRow().JSTATUS, "접수");
    clock.set(QDateTime(kDay, QTime(11, 42, 7)));
    QTest::mouseClick(frm_Button->btnComp, Qt::LeftButton);
    // The earlier '3' rows, of any date, stay to be called.
    EXPECT_EQ(monitor(), (QStringList{"1:3@11:42:07", "2:3@09:00:00", "3:3@09:00:00", "4:0@09:00:00"}));
    // The list shows it at once; the action bar leaves LastStateTime alone.
    EXPECT_EQ(frm_Main_List->currentRow().PRESERIAL, kFirst);
    EXPECT_EQ(frm_Main_List->currentRow().JSTATUS, "완료");
    EXPECT_EQ(LastStateTime, "11:30:00");

    // The next completion, right after: the first stays '3'. A row already
    // '0' is completed again as well.
    select(QStringLiteral("20260315000004"));
    EXPECT_EQ(frm_Main_List->currentRow().JSTATUS, "완료");
    clock.set(QDateTime(kDay, QTime(11, 42, 8)));
    QTest::mouseClick(frm_Button->btnComp, Qt::LeftButton);
    EXPECT_EQ(monitor(), (QStringList{"1:3@11:42:07", "2:3@09:00:00", "3:3@09:00:00", "4:3@11:42:08"}));
    EXPECT_EQ(frm_Main_List->currentRow().JSTATUS, "완료");

    // A refused statement changes nothing and is not reported.
    rows().exec(QStringLiteral("CREATE TRIGGER RT_PRES.refuse_one BEFORE UPDATE ON CD_MONITOR"
                               " WHEN NEW.PRESERIAL = '20260315000001'"
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    select(kFirst);
    clock.set(QDateTime(kDay, QTime(11, 50, 0)));
    QTest::mouseClick(frm_Button->btnComp, Qt::LeftButton);
    EXPECT_EQ(monitor(), (QStringList{"1:3@11:42:07", "2:3@09:00:00", "3:3@09:00:00", "4:3@11:42:08"}));
    EXPECT_TRUE(messages.requests().isEmpty());

    // Without a selection nothing is written.
    rows().exec(QStringLiteral("DROP TRIGGER RT_PRES.refuse_one"));
    TSelectedInfo = {};
    QTest::mouseClick(frm_Button->btnComp, Qt::LeftButton);
    EXPECT_EQ(monitor(), (QStringList{"1:3@11:42:07", "2:3@09:00:00", "3:3@09:00:00", "4:3@11:42:08"}));
}

TEST_F(ActionBarTest, TheDispensingRoomMarksTheSelectionAloneAsBeingDispensed)
{
    open(2);
    select(QStringLiteral("20260315000004"));
    clock.set(QDateTime(kDay, QTime(12, 1, 2)));
    QTest::mouseClick(frm_Button->btnProg, Qt::LeftButton);
    EXPECT_EQ(monitor(), (QStringList{"1:1@09:00:00", "2:3@09:00:00", "3:3@09:00:00", "4:2@12:01:02"}));
    EXPECT_EQ(frm_Main_List->currentRow().JSTATUS, "조제");
}

TEST_F(ActionBarTest, ReceiptsAndEnvelopesAreAskedOfTheHostWindow)
{
    open(1);
    select(kFirst);
    // No host window: no print choice, nothing sent.
    QTest::mouseClick(frm_Button->btn2, Qt::LeftButton);
    QTest::mouseClick(frm_Button->btn3, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    ASSERT_TRUE(hostWindow.start());
    const struct
    {
        bool tick;
        const char *price;
        const char *button;
        const char *sent; // nullptr: nothing
    } choices[] = {
        {true, "100", "btn1", "Chart2"},  {true, "0", "btn1", "Chart3"}, {false, "100", "btn1", "Chart3"},
        {true, "100", "btn2", "Chart4"},  {false, "100", "btn2", "Chart5"}, {true, "100", "btn3", nullptr},
    };
    QStringList expected;
    for (const auto &c : choices) {
        dialogs.queue(choose(c.tick, QString::fromLatin1(c.price), c.button));
        QTest::mouseClick(frm_Button->btn2, Qt::LeftButton);
        if (c.sent)
            expected << QString::fromLatin1(c.sent) + kFirst;
    }
    EXPECT_EQ(dialogs.shown(), QStringList(std::size(choices), QStringLiteral("frm_Receipt")));
    QTest::mouseClick(frm_Button->btn3, Qt::LeftButton);
    expected << QStringLiteral("Chart1") + kFirst;
    EXPECT_EQ(HostWindowProcess::texts(int(expected.size())), expected);

    // The payment windows ask for the receipt the same way.
    dialogs.queue(choose(false, QStringLiteral("100"), "btn1"));
    frm_Button->btnPrtClick(frm_Button->btn2);
    expected << QStringLiteral("Chart3") + kFirst;
    EXPECT_EQ(HostWindowProcess::texts(int(expected.size())), expected);
}

TEST_F(ActionBarTest, ThePrintChoiceKeepsTheBagPriceAsAWholeNumber)
{
    bar.move(40, 20);
    // Shown from the pricing options, ticked only by the last choice.
    QString shownPrice;
    bool shownTick = true;
    QPoint shownAt;
    dialogs.queue([&](QDialog *dialog) {
        auto *choice = qobject_cast<Tfrm_Receipt *>(dialog);
        shownPrice = choice->edt1->text();
        shownTick = choice->chk1->isChecked();
        shownAt = choice->pos();
        EXPECT_EQ(choice->windowTitle(), "출력선택");
        EXPECT_EQ(choice->focusWidget(), choice->btn1);
        dialog->reject();
    });
    EXPECT_EQ(FormOpen_Receipt(), 0);
    EXPECT_EQ(shownPrice, "100");
    EXPECT_FALSE(shownTick);
    EXPECT_EQ(shownAt, QPoint(340, 320));
    // Closed without a button: no choice written.
    EXPECT_EQ(bagPriceUse(), "<none>");

    // The same price again stores nothing; the tick is kept for next time.
    EXPECT_EQ(printChoice(true, QStringLiteral("100"), "btn1"), 2);
    EXPECT_EQ(storedBagPrice(), " 100");
    EXPECT_EQ(bagPriceUse(), "1");
    dialogs.queue([&](QDialog *dialog) {
        shownTick = qobject_cast<Tfrm_Receipt *>(dialog)->chk1->isChecked();
        dialog->reject();
    });
    FormOpen_Receipt();
    EXPECT_TRUE(shownTick);

    // A new price with "취소": nothing stored, the tick written.
    EXPECT_EQ(printChoice(false, QStringLiteral("150"), "btn3"), 0);
    EXPECT_EQ(storedBagPrice(), " 100");
    EXPECT_EQ(bagPriceUse(), "0");

    // A new price with "영수액만", not ticked: stored, and the next choice
    // starts from it.
    EXPECT_EQ(printChoice(false, QStringLiteral("150"), "btn2"), 5);
    EXPECT_EQ(storedBagPrice(), "150");
    EXPECT_EQ(VxBaseINI->BAG_PRICE, "150");
    dialogs.queue([&](QDialog *dialog) {
        shownPrice = qobject_cast<Tfrm_Receipt *>(dialog)->edt1->text();
        dialog->reject();
    });
    FormOpen_Receipt();
    EXPECT_EQ(shownPrice, "150");

    // "12,000" cannot be typed: the digits are the one price, for the kind
    // and for the store alike.
    EXPECT_EQ(printChoice(true, QStringLiteral("12,000"), "btn2"), 4);
    EXPECT_EQ(storedBagPrice(), "12000");

    // A price of 0 gives the kinds without the bag, and is stored.
    EXPECT_EQ(printChoice(true, QStringLiteral("0"), "btn1"), 3);
    EXPECT_EQ(storedBagPrice(), "0");
    dialogs.queue([&](QDialog *dialog) {
        auto *choice = qobject_cast<Tfrm_Receipt *>(dialog);
        shownPrice = choice->edt1->text();
        shownTick = choice->chk1->isChecked();
        dialog->reject();
    });
    IniFile(drive.path(kSettings)).writeString(QStringLiteral("FormSetting"), QStringLiteral("BAG_PRICE_USE"),
                                              QStringLiteral("0"));
    FormOpen_Receipt();
    EXPECT_EQ(shownPrice, "0");
    EXPECT_FALSE(shownTick);

    const struct
    {
        const char *text;
        int price; // -1: no price
    } texts[] = {{"12,000", -1}, {"-5", -1}, {"1.5", -1}, {"", -1}, {"1234567890", -1},
                 {" 7 ", 7},     {"0100", 100}, {"0", 0}};
    for (const auto &t : texts)
        EXPECT_EQ(Tfrm_Receipt::BagPriceOf(QString::fromLatin1(t.text)).value_or(-1), t.price) << t.text;
}

TEST_F(ActionBarTest, TheGuidanceSheetGoesToThePaymentModuleWithItsTitle)
{
    const struct
    {
        const char *name;
        const char *number;
        const char *title;
    } people[] = {
        {"홍길동", "8505051234567", "홍길동님(40세/남)"},
        {"김하나", "9001012345678", "김하나님(36세/여)"},
        {"아기", "2512014123456", "아기님(0세/여)"},  // three months old
        {"짧은", "85050", "짧은님(0세/남)"},            // no 7th digit to read
        {"기호", "850505X234567", "기호님(0세/남)"},    // a 7th character that is no digit
        {"", "", "님(0세/남)"},
    };
    for (const auto &p : people)
        EXPECT_EQ(Tfrm_Button::GuidanceTitle(QString::fromUtf8(p.name), QString::fromLatin1(p.number),
                                             QStringLiteral("20260315")),
                  QString::fromUtf8(p.title))
            << p.number;

    open(1);
    select(kFirst);
    // Without the payment module: its message and no sheet.
    QTest::mouseClick(frm_Button->btn4, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"결제모듈 로드에 실패했습니다."});

    ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/Tessbar_TolvanePlus.so"),
                            drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Tessbar_TolvanePlus.so"))));
    QTest::mouseClick(frm_Button->btn4, Qt::LeftButton);
    EXPECT_EQ(paymentRecord(),
              QStringList{"Func_KiccPresPrint\t66\t20260315000001\t김하나님(36세/여)"});
    EXPECT_EQ(messages.requests().size(), 1);
}

TEST_F(ActionBarTest, TheImageButtonFollowsTheListOnlyOnceTheViewerIsLinked)
{
    open(1);
    Tfrm_Button *actionBar = frm_Button;
    // Not linked: the list's scanned prescription leaves both buttons off.
    select(kFirst);
    EXPECT_FALSE(actionBar->btn5->isEnabled());
    EXPECT_FALSE(actionBar->btn1->isEnabled());

    int opened = 0;
    ActionBarLinks.FormOpen_ImageView = [&] { ++opened; };
    select(kFirst);
    ASSERT_TRUE(actionBar->btn5->isEnabled());
    QTest::mouseClick(actionBar->btn5, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // The arrow keys light another row without loading it: the button acts
    // on the scanned prescription the user loaded.
    frm_Main_List->rldbgrd1->setFocus();
    QTest::keyClick(frm_Main_List->rldbgrd1, Qt::Key_Down);
    ASSERT_NE(frm_Main_List->currentRow().PRESERIAL, kFirst);
    ASSERT_EQ(TSelectedInfo.PRESERIAL, kFirst);
    QTest::mouseClick(actionBar->btn5, Qt::LeftButton);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(messages.requests().isEmpty());

    select(QStringLiteral("20260315000004"));
    EXPECT_FALSE(actionBar->btn5->isEnabled());
    actionBar->btn5Click();
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().text, "OCR 처방전 스캐너로 입력된 처방전이 아닙니다.");
    EXPECT_EQ(messages.requests().first().icon, 3);
}
