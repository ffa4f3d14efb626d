// The snapping rules as geometry: windows are plain rectangles on a fake
// desktop, moves and sizes are the messages a window's session sends.
#include "core/Magnetic.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace MessageCode;

void PrintTo(const TRect &r, std::ostream *os)
{
    *os << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}

namespace {

class FakeDesktop : public MagneticDesktop
{
public:
    struct Window
    {
        TRect rect;
        bool visible = true;
        bool maximized = false;
    };

    bool isWindow(WindowHandle wnd) const override { return windows.contains(wnd); }
    bool isVisible(WindowHandle wnd) const override
    {
        return windows.contains(wnd) && windows[wnd].visible;
    }
    bool isMaximized(WindowHandle wnd) const override
    {
        return windows.contains(wnd) && windows[wnd].maximized;
    }
    TRect windowRect(WindowHandle wnd) const override { return windows.value(wnd).rect; }
    TRect workArea() const override { return work; }
    QPoint cursorPos() const override { return cursor; }
    void moveWindows(const QList<Move> &moves) override
    {
        ++batches;
        for (const Move &move : moves)
            windows[move.wnd].rect.moveTo(move.topLeft.x(), move.topLeft.y());
    }

    QMap<WindowHandle, Window> windows;
    TRect work{0, 0, 1920, 1040};
    QPoint cursor;
    int batches = 0;
};

TRect rectAt(int x, int y, int w, int h)
{
    return {x, y, x + w, y + h};
}

constexpr WindowHandle Bar = 100;
constexpr WindowHandle P1 = 201;
constexpr WindowHandle P2 = 202;
constexpr WindowHandle P3 = 203;

class MagneticTest : public ::testing::Test
{
protected:
    MagneticTest()
    {
        auto owned = std::make_unique<FakeDesktop>();
        desk = owned.get();
        magnetic = new TMagnetic(std::move(owned));
        MagneticInstance = magnetic;
    }
    ~MagneticTest() override { delete magnetic; }

    void place(WindowHandle wnd, const TRect &rect, bool visible = true)
    {
        desk->windows[wnd] = {rect, visible, false};
    }
    bool add(WindowHandle wnd, WindowHandle parent)
    {
        TMagneticHook hook = nullptr;
        return magnetic->AddWindow(wnd, parent, hook);
    }
    bool glued(WindowHandle wnd) const
    {
        return magnetic->Entries()[magnetic->IndexOfWindow(wnd)].Glued;
    }
    // Sends one message through the hook, as a registered window does.
    bool send(WindowHandle wnd, uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0)
    {
        TMessage message{msg, wParam, lParam, 0};
        bool handled = false;
        MagneticWndHook(wnd, msg, message, handled);
        return handled;
    }
    // A whole move of wnd: grabbed at `from`, the cursor taken to `to`; the
    // window takes the rectangle the hook leaves and the session ends.
    TRect drag(WindowHandle wnd, QPoint from, QPoint to)
    {
        desk->cursor = from;
        send(wnd, WM_ENTERSIZEMOVE);
        desk->cursor = to;
        TRect proposed = desk->windows[wnd].rect;
        proposed.offset(to.x() - from.x(), to.y() - from.y());
        send(wnd, WM_MOVING, 0, reinterpret_cast<intptr_t>(&proposed));
        desk->windows[wnd].rect = proposed;
        send(wnd, WM_EXITSIZEMOVE);
        return proposed;
    }
    TRect size(WindowHandle wnd, uintptr_t edge, TRect proposed)
    {
        send(wnd, WM_ENTERSIZEMOVE);
        send(wnd, WM_SIZING, edge, reinterpret_cast<intptr_t>(&proposed));
        return proposed;
    }
    TRect rectOf(WindowHandle wnd) const { return desk->windows[wnd].rect; }

