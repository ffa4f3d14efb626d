#include "core/Magnetic.h"

#include "core/ui/QtMagneticDesktop.h"

#include <cstdlib>

using namespace MessageCode;

TMagnetic *MagneticInstance = nullptr;

namespace {

// Whether the ranges low..high of two rectangles overlap or come within W.
bool withinReach(int low, int high, int otherLow, int otherHigh, int W)
{
    return low < otherHigh + W && otherLow - W < high;
}

// The four edge tests of one direction: the last edge of the moving range
// within W of an edge of the target sets the shift.
void snapRange(int low, int high, int otherLow, int otherHigh, int W, int &shift)
{
    if (std::abs(low - otherLow) < W)
        shift = otherLow - low;
    if (std::abs(low - otherHigh) < W)
        shift = otherHigh - low;
    if (std::abs(high - otherLow) < W)
        shift = otherLow - high;
    if (std::abs(high - otherHigh) < W)
        shift = otherHigh - high;
}

// The eight edge tests of a moving rectangle A against a target O.
void snapEdges(const TRect &A, const TRect &O, int W, int &dx, int &dy)
{
    if (withinReach(A.Top, A.Bottom, O.Top, O.Bottom, W))
        snapRange(A.Left, A.Right, O.Left, O.Right, W, dx);
    if (withinReach(A.Left, A.Right, O.Left, O.Right, W))
        snapRange(A.Top, A.Bottom, O.Top, O.Bottom, W, dy);
}

// One edge of a sized rectangle: the edge as proposed (from) snaps to the
// target's near or far edge, the second test winning.
void snapEdge(int from, int targetNear, int targetFar, int W, int &edge)
{
    if (std::abs(from - targetNear) < W)
        edge = targetNear;
    if (std::abs(from - targetFar) < W)
        edge = targetFar;
}

} // namespace

TMagnetic::TMagnetic(std::unique_ptr<MagneticDesktop> desktop)
    : m_Entries(1)
    , m_Rects(1)
    , m_desktop(desktop ? std::move(desktop) : std::make_unique<QtMagneticDesktop>())
{
}

TMagnetic::~TMagnetic()
{
    // Only the object in force clears the global: another one (a test's)
    // going away must not leave the program's object unreachable.
    if (MagneticInstance == this)
        MagneticInstance = nullptr;
    m_Entries.clear();
    m_Rects.clear();
    m_Count = 0;
}

bool TMagnetic::AddWindow(WindowHandle Wnd, WindowHandle Parent, TMagneticHook &Hook)
{
    Hook = nullptr;
    if (IndexOfWindow(Wnd) >= 0)
        return false;
    if (!m_desktop->isWindow(Wnd) || (Parent != 0 && !m_desktop->isWindow(Parent)))
        return false;
    ++m_Count;
    m_Entries.append(TMagneticEntry{Wnd, Parent == Wnd ? WindowHandle(0) : Parent, false});
    m_Rects.append(TRect{});
    UpdateGlue();
    Hook = MagneticWndHook;
    return true;
}

bool TMagnetic::RemoveWindow(WindowHandle Wnd)
{
    const int index = IndexOfWindow(Wnd);
    if (index < 0)
        return false;
    m_Entries.removeAt(index);
    m_Rects.removeAt(index);
    --m_Count;
    for (int i = 1; i <= m_Count; ++i) {
        if (m_Entries[i].Parent == Wnd)
            m_Entries[i].Parent = 0;
    }
    UpdateGlue();
    return true;
}

int TMagnetic::IndexOfWindow(WindowHandle Wnd) const
{
    if (Wnd == 0)
        return -1;
    for (int i = 1; i <= m_Count; ++i) {
        if (m_Entries[i].Wnd == Wnd)
            return i;
    }
    return -1;
}

