// The frameless windows' side of the snapping contract, with real widgets:
// which notifications reach the hook and when, the move and size sessions
// driven by the mouse, hit testing and the window lock.
#include "core/Unit_Const.h"
#include "core/ui/SnapWindow.h"
#include "support/WindowMouse.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace MessageCode;

namespace {

// One hook call as the test keeps it. The rectangle is filled only for WM_MOVING and WM_SIZING,
// after the hook has changed it, and posFlags only for WM_WINDOWPOSCHANGED; other messages keep
// zeros.
struct Logged
{
    uint32_t msg = 0;
    uintptr_t wParam = 0;
    TRect rect;
    uint32_t posFlags = 0;
};

// Shared by every window whose PanelHook is recordingHook, so with two windows their calls
// interleave in one order. The fixture empties it after exposure, so showing the window is never
// counted.
QList<Logged> hookLog;
// What the recording hook does to a proposed rectangle: snap its left edge
// to a multiple of this (0: leave it).
int hookGrid = 0;

// Logs every message and always returns true. For a proposed rectangle it also sets handled and
// Result 1. With hookGrid set, it moves the whole rectangle on WM_MOVING but only the left edge on
// WM_SIZING, so a size keeps its right edge.
bool recordingHook(WindowHandle, uint32_t msg, TMessage &message, bool &handled)
{
    Logged entry{msg, message.WParam, {}, 0};
    if (msg == WM_MOVING || msg == WM_SIZING) {
        auto *rect = reinterpret_cast<TRect *>(message.LParam);
        if (hookGrid > 0) {
            // Rounds to the nearest multiple. With a grid of 50, a left of 263 gives (263 + 25) /
            // 50 * 50 = 250, and 320 gives 300.
            const int left = (rect->Left + hookGrid / 2) / hookGrid * hookGrid;
            if (msg == WM_MOVING)
                rect->moveTo(left, rect->Top);
            else
                rect->Left = left;
        }
        entry.rect = *rect;
        handled = true;
        message.Result = 1;
    } else if (msg == WM_WINDOWPOSCHANGED) {
        entry.posFlags = reinterpret_cast<TWindowPos *>(message.LParam)->flags;
    }
    hookLog.append(entry);
    return true;
}

// Reduces the log to message codes, so a test can compare the order of notifications with one
// list.
QList<uint32_t> codes()
{
    QList<uint32_t> result;
    for (const Logged &entry : hookLog)
        result.append(entry.msg);
    return result;
}

using WindowMouse::moveTo;
using WindowMouse::press;
using WindowMouse::release;

// The window is at (300, 200), 200 x 100, with the handle label at (20, 20), so the handle's point
// (10, 10) is (330, 230) on screen. Every drag below is traced from there.
class SnapWindowTest : public ::testing::Test
{
protected:
    SnapWindowTest()
    {
        hookLog.clear();
        hookGrid = 0;
        // WindowLock is global; it is cleared here and in the destructor so no test leaves a lock
        // behind.
        WindowLock = false;
        window.setGeometry(300, 200, 200, 100);
        handle = new QLabel(QStringLiteral("title"), &window);
        handle->setGeometry(20, 20, 100, 30);
        window.addDragHandle(handle, SnapWindow::DragRule::StopsWhileLocked);
        window.PanelHook() = recordingHook;
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        hookLog.clear();
    }
    ~SnapWindowTest() override { WindowLock = false; }