    FakeDesktop *desk = nullptr;
    TMagnetic *magnetic = nullptr;
};

TEST_F(MagneticTest, CreatedWithDistanceTenAndOnlyTheUnusedElements)
{
    EXPECT_EQ(magnetic->SnapWidth(), 10);
    EXPECT_EQ(magnetic->Count(), 0);
    EXPECT_EQ(magnetic->Entries().size(), 1);
    EXPECT_EQ(magnetic->Rects().size(), 1);
    EXPECT_EQ(magnetic->IndexOfWindow(0), -1);
}

// A panel beside the bar whose left edge is taken near the bar's right edge.
TEST_F(MagneticTest, PanelSnapsToTheBarWithinFourteenPixelsNotFifteen)
{
    magnetic->setSnapWidth(15);
    place(Bar, rectAt(0, 0, 1024, 98));
    place(P1, rectAt(1300, 20, 200, 300));
    ASSERT_TRUE(add(Bar, 0));
    ASSERT_TRUE(add(P1, Bar));

    struct Case
    {
        int gap;  // wanted distance of the panel's left edge from the bar's right edge
        int left; // where it lands
    } cases[] = {{14, 1024}, {15, 1039}, {-14, 1024}, {-15, 1009}, {0, 1024}};
    for (const Case &c : cases) {
        place(P1, rectAt(1300, 20, 200, 300));
        const TRect r = drag(P1, {1350, 30}, {1350 - 1300 + 1024 + c.gap, 30});
        EXPECT_EQ(r.Left, c.left) << "gap " << c.gap;
        EXPECT_EQ(r.width(), 200);
        EXPECT_EQ(r.Top, 20) << "gap " << c.gap;
    }
}

TEST_F(MagneticTest, MovedPanelSnapsToTheWorkAreaAndToGluedPanels)
{
    place(Bar, rectAt(600, 0, 800, 98));
    place(P1, rectAt(600, 98, 200, 200)); // glued below the bar
    place(P2, rectAt(100, 500, 200, 200));
    add(Bar, 0);
    add(P1, Bar);
    add(P2, Bar);
    ASSERT_TRUE(glued(P1));
    ASSERT_FALSE(glued(P2));

    // 6 pixels from the work area's left edge and 4 from its bottom.
    TRect r = drag(P2, {150, 550}, {150 - 94, 550 + 336});
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Bottom, 1040);

    // Beside the glued panel: a moved panel snaps to it like to any other.
    place(P2, rectAt(100, 500, 200, 200));
    r = drag(P2, {150, 550}, {150 + 305, 550 - 350});
    EXPECT_EQ(r.Right, 600);
    EXPECT_EQ(rectOf(P1), rectAt(600, 98, 200, 200)) << "a panel moves alone";
}

TEST_F(MagneticTest, GluedPanelCarriedByTheBarSnapsToLoosePanelsButNotToTheWorkArea)
{
    place(Bar, rectAt(300, 300, 400, 98));
    place(P1, rectAt(300, 398, 200, 100));
    place(P2, rectAt(900, 420, 100, 100)); // loose, right of the glued panel
    add(Bar, 0);
    add(P1, Bar);
    add(P2, Bar);
    ASSERT_TRUE(glued(P1));
    ASSERT_FALSE(glued(P2));

    // P1's right edge would come 8 pixels short of P2: the group snaps.
    TRect bar = drag(Bar, {400, 320}, {792, 320});
    EXPECT_EQ(bar, rectAt(700, 300, 400, 98));
    EXPECT_EQ(rectOf(P1), rectAt(700, 398, 200, 100));
    EXPECT_EQ(desk->batches, 1);

    // P1's bottom 7 pixels from the work area's bottom: no snap.
    place(Bar, rectAt(300, 800, 400, 98));
    place(P1, rectAt(300, 898, 200, 100));
    magnetic->UpdateGlue();
    ASSERT_TRUE(glued(P1));
    bar = drag(Bar, {400, 820}, {400, 855});
    EXPECT_EQ(bar.Top, 835);
    EXPECT_EQ(rectOf(P1).Bottom, 1033);

    // Panels carried together are no targets of each other: P1 carried 6
    // pixels would otherwise snap back to where P3 started.
    place(Bar, rectAt(300, 300, 400, 98));
    place(P1, rectAt(300, 398, 200, 100));
    place(P3, rectAt(500, 398, 100, 100));
    add(P3, Bar);
    ASSERT_TRUE(glued(P3));
    bar = drag(Bar, {400, 320}, {406, 320});
    EXPECT_EQ(bar.Left, 306);
    EXPECT_EQ(rectOf(P1).Left, 306);
    EXPECT_EQ(rectOf(P3).Left, 506);
}

