// The main program on a desktop with a window manager (openbox beside the
// virtual X server, started by tests/support/with-window-manager.sh), read
// and driven from outside as a user would: the bar's minimise takes its
// docked panels along and the restore brings them back where they were;
// dialogs and message boxes come up above the panels; "RUN" maps no OpenGL
// driver; a terminate signal under a message box ends the program.
#include "MainTestDrive.h"

#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "core/platform/WindowMessages.h"
#include "main/Unit_TolvanePlusMain.h"
#include "standins/webservice/HttpStandin.h"
#include "support/X11Desktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTest>

#include <iostream>

namespace {

using X11Desktop::Window;

const QString kProgram = QStringLiteral(TOLVANE_BIN_DIR "/TolvanePlus");
const QString kBarTitle = QStringLiteral("톨베인플러스");
// The screen mode 1 panels and the bar.
constexpr int kLaidOut = 6;

// Places on the bar (at its designed 1024 x 98, border 2): the minimise
// button in the right panel (180 wide), the settings button, the manual link.
const QPoint kMinimise(1024 - 2 - 180 + 113 + 15, 2 + 3 + 8);
const QPoint kSettings(2 + 529 + 20, 2 + 9 + 20);
const QPoint kManual(1024 - 2 - 180 + 10 + 30, 2 + 30 + 10);
// The guidance page's button, the search button and, in screen mode 1's
// layout, the list's first row.
const QPoint kGuidance(2 + 357 + 20, 2 + 9 + 20);
const QPoint kSearch(370, 77);
const QPoint kFirstListRow(60, 545);

bool waitFor(const std::function<bool()> &done, int ms = 20000)
{
    return QTest::qWaitFor(done, ms);
}

class WindowManagerTest : public MainDriveTest
{
protected:
    bool wantsDemo() const override { return true; }
    void SetUp() override
    {
        if (X11Desktop::windowManager().isEmpty())
            GTEST_SKIP() << "runs beside a window manager (tests/support/with-window-manager.sh)";
        if (const QString tool = X11Desktop::missingTool(); !tool.isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed (scripts/setup.sh installs it)";
        MainDriveTest::SetUp();
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        if (HasFailure())
            std::cerr << "TolvanePlus's log:\n" << program.readAll().toStdString();
        if (!X11Desktop::windowManager().isEmpty())
            MainDriveTest::TearDown();
    }

    // Starts the program in RUN mode and waits until the bar and its panels
    // are on the screen.
    bool start()
    {
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(kProgram, {QStringLiteral("RUN")});
        if (!program.waitForStarted())
            return false;
        return waitFor([this] { return X11Desktop::mappedCount(program.processId()) == kLaidOut; });
    }
    Window bar() const { return window(kBarTitle); }
    Window window(const QString &title) const
    {
        for (const Window &w : X11Desktop::windowsOf(program.processId())) {
            if (w.titled(title))
                return w;
        }
        return {};
    }
    QList<Window> panels() const
    {
        QList<Window> found;
        for (const Window &w : X11Desktop::windowsOf(program.processId())) {
            if (!w.titled(kBarTitle) && w.transientFor == bar().id)
                found.append(w);
        }
        return found;
    }
    // The window of that name, stacked above every panel.
    ::testing::AssertionResult aboveThePanels(const QString &name) const
    {
        const QList<Window> windows = X11Desktop::windowsOf(program.processId());
        const quint64 barId = bar().id;
        qsizetype at = -1;
        qsizetype topPanel = -1;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (windows.at(i).titled(name) && windows.at(i).mapped)
                at = i;
            if (windows.at(i).transientFor == barId && !windows.at(i).titled(name))
                topPanel = i;
        }
        if (at < 0)
            return ::testing::AssertionFailure() << name.toStdString() << " is not on the screen";
        if (topPanel < 0 || at < topPanel)
            return ::testing::AssertionFailure()
                << name.toStdString() << " is at " << at << ", a panel at " << topPanel;
        return ::testing::AssertionSuccess();
    }
    // The mapped window of that title belongs to the window `owner` (the
    // window manager keeps it above it and minimises it only along with
    // it) and is offered no minimise.
    ::testing::AssertionResult keptWith(const QString &title, const Window &owner) const
    {
        const Window w = window(title);
        if (!w.mapped)
            return ::testing::AssertionFailure() << title.toStdString() << " is not on the screen";
        if (w.transientFor != owner.id)
            return ::testing::AssertionFailure()
                << title.toStdString() << " belongs to " << w.transientFor << ", not to " << owner.id;
        if (w.allowedActions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")))
            return ::testing::AssertionFailure() << title.toStdString() << " can be minimised";
        return ::testing::AssertionSuccess();
    }
    void closeProgram()
    {
        QProcess send;
        send.start(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-send"),
                   {Tfrm_TolvanePlusMain::windowClass, "Close"});
        send.waitForFinished(10000);
        EXPECT_TRUE(program.waitForFinished(30000));
    }

    QProcess program;
};

} // namespace

TEST_F(WindowManagerTest, MinimiseTakesThePanelsAlongAndTheRestoreBringsThemBackInPlace)
{
    ASSERT_TRUE(start()) << "mapped: " << X11Desktop::mappedCount(program.processId());
    const Window shownBar = bar();
    ASSERT_NE(shownBar.id, 0u);
    ASSERT_EQ(shownBar.geometry.topLeft(), QPoint(0, 0));
    const QList<Window> before = panels();
    // Every panel belongs to the bar.
    ASSERT_EQ(before.size(), kLaidOut - 1);

    X11Desktop::click(kMinimise);
    EXPECT_TRUE(waitFor([this] { return X11Desktop::mappedCount(program.processId()) == 0; }))
        << "mapped after the minimise: " << X11Desktop::mappedCount(program.processId());

    // Restored as from a task bar.
    X11Desktop::activate(shownBar.id);
    EXPECT_TRUE(waitFor([this] { return X11Desktop::mappedCount(program.processId()) == kLaidOut; }))
        << "mapped after the restore: " << X11Desktop::mappedCount(program.processId());
    const QList<Window> after = panels();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before.at(i).name.toStdString());
        const auto same = std::find_if(after.cbegin(), after.cend(),
                                       [&](const Window &w) { return w.id == before.at(i).id; });
        ASSERT_NE(same, after.cend());
        EXPECT_EQ(same->geometry, before.at(i).geometry);
    }
    EXPECT_EQ(bar().geometry, shownBar.geometry);
    closeProgram();
}

