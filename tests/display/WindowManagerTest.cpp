// The customer displays on a desktop with a window manager (openbox beside
// the virtual X server, started by tests/support/with-window-manager.sh):
// Twinview is maximised by the window manager where there is a second
// monitor, and a display's message box stays above its window.
#include "DisplayFixture.h"

#include "core/platform/IniFile.h"
#include "display/Twinview/TwinviewEntry.h"
#include "display/Twinview/Unit_SecondMain.h"
#include "support/FakeScreens.h"
#include "support/ToolRun.h"
#include "support/X11Desktop.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using X11Desktop::Window;

::testing::AssertionResult besideAWindowManager()
{
    if (X11Desktop::windowManager().isEmpty())
        return ::testing::AssertionFailure()
            << "runs beside a window manager (tests/support/with-window-manager.sh)";
    if (const QString tool = X11Desktop::missingTool(); !tool.isEmpty())
        return ::testing::AssertionFailure()
            << tool.toStdString() << " is not installed (scripts/setup.sh installs it)";
    return ::testing::AssertionSuccess();
}

// The window of this process with that title, as the window manager has it.
Window ownWindow(const QString &title)
{
    for (const Window &w : X11Desktop::windowsOf(QCoreApplication::applicationPid())) {
        if (w.titled(title))
            return w;
    }
    return {};
}

class WindowManagerTwinview : public DisplayFixture
{
protected:
    void SetUp() override
    {
        if (const auto ready = besideAWindowManager(); !ready)
            GTEST_SKIP() << ready.message();
        DisplayFixture::SetUp();
    }
    void TearDown() override
    {
        delete form.data();
        if (besideAWindowManager())
            DisplayFixture::TearDown();
    }
    QPointer<Tfrm_SecondMain> form;
};

} // namespace

TEST_F(WindowManagerTwinview, MaximisedWhereThereIsASecondMonitorElse1023x760)
{
    // The virtual X server has one monitor; the display is told of a second
    // one beside it and asks to be maximised there: the window manager
    // maximises it on the monitor there is.
    const QRect real = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *name;
        QList<ScreenInfo> monitors;
        bool maximised;
    };
    const Case cases[] = {
        {"second monitor",
         {FakeScreens::screen(real, true), FakeScreens::screen(real.translated(real.width(), 0))},
         true},
        {"one monitor", {FakeScreens::screen(real, true)}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setFormSetting(QStringLiteral("frm_SecondMain_L"), QStringLiteral("-1"));
        setFormSetting(QStringLiteral("frm_SecondMain_T"), QStringLiteral("-1"));
        FakeScreens screens(c.monitors);
        form = CreateTwinviewForm();
        ASSERT_TRUE(showWindow(form));
        Window shown;
        const bool settled = QTest::qWaitFor(
            [&] {
                shown = ownWindow(QStringLiteral("고객화면"));
                return shown.mapped
                    && shown.state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) == c.maximised;
            },
            10000);
        EXPECT_TRUE(settled) << shown.state.join(QLatin1Char(' ')).toStdString();
        if (c.maximised) {
            EXPECT_TRUE(shown.state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")));
            QRect onScreen;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    onScreen = ownWindow(QStringLiteral("고객화면")).geometry;
                    return onScreen == real;
                },
                5000))
                << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height();
        } else {
            QTest::qWait(300);
            EXPECT_EQ(ownWindow(QStringLiteral("고객화면")).geometry, QRect(0, 0, 1023, 760));
        }
        delete form.data();
    }
}

// Patronview as the main program starts it, on a demo drive whose host INI
// names no database server: its message box comes up above its full-screen
// window, belongs to it, and stays above it when the user clicks the window.
TEST(WindowManagerDisplay, TheMissingServerMessageStaysAboveTheDisplay)
{
    if (const auto ready = besideAWindowManager(); !ready)
        GTEST_SKIP() << ready.message();
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("drive_c"));
    const ToolRun demo = runTool(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-demo"), {drive});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    // No server: the main program has not started on it yet.
    IniFile hostIni(drive + QStringLiteral("/RT4400V6/RT4400V6.INI"));
    ASSERT_TRUE(hostIni.writeString(QStringLiteral("DATAPATH"), QStringLiteral("PATH"), QString()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANE_DRIVE_C"), drive);
    env.insert(QStringLiteral("TOLVANE_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    QProcess display;
    display.setProcessEnvironment(env);
    display.setProcessChannelMode(QProcess::MergedChannels);
    // A copy under a name of its own (a main program of another test stops
    // whatever process holds the program's name).
    const QString program = dir.filePath(QStringLiteral("display-under-test"));
    ASSERT_TRUE(QFile::copy(drive + QStringLiteral("/RT4400V6/Contents/TolvanePlus/Patronview"), program));
    display.start(program, {});
    ASSERT_TRUE(display.waitForStarted());
    const auto stop = qScopeGuard([&display] {
        display.kill();
        display.waitForFinished();
        if (::testing::Test::HasFailure())
            std::cerr << "Patronview's log:\n" << display.readAll().toStdString();
    });

    // Bottom to top: the display, then its box.
    const auto boxAbove = [&](QString *why) {
        const QList<Window> windows = X11Desktop::windowsOf(display.processId());
        qsizetype screen = -1;
        qsizetype box = -1;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (windows.at(i).titled(QStringLiteral("고객화면")))
                screen = i;
            else if (windows.at(i).titled(QStringLiteral("확인")) && windows.at(i).mapped)
                box = i;
        }
        *why = QStringLiteral("display at %1, box at %2").arg(screen).arg(box);
        return screen >= 0 && box > screen && windows.at(box).transientFor == windows.at(screen).id;
    };
    QString why;
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxAbove(&why); }, 20000)) << why.toStdString();
    // A click on the display does not bury the box.
    X11Desktop::click(QPoint(100, 300));
    QTest::qWait(500);
    EXPECT_TRUE(boxAbove(&why)) << why.toStdString();
    // Confirmed, the program ends.
    X11Desktop::key(QStringLiteral("Return"));
    EXPECT_TRUE(display.waitForFinished(10000));
}
