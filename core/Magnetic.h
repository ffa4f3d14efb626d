#pragma once

#include "core/ui/MagneticDesktop.h"
#include "core/ui/MessageCodes.h"

#include <QHash>
#include <QList>
#include <QPoint>

#include <memory>

// Window snapping: the main bar and the docked panels snap to each other
// and to the work area while one of them is moved or sized, and the panels
// glued to the bar move with it. The object learns about moves and sizes
// only from the messages its registered windows pass to the hook it hands
// out; it never creates, shows or hides a window.

struct TMagneticEntry
{
    WindowHandle Wnd = 0;
    WindowHandle Parent = 0; // 0: none
    bool Glued = false;      // shown and touching its parent, directly or through glued siblings
};

struct TMagneticOffset
{
    int X = 0;
    int Y = 0;
};

// The routine a registered window passes its snapping messages to. Returns
// false when the snapping object is gone; then Handled stays false.
using TMagneticHook = bool (*)(WindowHandle Wnd, uint32_t Msg, TMessage &Message, bool &Handled);

class TMagnetic
{
public:
    // Without a desktop the program's own top-level windows are used.
    explicit TMagnetic(std::unique_ptr<MagneticDesktop> desktop = nullptr);
    ~TMagnetic();
    TMagnetic(const TMagnetic &) = delete;
    TMagnetic &operator=(const TMagnetic &) = delete;

    int SnapWidth() const { return m_SnapWidth; }
    void setSnapWidth(int width) { m_SnapWidth = width; }

    // Registers Wnd as the last entry; false (and no hook) for a window that
    // is registered already, a handle that is no window, or a non-zero parent
    // that is no window. The parent need not be registered.
    bool AddWindow(WindowHandle Wnd, WindowHandle Parent, TMagneticHook &Hook);
    // False when Wnd is not registered.
    bool RemoveWindow(WindowHandle Wnd);
    // 1 to Count, or -1.
    int IndexOfWindow(WindowHandle Wnd) const;
    // Reacts to one message of a registered window.
    void HandleMessage(WindowHandle Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam,
                       intptr_t &Result, bool &Handled);

    void SnapMoving(WindowHandle Wnd, TRect &R);
    void SnapSizing(WindowHandle Wnd, TRect &R, int Edge);
    void UpdateGlue();
    static bool RectsTouch(const TRect &A, const TRect &B);

    // Element 0 of both lists is the unused entry and the work area.
    const QList<TMagneticEntry> &Entries() const { return m_Entries; }
    const QList<TRect> &Rects() const { return m_Rects; }
    int Count() const { return m_Count; }
    QPoint StartCursor() const { return m_StartCursor; }
    TMagneticOffset GrabOffset() const { return m_GrabOffset; }

    MagneticDesktop &desktop() const { return *m_desktop; }

private:
    void captureRects(WindowHandle Wnd);
    bool isShown(int index) const;

    int m_SnapWidth = 10;
    QList<TMagneticEntry> m_Entries;
    QList<TRect> m_Rects;
    int m_Count = 0;
    QPoint m_StartCursor;
    TMagneticOffset m_GrabOffset;
    std::unique_ptr<MagneticDesktop> m_desktop;
    // Where the running move placed each window it moved. Beside a window
    // manager the windows' own geometry follows the manager's confirmations,
    // which come late and one move at a time: read at the move's end, a
    // panel could still stand at an earlier step and come loose.
    QHash<WindowHandle, TRect> m_Placed;
};

// The hook AddWindow hands out.
bool MagneticWndHook(WindowHandle Wnd, uint32_t Msg, TMessage &Message, bool &Handled);

// The one snapping object of the main program; created by the main bar and
// freed with it. Null while there is none.
extern TMagnetic *MagneticInstance;
