// The main bar under the offscreen platform: its first show, its toggle
// buttons, its commands, its close.
#include "MainBarFixture.h"

#include "core/Magnetic.h"
#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "core/platform/WindowMessages.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_Dummy.h"
#include "main/Unit_TolvanePlusMain.h"
#include "standins/webservice/HttpStandin.h"
#include "support/AccessibleNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTest>

using namespace MessageCode;

namespace {

// Polls done, processing events in 20 ms slices with short waits, until done returns true or ms
// elapse. It never fails on a timeout, so callers must check the condition again afterwards.
void waitFor(const std::function<bool()> &done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
}

// One first-show case: the Setting.ini text, the monitors (the first one is primary), and the bar
// geometry expected after the first show.
struct PlacementCase
{
    const char *name;
    const char *settings;
    QList<QRect> monitors;
    QRect expected;
};

// The bar's designed geometry, which applies where neither a built-in place nor a saved place is
// taken.
const QRect kDesigned(0, 0, 1174, 98);

// A fresh file and a reload with ScreenMode 2 both give the built-in 0,0,1024,98. A width of -1
// keeps the designed 1174. A left of 2000 lies beyond a single 1920 wide monitor and comes back to
// 0 while the top of 30 is kept, but with a second monitor spanning 1920 to 3840 it stays.
// Reload=2 applies neither the built-in place nor the saved values.
const PlacementCase kPlacements[] = {
    {"FreshFileTakesTheBuiltInPlace", "", {QRect(0, 0, 1920, 1080)}, QRect(0, 0, 1024, 98)},
    {"ReloadWithDispensingRoom", "[FormSetting]\nReload=1\nScreenMode=2\n", {QRect(0, 0, 1920, 1080)},
     QRect(0, 0, 1024, 98)},
    {"ReloadWithScreenMode3KeepsTheDesignedPlace", "[FormSetting]\nReload=1\nScreenMode=3\n",
     {QRect(0, 0, 1920, 1080)}, kDesigned},
    {"SavedGeometry",
     "[FormSetting]\nReload=0\nfrm_TolvanePlusMain_L=120\nfrm_TolvanePlusMain_T=40\n"
     "frm_TolvanePlusMain_W=900\nfrm_TolvanePlusMain_H=98\n",
     {QRect(0, 0, 1920, 1080)}, QRect(120, 40, 900, 98)},
    {"SavedWidthOfMinusOneKeepsTheDesignedWidth",
     "[FormSetting]\nReload=0\nfrm_TolvanePlusMain_L=300\nfrm_TolvanePlusMain_W=-1\n", {QRect(0, 0, 1920, 1080)},
     QRect(300, 0, 1174, 98)},
    {"LeftBeyondTheOneMonitorComesBack",
     "[FormSetting]\nReload=0\nfrm_TolvanePlusMain_L=2000\nfrm_TolvanePlusMain_T=30\n", {QRect(0, 0, 1920, 1080)},
     QRect(0, 30, 1174, 98)},
    {"LeftOnTheSecondMonitorStays",
     "[FormSetting]\nReload=0\nfrm_TolvanePlusMain_L=2000\nfrm_TolvanePlusMain_T=30\n",
     {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}, QRect(2000, 30, 1174, 98)},
    {"OtherReloadValueAppliesNothing",
     "[FormSetting]\nReload=2\nfrm_TolvanePlusMain_L=120\nfrm_TolvanePlusMain_T=40\n", {QRect(0, 0, 1920, 1080)},
     kDesigned},
};

// gtest prints the case's name instead of its raw bytes when a parameterised test fails.
void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlacementTest : public MainBarTest, public ::testing::WithParamInterface<PlacementCase>
{
};

} // namespace

TEST_P(PlacementTest, FirstShowPlacesTheBarAndClearsReload)
{
    const PlacementCase &c = GetParam();
    writeSettings(QString::fromUtf8(c.settings));
    QList<ScreenInfo> monitors;
    for (const QRect &m : c.monitors)
        monitors.append(FakeScreens::screen(m, monitors.isEmpty()));
    screens.setScreens(monitors);
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    EXPECT_EQ(bar->geometry(), c.expected);
    // Every case expects the first show to store Reload=0, whatever value it started with.
    EXPECT_EQ(setting("Reload"), "0");
}