TEST_F(MagneticTest, ChainOfPanelsMovesWithTheBarUntilTheUpperOneHides)
{
    magnetic->setSnapWidth(15);
    place(Bar, rectAt(200, 100, 600, 98));
    place(P1, rectAt(200, 198, 300, 100)); // touches the bar
    place(P2, rectAt(250, 298, 300, 100)); // touches only P1
    add(Bar, 0);
    add(P2, Bar); // registered before its link, so the glue must spread
    add(P1, Bar);
    ASSERT_TRUE(glued(P1));
    ASSERT_TRUE(glued(P2));

    drag(Bar, {300, 120}, {400, 170});
    EXPECT_EQ(rectOf(Bar), rectAt(300, 150, 600, 98));
    EXPECT_EQ(rectOf(P1), rectAt(300, 248, 300, 100));
    EXPECT_EQ(rectOf(P2), rectAt(350, 348, 300, 100));

    // The upper panel hides and says so.
    desk->windows[P1].visible = false;
    TWindowPos hidden{SWP_HIDEWINDOW};
    send(P1, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<intptr_t>(&hidden));
    EXPECT_FALSE(glued(P1));
    EXPECT_FALSE(glued(P2));

    drag(Bar, {400, 170}, {500, 170});
    EXPECT_EQ(rectOf(Bar).Left, 400);
    EXPECT_EQ(rectOf(P2), rectAt(350, 348, 300, 100)) << "the lower panel stays";
    EXPECT_EQ(rectOf(P1), rectAt(300, 248, 300, 100)) << "a hidden panel is not carried";
}

// Beside a window manager a window's geometry follows the manager's
// confirmations, late and one move at a time: at the move's end a carried
// panel may still report an earlier step. It stays glued, and the next drag
// carries it.
TEST_F(MagneticTest, APanelReportedAtAnEarlierStepAtTheMovesEndStaysGlued)
{
    place(Bar, rectAt(0, 0, 600, 98));
    place(P1, rectAt(0, 98, 300, 100));
    add(Bar, 0);
    add(P1, Bar);
    ASSERT_TRUE(glued(P1));

    desk->cursor = {50, 30};
    send(Bar, WM_ENTERSIZEMOVE);
    desk->cursor = {150, 63};
    TRect step1 = rectAt(100, 33, 600, 98);
    send(Bar, WM_MOVING, 0, reinterpret_cast<intptr_t>(&step1));
    desk->windows[Bar].rect = step1;
    const TRect p1AtStep1 = rectOf(P1);
    EXPECT_EQ(p1AtStep1, rectAt(100, 131, 300, 100));
    desk->cursor = {350, 130};
    TRect step2 = rectAt(300, 100, 600, 98);
    send(Bar, WM_MOVING, 0, reinterpret_cast<intptr_t>(&step2));
    desk->windows[Bar].rect = step2;
    ASSERT_EQ(rectOf(P1), rectAt(300, 198, 300, 100));
    // The manager confirms the panel's first step only now.
    desk->windows[P1].rect = p1AtStep1;
    send(Bar, WM_EXITSIZEMOVE);
    EXPECT_TRUE(glued(P1));

    desk->windows[P1].rect = rectAt(300, 198, 300, 100);
    drag(Bar, {350, 130}, {450, 130});
    EXPECT_EQ(rectOf(P1), rectAt(400, 198, 300, 100));
}