TEST_F(WindowManagerTest, DialogsAndMessageBoxesComeUpAboveThePanelsAndCannotBeMinimised)
{
    ASSERT_TRUE(start());
    // Every title is the window's caption, nothing after it.
    for (const char *title : {"톨베인플러스", "조제상세내역", "현금/카드 승인", "처방조제현황", "특이사항"})
        EXPECT_TRUE(window(QString::fromUtf8(title)).mapped) << title;
    // A dialog: the settings.
    X11Desktop::click(kSettings);
    ASSERT_TRUE(waitFor([this] { return static_cast<bool>(aboveThePanels(QStringLiteral("환경설정"))); }))
        << aboveThePanels(QStringLiteral("환경설정")).message();
    EXPECT_TRUE(keptWith(QStringLiteral("환경설정"), bar()));
    X11Desktop::key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([this] { return !aboveThePanels(QStringLiteral("환경설정")); }));

    // A message box: the manual cannot be fetched without a download server.
    X11Desktop::click(kManual);
    ASSERT_TRUE(waitFor([this] { return static_cast<bool>(aboveThePanels(QStringLiteral("확인"))); }))
        << aboveThePanels(QStringLiteral("확인")).message();
    EXPECT_TRUE(keptWith(QStringLiteral("확인"), bar()));
    X11Desktop::key(QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([this] { return !aboveThePanels(QStringLiteral("확인")); }));
    closeProgram();
}