// Each case's name becomes its test's suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(MainBar, PlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainBarTest, CreationLoadsTheSettingsAndStopsTheDisplayPrograms)
{
    writeSettings("[FormSetting]\nFontSize=12\nScreenMode=2\n");
    processes.add("Twinview", 300);
    processes.add("Patronview", 200);
    // Two Patronview entries, with pids 200 and 100, are listed; only 100 is expected to be
    // terminated, so pid 200 stays running.
    processes.add("Patronview", 100);
    createBar(Tfrm_TolvanePlusMain::RunNone);
    EXPECT_EQ(TFormSetting.FontSize, 12);
    EXPECT_EQ(TFormSetting.ScreenMode, 2);
    EXPECT_EQ(ProgramDir, "C:\\RT4400V6\\Contents\\TolvanePlus\\");
    ASSERT_NE(MagneticInstance, nullptr);
    // Creation sets a snap width of 10, while the first show makes it 15, as another test checks.
    EXPECT_EQ(MagneticInstance->SnapWidth(), 10);
    // The first Patronview of the process table, then Twinview.
    EXPECT_EQ(processes.terminated, (QList<qint64>{100, 300}));
    EXPECT_TRUE(bar->isFirstShow());
    EXPECT_FALSE(bar->isVisible());

    delete bar.data();
    // Deleting the bar also clears the global MagneticInstance.
    EXPECT_EQ(MagneticInstance, nullptr);
}

TEST_F(MainBarTest, FirstShowOpensTheScreenModesPanelsInOrder)
{
    const QStringList all{"frm_Main_Detail", "frm_CardCash", "frm_Main_List", "frm_Main_Sub", "frm_Button"};
    for (const QString &form : all)
        link(form);
    struct Mode
    {
        int mode;
        QStringList opened;
    };
    // Modes 1 and 2 open their panels in list order, mode 2 without frm_CardCash; mode 3 opens
    // none.
    const Mode modes[] = {
        {1, {"open frm_Main_Detail", "open frm_CardCash", "open frm_Main_List", "open frm_Main_Sub", "open frm_Button"}},
        {2, {"open frm_Main_Detail", "open frm_Main_List", "open frm_Main_Sub", "open frm_Button"}},
        {3, {}},
    };
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.mode);
        writeSettings(QStringLiteral("[FormSetting]\nScreenMode=%1\n").arg(m.mode));
        // The log is cleared, and the bar and the fake windows are deleted each round, so one
        // mode's opens are not counted for the next.
        log.clear();
        createBar(Tfrm_TolvanePlusMain::RunNormal);
        showBar();
        EXPECT_EQ(log, m.opened);
        EXPECT_EQ(setting("Reload"), "0");
        delete bar.data();
        for (const auto &w : std::as_const(windows))
            delete w.data();
    }
}

TEST_F(MainBarTest, FirstShowRegistersTheBarAndTheAuxiliaryFormAndDatesToday)
{
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    // The window lock is set before the show so the test can see the first show clear it.
    WindowLock = true;
    showBar();
    ASSERT_NE(MagneticInstance, nullptr);
    EXPECT_EQ(MagneticInstance->SnapWidth(), 15);
    // The bar registers first, at index 1, and the hidden auxiliary form second, at index 2, with
    // the bar as its parent.
    EXPECT_EQ(MagneticInstance->IndexOfWindow(bar->handle()), 1);
    ASSERT_TRUE(frm_Dummy);
    EXPECT_FALSE(frm_Dummy->isVisible());
    EXPECT_EQ(MagneticInstance->IndexOfWindow(frm_Dummy->handle()), 2);
    EXPECT_EQ(MagneticInstance->Entries()[2].Parent, bar->handle());
    EXPECT_FALSE(WindowLock);
    EXPECT_FALSE(bar->chk1->isChecked());
    EXPECT_EQ(bar->dtp1->date(), QDate::currentDate());
    EXPECT_EQ(bar->dtp2->date(), QDate::currentDate());
    // The search button has the keyboard focus, also once the bar is active.
    EXPECT_EQ(bar->focusWidget(), static_cast<QWidget *>(bar->btn3));
    bar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(bar->btn3));
    // A later show (a restore) registers nothing twice.
    bar->hide();
    bar->show();
    EXPECT_EQ(MagneticInstance->Count(), 2);
}