TEST_F(MagneticTest, RectsTouch)
{
    const TRect a = rectAt(0, 0, 100, 100);
    struct Case
    {
        const char *what;
        TRect b;
        bool touch;
    } cases[] = {
        {"side by side", rectAt(100, 20, 50, 50), true},
        {"stacked", rectAt(10, 100, 50, 50), true},
        {"corner only", rectAt(100, 100, 50, 50), true},
        {"overlap with a common edge", rectAt(0, 50, 60, 80), true},
        {"same rectangle", a, true},
        {"inside, sharing the top", rectAt(20, 0, 30, 30), true},
        {"overlap without a common edge", rectAt(50, 50, 100, 100), false},
        {"inside, no common edge", rectAt(20, 20, 30, 30), false},
        {"one pixel gap beside", rectAt(101, 0, 50, 50), false},
        {"one pixel gap below", rectAt(0, 101, 50, 50), false},
        {"edge line shared across a gap", rectAt(0, 300, 100, 50), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TMagnetic::RectsTouch(a, c.b), c.touch) << c.what;
        EXPECT_EQ(TMagnetic::RectsTouch(c.b, a), c.touch) << c.what << " (swapped)";
    }
}

TEST_F(MagneticTest, GlueNeedsASharedEdgeLineAndAShownRegisteredParent)
{
    place(Bar, rectAt(0, 0, 1000, 98));
    place(P1, rectAt(1000, 98, 200, 200)); // the bar's corner only
    place(P2, rectAt(1100, 150, 200, 200)); // overlaps P1, no common edge
    place(P3, rectAt(0, 98, 100, 100), false); // would touch, but hidden
    add(Bar, 0);
    add(P1, Bar);
    add(P2, Bar);
    add(P3, Bar);
    EXPECT_TRUE(glued(P1));
    EXPECT_FALSE(glued(P2));
    EXPECT_FALSE(glued(P3));
    EXPECT_FALSE(glued(Bar)) << "the bar has no parent";

    // A parent that is a window but not registered glues nothing.
    constexpr WindowHandle Stranger = 300;
    constexpr WindowHandle Child = 301;
    place(Stranger, rectAt(0, 600, 100, 100));
    place(Child, rectAt(100, 600, 100, 100));
    ASSERT_TRUE(add(Child, Stranger));
    EXPECT_FALSE(glued(Child));
}

TEST_F(MagneticTest, AddWindowRefusalsEmptyTheHook)
{
    place(Bar, rectAt(0, 0, 100, 98));
    TMagneticHook hook = MagneticWndHook;
    EXPECT_FALSE(magnetic->AddWindow(999, 0, hook)) << "no such window";
    EXPECT_EQ(hook, nullptr);
    hook = MagneticWndHook;
    EXPECT_FALSE(magnetic->AddWindow(Bar, 998, hook)) << "no such parent";
    EXPECT_EQ(hook, nullptr);
    EXPECT_EQ(magnetic->Count(), 0);

    // The same variable handed twice: the second call empties it.
    ASSERT_TRUE(magnetic->AddWindow(Bar, 0, hook));
    EXPECT_EQ(hook, &MagneticWndHook);
    EXPECT_FALSE(magnetic->AddWindow(Bar, 0, hook));
    EXPECT_EQ(hook, nullptr);
    EXPECT_EQ(magnetic->Count(), 1);
    EXPECT_EQ(magnetic->IndexOfWindow(Bar), 1);

    // Its own parent is no parent.
    place(P1, rectAt(0, 98, 100, 100));
    ASSERT_TRUE(magnetic->AddWindow(P1, P1, hook));
    EXPECT_EQ(magnetic->Entries()[2].Parent, WindowHandle(0));
    EXPECT_EQ(magnetic->Entries().size(), 3);
    EXPECT_EQ(magnetic->Rects().size(), 3);
}