void TMagnetic::HandleMessage(WindowHandle Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam,
                              intptr_t &Result, bool &Handled)
{
    Handled = false;
    // The grab offset is taken for registered windows only: a stranger's
    // move (a form holding a hook it did not get for itself) would jump by
    // another window's offset, so it is left to the form's own handling.
    if (Msg == WM_MOVING && IndexOfWindow(Wnd) < 0)
        return;
    switch (Msg) {
    case WM_ENTERSIZEMOVE:
        m_Placed.clear();
        captureRects(Wnd);
        break;
    case WM_MOVING:
    case WM_SIZING: {
        auto *proposed = reinterpret_cast<TRect *>(LParam);
        if (!proposed)
            return;
        TRect R = *proposed;
        if (Msg == WM_MOVING)
            SnapMoving(Wnd, R);
        else
            SnapSizing(Wnd, R, int(WParam));
        *proposed = R;
        Handled = true;
        Result = 1;
        break;
    }
    case WM_EXITSIZEMOVE:
        UpdateGlue();
        m_Placed.clear();
        break;
    case WM_COMMAND:
        UpdateGlue();
        break;
    case WM_SYSCOMMAND:
        if (WParam == SC_MINIMIZE || WParam == SC_RESTORE)
            UpdateGlue();
        break;
    case WM_WINDOWPOSCHANGED: {
        const auto *pos = reinterpret_cast<const TWindowPos *>(LParam);
        if (pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
            UpdateGlue();
        break;
    }
    default:
        break;
    }
}

void TMagnetic::captureRects(WindowHandle Wnd)
{
    const TRect work = m_desktop->workArea();
    m_Rects[0] = work;
    for (int i = 1; i <= m_Count; ++i) {
        const WindowHandle wnd = m_Entries[i].Wnd;
        m_Rects[i] = m_desktop->isMaximized(wnd) ? work : m_desktop->windowRect(wnd);
    }
    const int index = IndexOfWindow(Wnd);
    if (index > 0) {
        m_StartCursor = m_desktop->cursorPos();
        m_GrabOffset = {m_Rects[index].Left - m_StartCursor.x(),
                        m_Rects[index].Top - m_StartCursor.y()};
    }
}

bool TMagnetic::isShown(int index) const
{
    return m_desktop->isVisible(m_Entries[index].Wnd);
}

void TMagnetic::SnapSizing(WindowHandle Wnd, TRect &R, int Edge)
{
    const TRect F = R;
    const int W = m_SnapWidth;
    const bool left = Edge == WMSZ_LEFT || Edge == WMSZ_TOPLEFT || Edge == WMSZ_BOTTOMLEFT;
    const bool right = Edge == WMSZ_RIGHT || Edge == WMSZ_TOPRIGHT || Edge == WMSZ_BOTTOMRIGHT;
    const bool top = Edge == WMSZ_TOP || Edge == WMSZ_TOPLEFT || Edge == WMSZ_TOPRIGHT;
    const bool bottom = Edge == WMSZ_BOTTOM || Edge == WMSZ_BOTTOMLEFT || Edge == WMSZ_BOTTOMRIGHT;
    for (int i = 0; i <= m_Count; ++i) {
        if (i > 0 && (m_Entries[i].Wnd == Wnd || !isShown(i)))
            continue;
        const TRect &O = m_Rects[i];
        if (withinReach(R.Top, R.Bottom, O.Top, O.Bottom, W)) {
            if (left)
                snapEdge(F.Left, O.Left, O.Right, W, R.Left);
            if (right)
                snapEdge(F.Right, O.Left, O.Right, W, R.Right);
        }
        if (withinReach(R.Left, R.Right, O.Left, O.Right, W)) {
            if (top)
                snapEdge(F.Top, O.Top, O.Bottom, W, R.Top);
            if (bottom)
                snapEdge(F.Bottom, O.Top, O.Bottom, W, R.Bottom);
        }
    }
}

void TMagnetic::SnapMoving(WindowHandle Wnd, TRect &R)
{
    const int index = IndexOfWindow(Wnd);
    if (index < 0)
        return;
    const int W = m_SnapWidth;
    int dx = 0;
    int dy = 0;

    // The place follows the cursor, never the last snapped place.
    const QPoint C = m_desktop->cursorPos();
    R.moveTo(C.x() + m_GrabOffset.X, C.y() + m_GrabOffset.Y);

    const auto followsWnd = [&](int i) {
        return m_Entries[i].Glued && m_Entries[i].Parent == Wnd;
    };

    // The window itself against the work area and every other shown window
    // that does not travel with it.
    for (int i = 0; i <= m_Count; ++i) {
        if (i > 0 && (i == index || followsWnd(i) || !isShown(i)))
            continue;
        snapEdges(R, m_Rects[i], W, dx, dy);
    }

    // Its glued children, where the cursor carries them, against the shown
    // windows that stay behind. The work area is no target here.
    const int cx = C.x() - m_StartCursor.x();
    const int cy = C.y() - m_StartCursor.y();
    for (int c = 1; c <= m_Count; ++c) {
        if (!followsWnd(c) || !isShown(c))
            continue;
        TRect A = m_Rects[c];
        A.offset(cx, cy);
        for (int j = 1; j <= m_Count; ++j) {
            if (j == c || m_Entries[j].Glued || m_Entries[j].Wnd == Wnd || !isShown(j))
                continue;
            snapEdges(A, m_Rects[j], W, dx, dy);
        }
    }

    R.offset(dx, dy);

    m_Placed.insert(Wnd, R);
    QList<MagneticDesktop::Move> moves;
    const int shiftX = R.Left - m_Rects[index].Left;
    const int shiftY = R.Top - m_Rects[index].Top;
    for (int c = 1; c <= m_Count; ++c) {
        if (followsWnd(c) && isShown(c)) {
            moves.append({m_Entries[c].Wnd, QPoint(m_Rects[c].Left + shiftX, m_Rects[c].Top + shiftY)});
            TRect placed = m_Rects[c];
            placed.offset(shiftX, shiftY);
            m_Placed.insert(m_Entries[c].Wnd, placed);
        }
    }
    if (!moves.isEmpty())
        m_desktop->moveWindows(moves);
}

void TMagnetic::UpdateGlue()
{
    for (int i = 1; i <= m_Count; ++i) {
        m_Rects[i] = m_Placed.value(m_Entries[i].Wnd, m_desktop->windowRect(m_Entries[i].Wnd));
        m_Entries[i].Glued = false;
    }
    QList<bool> shown(m_Count + 1, false);
    for (int i = 1; i <= m_Count; ++i)
        shown[i] = isShown(i);

    for (int i = 1; i <= m_Count; ++i) {
        if (!shown[i] || m_Entries[i].Parent == 0)
            continue;
        const int parent = IndexOfWindow(m_Entries[i].Parent);
        if (parent > 0)
            m_Entries[i].Glued = RectsTouch(m_Rects[parent], m_Rects[i]);
    }

    // Spread the glue along chains of touching siblings; Count rounds reach
    // the end of the longest chain.
    for (int round = 0; round < m_Count; ++round) {
        for (int a = 1; a <= m_Count; ++a) {
            if (!shown[a] || !m_Entries[a].Glued)
                continue;
            for (int b = 1; b <= m_Count; ++b) {
                if (b == a || !shown[b] || m_Entries[b].Glued
                    || m_Entries[b].Parent != m_Entries[a].Parent)
                    continue;
                m_Entries[b].Glued = RectsTouch(m_Rects[a], m_Rects[b]);
            }
        }
    }
}

bool TMagnetic::RectsTouch(const TRect &A, const TRect &B)
{
    const TRect U{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                  std::max(A.Bottom, B.Bottom)};
    if (A.width() + B.width() < U.width())
        return false;
    if (A.height() + B.height() < U.height())
        return false;
    return B.Left == A.Left || A.Left == B.Right || B.Left == A.Right || A.Right == B.Right
           || A.Top == B.Top || A.Top == B.Bottom || A.Bottom == B.Top || A.Bottom == B.Bottom;
}

bool MagneticWndHook(WindowHandle Wnd, uint32_t Msg, TMessage &Message, bool &Handled)
{
    Handled = false;
    if (!MagneticInstance)
        return false;
    MagneticInstance->HandleMessage(Wnd, Msg, Message.WParam, Message.LParam, Message.Result, Handled);
    return true;
}