TEST_F(MainBarTest, RunModeDecidesTheHiddenButtons)
{
    // Both modes run in one test; each round deletes its bar before the next is created.
    for (int mode : {Tfrm_TolvanePlusMain::RunNormal, Tfrm_TolvanePlusMain::RunDebug}) {
        createBar(mode);
        showBar();
        const bool debug = mode == Tfrm_TolvanePlusMain::RunDebug;
        EXPECT_EQ(bar->btn_Manage->isVisible(), debug);
        EXPECT_EQ(bar->btn_Orbisto->isVisible(), debug);
        EXPECT_EQ(bar->btn_Tax->isVisible(), debug);
        EXPECT_TRUE(bar->btn_Main_List->isVisible());
        delete bar.data();
    }
}

TEST_F(MainBarTest, EveryControlAndWindowIsReadByTheWordingAUserSees)
{
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    EXPECT_TRUE(namedForScreenReaders(bar));
    EXPECT_EQ(bar->btn3->accessibleName(), QStringLiteral("조회"));
    EXPECT_EQ(bar->btn_Main_List->accessibleName(), QStringLiteral("조제현황"));
    ASSERT_TRUE(frm_Dummy);
    EXPECT_TRUE(namedForScreenReaders(frm_Dummy));
}

TEST_F(MainBarTest, ToggleButtonsOpenAndCloseTheirWindows)
{
    link("frm_Main_List");
    link("frm_EasyAppr");
    writeSettings("[FormSetting]\nScreenMode=3\n");
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    // A window that is not built keeps its button disabled.
    EXPECT_FALSE(bar->btn_Order->isEnabled());
    EXPECT_TRUE(bar->btn_Main_List->isEnabled());

    log.clear();
    QTest::mouseClick(bar->btn_Main_List, Qt::LeftButton);
    ASSERT_TRUE(window("frm_Main_List"));
    EXPECT_TRUE(window("frm_Main_List")->isVisible());
    QTest::mouseClick(bar->btn_Main_List, Qt::LeftButton);
    EXPECT_FALSE(window("frm_Main_List")->isVisible());
    // A hidden window is opened anew through its open routine.
    QTest::mouseClick(bar->btn_Main_List, Qt::LeftButton);
    EXPECT_TRUE(window("frm_Main_List")->isVisible());
    // The second click closes the shown window through its close event, which is logged. The third
    // click runs the open routine again, which replaces the window with a new one.
    EXPECT_EQ(log, (QStringList{"open frm_Main_List", "close frm_Main_List", "open frm_Main_List"}));

    // The simple payment's button opens it with no card data.
    QTest::mouseClick(bar->btn_EasyAppr, Qt::LeftButton);
    // One call with an empty text means the button opened it with no card data.
    EXPECT_EQ(easyApprTexts, QStringList{QString()});
}

TEST_F(MainBarTest, PortalButtonsShareOneWindowOfTwoKinds)
{
    link("frm_Orbisto");
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    log.clear();
    bar->btn_FormOpenClick(bar->btn_Tax);     // none shown: open kind 1
    bar->btn_FormOpenClick(bar->btn_Orbisto); // kind 1 shown: close, open kind 2
    bar->btn_FormOpenClick(bar->btn_Orbisto); // kind 2 shown: close
    bar->btn_FormOpenClick(bar->btn_Orbisto); // hidden: open kind 2
    EXPECT_EQ(log, (QStringList{"open frm_Orbisto 1", "close frm_Orbisto", "open frm_Orbisto 2", "close frm_Orbisto",
                                "open frm_Orbisto 2"}));
}