TEST_F(MagneticTest, MaximisedWindowCoversTheWorkArea)
{
    place(P1, rectAt(400, 400, 100, 100));
    desk->windows[P1].maximized = true;
    place(P2, rectAt(700, 420, 100, 100));
    add(P1, 0);
    add(P2, 0);
    // Left 8 pixels from P1's own left edge, their vertical ranges overlapping.
    const TRect r = drag(P2, {750, 450}, {750 - 292, 450});
    EXPECT_EQ(r.Left, 408) << "the maximised window's own rectangle is no target";
    send(P2, WM_ENTERSIZEMOVE);
    EXPECT_EQ(magnetic->Rects()[1], desk->work);
    EXPECT_EQ(magnetic->Rects()[2], r);
}

TEST_F(MagneticTest, SizingSnapsOnlyTheDraggedEdges)
{
    magnetic->setSnapWidth(15);
    place(Bar, rectAt(0, 0, 1024, 98));
    place(P1, rectAt(400, 110, 100, 100));
    place(P2, rectAt(1000, 300, 10, 100)); // narrow: both its edges within reach
    add(Bar, 0);
    add(P1, Bar);
    add(P2, Bar);

    struct Case
    {
        const char *what;
        uintptr_t edge;
        TRect proposed;
        TRect expected;
    } cases[] = {
        // Left edge 8 from the work area; top 12 from the bar's bottom and
        // bottom near nothing: top and bottom are never changed for edge 1.
        {"left", WMSZ_LEFT, rectAt(8, 110, 492, 100), {0, 110, 500, 210}},
        {"left, second test wins", WMSZ_LEFT, {1004, 300, 1200, 400}, {1010, 300, 1200, 400}},
        {"right onto the far edge", WMSZ_RIGHT, {400, 300, 1012, 400}, {400, 300, 1010, 400}},
        {"top to the bar's bottom", WMSZ_TOP, {400, 108, 500, 210}, {400, 98, 500, 210}},
        {"bottom-right both", WMSZ_BOTTOMRIGHT, {400, 110, 1015, 1030}, {400, 110, 1010, 1040}},
        {"out of reach", WMSZ_BOTTOM, {400, 110, 500, 600}, {400, 110, 500, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(size(P1, c.edge, c.proposed), c.expected) << c.what;
}

TEST_F(MagneticTest, RemoveWindow)
{
    place(Bar, rectAt(0, 0, 1000, 98));
    place(P1, rectAt(0, 98, 100, 100));
    place(P2, rectAt(100, 98, 100, 100));
    add(P1, Bar); // its parent registers later
    add(Bar, 0);
    add(P2, Bar);
    magnetic->UpdateGlue();
    ASSERT_TRUE(glued(P1));

    EXPECT_FALSE(magnetic->RemoveWindow(999));
    EXPECT_EQ(magnetic->Count(), 3);

    EXPECT_TRUE(magnetic->RemoveWindow(Bar));
    EXPECT_EQ(magnetic->Count(), 2);
    EXPECT_EQ(magnetic->Entries().size(), 3);
    EXPECT_EQ(magnetic->Rects().size(), 3);
    EXPECT_EQ(magnetic->IndexOfWindow(P1), 1);
    EXPECT_EQ(magnetic->IndexOfWindow(P2), 2);
    EXPECT_EQ(magnetic->IndexOfWindow(Bar), -1);
    EXPECT_EQ(magnetic->Entries()[1].Parent, WindowHandle(0));
    EXPECT_EQ(magnetic->Entries()[2].Parent, WindowHandle(0));
    EXPECT_FALSE(glued(P1));
    EXPECT_FALSE(glued(P2));
    EXPECT_FALSE(magnetic->RemoveWindow(Bar));
}

TEST_F(MagneticTest, OnlyTheNamedNotificationsUpdateTheGlue)
{
    place(Bar, rectAt(0, 0, 1000, 98));
    place(P1, rectAt(0, 98, 100, 100));
    add(Bar, 0);
    add(P1, Bar);
    ASSERT_TRUE(glued(P1));

    TWindowPos shown{SWP_SHOWWINDOW};
    TWindowPos moved{0x0002};
    struct Case
    {
        const char *what;
        uint32_t msg;
        uintptr_t wParam;
        intptr_t lParam;
        bool updates;
    } cases[] = {
        {"end of a move", WM_EXITSIZEMOVE, 0, 0, true},
        {"command", WM_COMMAND, 0, 0, true},
        {"minimise", WM_SYSCOMMAND, SC_MINIMIZE, 0, true},
        {"restore", WM_SYSCOMMAND, SC_RESTORE, 0, true},
        {"maximise", WM_SYSCOMMAND, 0xF030, 0, false},
        {"minimise with other bits", WM_SYSCOMMAND, SC_MINIMIZE | 2, 0, false},
        {"shown", WM_WINDOWPOSCHANGED, 0, reinterpret_cast<intptr_t>(&shown), true},
        {"moved only", WM_WINDOWPOSCHANGED, 0, reinterpret_cast<intptr_t>(&moved), false},
        {"start of a move", WM_ENTERSIZEMOVE, 0, 0, false},
        {"hit test", WM_NCHITTEST, 0, 0, false},
    };
    for (const Case &c : cases) {
        place(P1, rectAt(0, 98, 100, 100));
        magnetic->UpdateGlue();
        place(P1, rectAt(0, 300, 100, 100)); // moved away behind the object's back
        EXPECT_FALSE(send(P1, c.msg, c.wParam, c.lParam)) << c.what;
        EXPECT_EQ(glued(P1), !c.updates) << c.what;
    }
}

TEST_F(MagneticTest, MovingAndSizingAreHandledWithResultOne)
{
    place(P1, rectAt(500, 500, 100, 100));
    add(P1, 0);
    desk->cursor = {510, 510};
    send(P1, WM_ENTERSIZEMOVE);
    EXPECT_EQ(magnetic->StartCursor(), QPoint(510, 510));
    EXPECT_EQ(magnetic->GrabOffset().X, -10);
    EXPECT_EQ(magnetic->GrabOffset().Y, -10);

    // The place comes from the cursor, whatever rectangle was proposed.
    desk->cursor = {530, 540};
    TRect proposed = rectAt(0, 0, 100, 100);
    TMessage message = TMessage::withRect(WM_MOVING, 0, proposed);
    bool handled = false;
    EXPECT_TRUE(MagneticWndHook(P1, WM_MOVING, message, handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(message.Result, 1);
    EXPECT_EQ(proposed, rectAt(520, 530, 100, 100));

    // A window that is not registered is not moved by the grab of another.
    place(P2, rectAt(5, 5, 10, 10));
    TRect other = rectAt(5, 5, 10, 10);
    message = TMessage::withRect(WM_MOVING, 0, other);
    EXPECT_TRUE(MagneticWndHook(P2, WM_MOVING, message, handled));
    EXPECT_FALSE(handled);
    EXPECT_EQ(other, rectAt(5, 5, 10, 10));
}

TEST_F(MagneticTest, HookAnswersFalseOnceTheObjectIsGone)
{
    place(Bar, rectAt(0, 0, 100, 98));
    TMagneticHook hook = nullptr;
    ASSERT_TRUE(magnetic->AddWindow(Bar, 0, hook));
    delete magnetic;
    magnetic = nullptr;
    EXPECT_EQ(MagneticInstance, nullptr);

    TRect proposed = rectAt(3, 3, 100, 98);
    TMessage message = TMessage::withRect(WM_MOVING, 0, proposed);
    bool handled = true;
    EXPECT_FALSE(hook(Bar, WM_MOVING, message, handled));
    EXPECT_FALSE(handled);
    EXPECT_EQ(proposed, rectAt(3, 3, 100, 98));
}

TEST_F(MagneticTest, AnotherObjectGoingAwayLeavesTheInstance)
{
    delete new TMagnetic(std::make_unique<FakeDesktop>());
    EXPECT_EQ(MagneticInstance, magnetic);
}

} // namespace