// In "RUN" mode, which offers no portal, the program maps no OpenGL driver
// (its software renderer alone is some 50 MB of a virtual display's memory).
TEST_F(WindowManagerTest, RunModeLoadsNoOpenGlDriver)
{
    ASSERT_TRUE(start());
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLatin1(maps.readAll());
    for (const char *driver : {"_dri.so", "libLLVM", "libGLX_mesa"})
        EXPECT_FALSE(mapped.contains(QLatin1String(driver))) << driver;
    closeProgram();
}

// The simple payment opened by "KWT" with a card, its card approval pressed
// with nothing ticked: "합계금액을 확인 바랍니다." is up when the terminate
// signal comes. The program ends within seconds, the orderly way.
TEST_F(WindowManagerTest, ATerminateSignalUnderAMessageBoxEndsTheProgram)
{
    HttpStandin service;
    ASSERT_TRUE(service.listen());
    IniFile(SettingIniPath())
        .writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, service.authority());
    ASSERT_TRUE(start());
    ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, "KWT9410123412341234=2512"),
              WindowMessages::SendResult::Delivered);
    const QString payment = QStringLiteral("톨베인Plus 간편결제");
    ASSERT_TRUE(waitFor([&] { return window(payment).mapped; }));
    // Its card approval button, in the card group at the window's right.
    X11Desktop::click(window(payment).geometry.topLeft() + QPoint(564 + 191 + 50, 208 + 11 + 27));
    ASSERT_TRUE(waitFor([&] { return window(QStringLiteral("승인금액 확인")).mapped; }));

    QElapsedTimer clock;
    clock.start();
    program.terminate();
    ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }, 8000))
        << "still running " << clock.elapsed() << " ms after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(IniFile(SettingIniPath()).readString(kFormSettingSection, "frm_TolvanePlusMain_W"), "1024");
    EXPECT_EQ(option("ChartCardCnt"), "0");
    EXPECT_EQ(service.requests().size(), 1);
}

// On the guidance page of a selected prescription, Ctrl+P asks for the
// printer; "Print" into the file that exists (the dialog's default file,
// print.pdf in the folder the program runs in) makes Qt ask whether to
// overwrite it. A terminate signal then ends the program within seconds, the
// orderly way, with the report sent and the file as it was.
TEST_F(WindowManagerTest, ATerminateSignalUnderThePrintDialogsQuestionEndsTheProgram)
{
    HttpStandin service;
    ASSERT_TRUE(service.listen());
    IniFile(SettingIniPath())
        .writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, service.authority());
    const QString home = drive.path(QStringLiteral("home"));
    ASSERT_TRUE(drive.writeFile(QStringLiteral("home/print.pdf"), "an earlier print"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home);
    ASSERT_TRUE(start());
    // The list of today, its first prescription, the guidance page.
    X11Desktop::click(kSearch);
    QTest::qWait(1500);
    X11Desktop::click(kFirstListRow);
    QTest::qWait(500);
    X11Desktop::click(kGuidance);
    ASSERT_TRUE(waitFor([&] { return window(QStringLiteral("복약지도")).mapped; }));
    const Window page = window(QStringLiteral("복약지도"));
    X11Desktop::click(page.geometry.center());
    X11Desktop::key(QStringLiteral("ctrl+p"));
    // The print dialog belongs to the page, its question to the dialog.
    const auto ownedBy = [this](quint64 owner) {
        for (const Window &w : X11Desktop::windowsOf(program.processId())) {
            if (w.mapped && w.transientFor == owner)
                return w;
        }
        return Window();
    };
    ASSERT_TRUE(waitFor([&] { return ownedBy(page.id).id != 0; })) << "no print dialog";
    const Window dialog = ownedBy(page.id);
    EXPECT_FALSE(dialog.allowedActions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")));
    X11Desktop::key(QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([&] { return ownedBy(dialog.id).id != 0; })) << "no question";

    QElapsedTimer clock;
    clock.start();
    program.terminate();
    ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }, 8000))
        << "still running " << clock.elapsed() << " ms after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(IniFile(SettingIniPath()).readString(kFormSettingSection, "frm_TolvanePlusMain_W"), "1024");
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_EQ(drive.readFile(QStringLiteral("home/print.pdf")), "an earlier print");
}