TEST_F(MainBarTest, ButtonsLightAndUnlight)
{
    link("frm_Main_Sub");
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    GlowButton *button = bar->btn_Main_Sub;
    // setButtonLit returns true for a known button and false for an unknown name. The pictures are
    // compared by image content here.
    EXPECT_TRUE(bar->setButtonLit("btn_Main_Sub", true));
    EXPECT_EQ(button->picture().toImage(), button->hotPicture().toImage());
    EXPECT_TRUE(bar->setButtonLit("btn_Main_Sub", false));
    EXPECT_EQ(button->picture().toImage(), button->disabledPicture().toImage());
    EXPECT_FALSE(bar->setButtonLit("btn_Nothing", true));
}

TEST_F(MainBarTest, SearchAndEnterClearTheSelectionAndRebuildTheList)
{
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    // No list panel: only the selection is cleared.
    TSelectedInfo = {"P1", "C1", "20260105", "홍길동", "9001011234567", 7, "D:\\Scan\\"};
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    EXPECT_TRUE(TSelectedInfo.PRESERIAL.isEmpty());
    EXPECT_EQ(TSelectedInfo.DAY_SERIAL, 0);
    EXPECT_EQ(TSelectedInfo.IMAGE_DIR, "D:\\Scan\\");

    link("frm_Main_List");
    bar->btn_FormOpenClick(bar->btn_Main_List);
    log.clear();
    TSelectedInfo.PRESERIAL = "P2";
    // Return on one date field and Enter on the other each clear the selection and rebuild the
    // list once, which gives two RefreshList entries.
    QTest::keyClick(bar->dtp2, Qt::Key_Return);
    EXPECT_TRUE(TSelectedInfo.PRESERIAL.isEmpty());
    QTest::keyClick(bar->dtp1, Qt::Key_Enter);
    EXPECT_EQ(log, (QStringList{"RefreshList", "RefreshList"}));
}

TEST_F(MainBarTest, WindowLockStopsTheEdgesButNotTheTitleDrag)
{
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    // chk1 toggles WindowLock. While it is locked, a point on the left edge gives HTNOWHERE, but a
    // press on img1 still starts the mover; ending the mover keeps the drag from running into the
    // unlocked checks.
    QTest::mouseClick(bar->chk1, Qt::LeftButton);
    EXPECT_TRUE(WindowLock);
    EXPECT_EQ(bar->hitTest(QPoint(2, 50)), HTNOWHERE);
    QTest::mousePress(bar->img1, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(100, 30));
    EXPECT_TRUE(bar->mover().isActive());
    QTest::mouseRelease(bar->img1, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(100, 30));
    bar->mover().end();

    QTest::mouseClick(bar->chk1, Qt::LeftButton);
    EXPECT_FALSE(WindowLock);
    // Unlocked, points a few pixels from each edge give that edge's resize code, and (300,50)
    // inside the bar gives HTCLIENT.
    EXPECT_EQ(bar->hitTest(QPoint(2, 50)), HTLEFT);
    EXPECT_EQ(bar->hitTest(QPoint(300, 2)), HTTOP);
    EXPECT_EQ(bar->hitTest(QPoint(bar->width() - 3, 50)), HTRIGHT);
    EXPECT_EQ(bar->hitTest(QPoint(300, bar->height() - 3)), HTBOTTOM);
    EXPECT_EQ(bar->hitTest(QPoint(300, 50)), HTCLIENT);
}

TEST_F(MainBarTest, DoubleClickClosesOnlyOnTheRightPicture)
{
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    QTest::mouseDClick(bar->img1, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(100, 30));
    QTest::mouseDClick(bar->img3, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(100, 30));
    EXPECT_TRUE(bar->isVisible());
    // Only a double click on img2 closes the bar, and that close stores its left position.
    QTest::mouseDClick(bar->img2, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(100, 50));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_NE(setting("frm_TolvanePlusMain_L"), "<none>");
}