    SnapWindow window;
    QLabel *handle = nullptr;
};

TEST_F(SnapWindowTest, DragThroughAHandleProposesEveryStepToTheHookFirst)
{
    hookGrid = 50;
    const QPoint start = handle->mapToGlobal(QPoint(10, 10)); // (330, 230)
    press(handle, {10, 10});
    moveTo(handle, start + QPoint(20, 5));
    moveTo(handle, start + QPoint(-37, 40));
    release(handle, start + QPoint(-37, 40));

    // One enter and one exit bracket the session, and each mouse move between them becomes one
    // WM_MOVING.
    EXPECT_EQ(codes(), (QList<uint32_t>{WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVING, WM_EXITSIZEMOVE}));
    ASSERT_EQ(hookLog.size(), 4);
    // Proposed from the start place and the cursor; the hook's change is
    // what the window takes.
    EXPECT_EQ(hookLog[1].rect, (TRect{300, 205, 500, 305}));
    // The start place (300, 200) plus the cursor's (-37, 40) gives a left of 263, which the grid
    // turns into 250; the window takes that rectangle, not the raw one.
    EXPECT_EQ(hookLog[2].rect, (TRect{250, 240, 450, 340}));
    EXPECT_EQ(window.geometry(), QRect(250, 240, 200, 100));

    // The session is over: the mouse no longer moves the window.
    moveTo(handle, handle->mapToGlobal(QPoint(30, 10)));
    // After release the cursor moves 20 pixels further right, yet the geometry stays.
    EXPECT_EQ(window.geometry(), QRect(250, 240, 200, 100));
}

TEST_F(SnapWindowTest, EdgesSizeTheWindowWithinItsLimits)
{
    window.setMinimumWidth(150);
    // Left strip: the right edge stays.
    press(&window, {2, 60});
    moveTo(&window, {262, 260});
    release(&window, {262, 260});
    ASSERT_EQ(codes(), (QList<uint32_t>{WM_ENTERSIZEMOVE, WM_SIZING, WM_EXITSIZEMOVE}));
    EXPECT_EQ(hookLog[1].wParam, WMSZ_LEFT);
    // The press at x 2 is screen x 302. Moving to 262 shifts the left edge by -40 to 260 while the
    // right stays at 500, so the width becomes 240.
    EXPECT_EQ(window.geometry(), QRect(260, 200, 240, 100));

    // Narrower than the minimum: held at it, still by the left edge.
    hookLog.clear();
    press(&window, {2, 60});
    moveTo(&window, {420, 300});
    release(&window, {420, 300});
    // From screen x 262 to 420 the left would reach 418 and leave a width of 82. The minimum holds
    // the width at 150, so the left is 500 - 150 = 350.
    EXPECT_EQ(window.geometry(), QRect(350, 200, 150, 100));

    // Bottom strip, away from the sides.
    hookLog.clear();
    press(&window, {80, 97});
    moveTo(&window, {400, 327});
    release(&window, {400, 327});
    ASSERT_EQ(hookLog.size(), 3);
    EXPECT_EQ(hookLog[1].wParam, WMSZ_BOTTOM);
    // The press at (80, 97) is screen (430, 297). Moving to (400, 327) adds 30 to the height, and
    // the bottom edge ignores the horizontal part.
    EXPECT_EQ(window.geometry(), QRect(350, 200, 150, 130));
}

// The cases show a five-pixel border on the 200 x 100 window. At the corners left wins over top
// and bottom, top over right, and right over bottom.
TEST_F(SnapWindowTest, HitTest)
{
    struct Case
    {
        QPoint pos;
        int hit;
    } cases[] = {
        {{2, 50}, HTLEFT},    {{4, 50}, HTLEFT},      {{5, 50}, HTCLIENT},  {{100, 2}, HTTOP},
        {{2, 2}, HTLEFT},     {{197, 2}, HTTOP},      {{195, 50}, HTRIGHT}, {{194, 50}, HTCLIENT},
        {{100, 95}, HTBOTTOM}, {{197, 97}, HTRIGHT}, {{3, 97}, HTLEFT},    {{100, 50}, HTCLIENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(window.hitTest(c.pos), c.hit) << c.pos.x() << "," << c.pos.y();

    // With the lock on, every point, the client area too, gives HTNOWHERE.
    WindowLock = true;
    for (const Case &c : cases)
        EXPECT_EQ(window.hitTest(c.pos), HTNOWHERE);
    // A window not stopped by the lock gets its edges back while WindowLock stays set.
    window.setStoppedByWindowLock(false);
    EXPECT_EQ(window.hitTest({2, 50}), HTLEFT);
}

TEST_F(SnapWindowTest, TheLockStopsEdgesAndLockedHandlesButNotOtherHandles)
{
    auto *title = new QLabel(QStringLiteral("bar title"), &window);
    title->setGeometry(130, 20, 60, 30);
    title->show();
    window.addDragHandle(title, SnapWindow::DragRule::Always);
    WindowLock = true;

    press(&window, {2, 60});
    moveTo(&window, {250, 260});
    release(&window, {250, 260});
    press(handle, {10, 10});
    moveTo(handle, handle->mapToGlobal(QPoint(60, 60)));
    release(handle, handle->mapToGlobal(QPoint(60, 60)));
    // Not even WM_ENTERSIZEMOVE arrives, so a locked press starts no session.
    EXPECT_TRUE(hookLog.isEmpty());
    EXPECT_EQ(window.geometry(), QRect(300, 200, 200, 100));

    const QPoint grip = title->mapToGlobal(QPoint(5, 5));
    press(title, {5, 5});
    moveTo(title, grip + QPoint(40, 30));
    release(title, grip + QPoint(40, 30));
    // The grip moved by (40, 30) takes the window from (300, 200) to (340, 230).
    EXPECT_EQ(window.geometry(), QRect(340, 230, 200, 100));
}

TEST_F(SnapWindowTest, PressOnAControlInsideAHandleIsNoDrag)
{
    auto *box = new QWidget(&window);
    box->setGeometry(10, 55, 180, 40);
    auto *label = new QLabel(QStringLiteral("text"), box);
    label->setGeometry(10, 5, 60, 20);
    box->show();
    window.addDragHandle(box, SnapWindow::DragRule::StopsWhileLocked);

    press(label, {5, 5});
    moveTo(label, label->mapToGlobal(QPoint(40, 40)));
    release(label, label->mapToGlobal(QPoint(40, 40)));
    // A press on a child of the handle starts no session.
    EXPECT_TRUE(hookLog.isEmpty());
    EXPECT_EQ(window.pos(), QPoint(300, 200));

    const QPoint target = box->mapToGlobal(QPoint(130, 30));
    press(box, {120, 30});
    moveTo(box, target);
    release(box, target);
    // A press at box x 120 moved to box x 130 shifts the window 10 pixels right.
    EXPECT_EQ(window.pos(), QPoint(310, 200));
}

TEST_F(SnapWindowTest, StateChangesAndClicksReachTheHookAfterTheyHappen)
{
    // A window watches the buttons it has when it is first shown.
    SnapWindow bar;
    auto *button = new QPushButton(QStringLiteral("toggle"), &bar);
    SnapWindow other;
    // Only other passes WM_WINDOWPOSCHANGED, so its hide inside the click handler is reported
    // while bar's own show and hide stay quiet.
    other.setPassesWindowPosChanged(true);
    other.setGeometry(600, 200, 100, 100);
    QObject::connect(button, &QPushButton::clicked, &other, [&] {
        other.hide();
        hookLog.append({0xFFFF, 0, {}, 0}); // the click handler's mark
    });
    bar.PanelHook() = recordingHook;
    other.PanelHook() = recordingHook;
    bar.show();
    other.show();
    hookLog.clear();

    QTest::mouseClick(button, Qt::LeftButton);
    // The hide is reported during the handler, before its mark. Bar's WM_COMMAND for the click
    // comes only after the clicked handler has run.
    ASSERT_EQ(codes(), (QList<uint32_t>{WM_WINDOWPOSCHANGED, 0xFFFF, WM_COMMAND}));
    EXPECT_EQ(hookLog[0].posFlags, SWP_HIDEWINDOW);

    hookLog.clear();
    other.show();
    ASSERT_EQ(codes(), QList<uint32_t>{WM_WINDOWPOSCHANGED});
    EXPECT_EQ(hookLog[0].posFlags, SWP_SHOWWINDOW);

    // Without the setting, showing and hiding stay quiet.
    hookLog.clear();
    bar.hide();
    bar.show();
    EXPECT_TRUE(hookLog.isEmpty());

    bar.showMinimized();
    bar.showNormal();
    bar.setWindowState(Qt::WindowMaximized);
    // Minimize and restore each give one WM_SYSCOMMAND, while maximizing through setWindowState
    // adds no entry.
    ASSERT_EQ(codes(), (QList<uint32_t>{WM_SYSCOMMAND, WM_SYSCOMMAND}));
    EXPECT_EQ(hookLog[0].wParam, SC_MINIMIZE);
    EXPECT_EQ(hookLog[1].wParam, SC_RESTORE);
}

TEST_F(SnapWindowTest, WithoutAHookTheWindowMovesPlainly)
{
    window.PanelHook() = nullptr;
    const QPoint start = handle->mapToGlobal(QPoint(10, 10));
    press(handle, {10, 10});
    moveTo(handle, start + QPoint(33, -17));
    release(handle, start + QPoint(33, -17));
    // With no hook the window takes the raw proposal: (300, 200) plus (33, -17).
    EXPECT_EQ(window.pos(), QPoint(333, 183));
}

} // namespace