TEST_F(MainBarTest, CopyDataCommands)
{
    link("frm_EasyAppr");
    struct Case
    {
        QByteArray bytes;
        bool closes;
    };
    // Only "Close" followed by a NUL (the bytes after it are ignored) or "CloseAll" closes the
    // bar. Other case, prefix or suffix variants do not, and none of these commands reaches the
    // simple payment.
    const Case cases[] = {
        {"close", false},
        {"Clos", false},
        {"xClose", false},
        {"CLOSE", false},
        {QByteArray("Close\0junk", 10), true},
        {"CloseAll", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        createBar(Tfrm_TolvanePlusMain::RunDebug);
        showBar();
        ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, c.bytes),
                  WindowMessages::SendResult::Delivered);
        // Commands that must leave the bar open get a 200 ms wait, since waitFor would otherwise
        // run the full 3 s before the check.
        waitFor([&] { return !bar->isVisible(); }, c.closes ? 3000 : 200);
        EXPECT_EQ(!bar->isVisible(), c.closes);
        delete bar.data();
    }
    EXPECT_TRUE(easyApprTexts.isEmpty());

    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    // A card command with trailing bytes reaches the opener whole, as Latin-1 text, and the bar
    // stays open.
    const QByteArray card = "KWT9410123412341234=2512\x1Fxyz";
    ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, card),
              WindowMessages::SendResult::Delivered);
    waitFor([&] { return !easyApprTexts.isEmpty(); });
    EXPECT_EQ(easyApprTexts, QStringList{QString::fromLatin1(card)});
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MainBarTest, CloseStoresGeometryAndCountersClosesWindowsAndStopsDisplays)
{
    // The expected close order is the reverse of this list, and it still includes frm_Order
    // although that window is hidden before the close.
    const QStringList forms{"frm_Order", "frm_SaleHistory", "frm_Button", "frm_TakeMedi", "frm_Main_List",
                            "frm_Main_Sub", "frm_Main_Detail", "frm_Config", "frm_CardCash", "frm_Approval"};
    for (const QString &form : forms)
        link(form);
    writeSettings("[FormSetting]\nScreenMode=3\n");
    HttpStandin service;
    ASSERT_TRUE(service.listen());
    // The site service host points at the local HttpStandin, so the report sent at close can be
    // counted.
    IniFile(SettingIniPath()).writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, service.authority());

    for (int mode : {Tfrm_TolvanePlusMain::RunDebug, Tfrm_TolvanePlusMain::RunNormal}) {
        SCOPED_TRACE(mode);
        createBar(mode);
        showBar();
        // Every window is created; the stock receipts are hidden already.
        for (const QString &form : forms)
            MainBarLinks.find(form)->open();
        window("frm_Order")->hide();
        bar->setGeometry(40, 20, 1000, 98);
        TReportRecord.ChartCardCnt = 2;
        TReportRecord.ChartCardAmt = 30000;
        // The display programs are listed again and the termination record is cleared, so only the
        // terminations done by the close are checked.
        processes.add("Patronview", 11);
        processes.add("Twinview", 12);
        processes.terminated.clear();
        log.clear();

        QTest::mouseClick(bar->btn_close, Qt::LeftButton);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(setting("frm_TolvanePlusMain_L"), "40");
        EXPECT_EQ(setting("frm_TolvanePlusMain_T"), "20");
        EXPECT_EQ(setting("frm_TolvanePlusMain_W"), "1000");
        EXPECT_EQ(setting("frm_TolvanePlusMain_H"), "98");
        // The chart counters are stored together with today's date.
        EXPECT_EQ(option("ChartUseDate"), QDate::currentDate().toString("yyyyMMdd"));
        EXPECT_EQ(option("ChartCardCnt"), "2");
        EXPECT_EQ(option("ChartCardAmt"), "30000");
        EXPECT_EQ(log, (QStringList{"close frm_Approval", "close frm_CardCash", "close frm_Config",
                                    "close frm_Main_Detail", "close frm_Main_Sub", "close frm_Main_List",
                                    "close frm_TakeMedi", "close frm_Button", "close frm_SaleHistory",
                                    "close frm_Order"}));
        EXPECT_EQ(processes.terminated, (QList<qint64>{11, 12}));
        delete bar.data();
    }
    // Only the RUN mode reports, once.
    ASSERT_EQ(service.requests().size(), 1);
    // The report's body carries the counter values stored in TReportRecord before the close.
    EXPECT_TRUE(service.requests().first().body.contains("&P_cnt=2&P_amt=30000"));
}
