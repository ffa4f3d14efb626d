#pragma once

#include "core/Magnetic.h"
#include "core/ui/FrameMover.h"

#include <QPointer>
#include <QWidget>

// A frameless top-level window of the main program that takes part in the
// window snapping: the main bar, the docked panels, the auxiliary form.
// It keeps the hook that AddWindow handed it and passes its snapping
// messages on as a registered window must:
//   WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE (its move and size sessions),
//   WM_SYSCOMMAND with SC_MINIMIZE or SC_RESTORE (minimised, restored),
//   WM_COMMAND (a button of the window was clicked, after its handlers),
//   WM_WINDOWPOSCHANGED with SWP_SHOWWINDOW or SWP_HIDEWINDOW (shown,
//   hidden; only when the window is set to pass it)
// reach the hook after the window has done its own work; WM_MOVING and
// WM_SIZING reach it with the proposed rectangle before the window takes it.
// Its edges size it: a press within 5 pixels of the left, top, right or
// bottom edge (on the window itself, not on a control) starts a size session;
// its drag handles move it as a title bar would.
class SnapWindow : public QWidget
{
    Q_OBJECT

public:
    enum class DragRule {
        Always,          // the main bar's title pictures
        StopsWhileLocked // the panels' group boxes: nothing while WindowLock is set
    };

    explicit SnapWindow(QWidget *parent = nullptr, Qt::WindowFlags extraFlags = {});
    ~SnapWindow() override;

    // The window's handle for the snapping, the same for its whole life.
    WindowHandle handle() const;

    // The hook AddWindow handed out; empty while the window is not registered.
    TMagneticHook &PanelHook() { return m_panelHook; }
    TMagneticHook PanelHook() const { return m_panelHook; }
    // AddWindow with the given parent (0 for none), keeping the hook; false
    // when there is no snapping object or it refuses.
    bool registerSnapping(WindowHandle parent);
    // RemoveWindow when the snapping object exists; the hook is given up.
    void unregisterSnapping();

    // Whether the hit test answers HTNOWHERE while WindowLock is set.
    void setStoppedByWindowLock(bool stopped) { m_stoppedByLock = stopped; }
    // Whether showing and hiding reach the hook (WM_WINDOWPOSCHANGED).
    void setPassesWindowPosChanged(bool passes) { m_passesWindowPos = passes; }
    // Whether the window belongs to the main bar, as a window owned by it:
    // the window manager keeps it above the bar and minimises and restores
    // it with the bar (transient for the bar's window, set at every show).
    void setOwnedByMainBar(bool owned) { m_ownedByMainBar = owned; }

    // A press of any mouse button on the handle itself (not on a control in
    // it) moves the window as by its title bar.
    void addDragHandle(QWidget *handle, DragRule rule);

    // WM_NCHITTEST for a point in window coordinates: HTNOWHERE while the
    // lock stops the window; else HTLEFT (x < 5), HTTOP (y < 5), HTRIGHT
    // (x >= width - 5), HTBOTTOM (y >= height - 5), in that order, or HTCLIENT.
    virtual int hitTest(const QPoint &pos) const;

    // Passes one snapping message to the hook as the contract orders it.
    void dispatchSnapMessage(TMessage &message);

    // Starts moving the window as by its title bar, the cursor at globalPos.
    void beginMove(const QPoint &globalPos);
    FrameMover &mover() { return *m_mover; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void sendCommand();
    void sendWindowPos(uint32_t flags);
    void watchButtons();
    void updateEdgeCursor(const QPoint &pos);
    void takePlaceOnScreen();

    TMagneticHook m_panelHook = nullptr;
    FrameMover *m_mover = nullptr;
    bool m_stoppedByLock = true;
    bool m_passesWindowPos = false;
    bool m_ownedByMainBar = false;
    bool m_buttonsWatched = false;
    bool m_edgeCursor = false;
};

// The main bar: the parent of every docked panel's snapping registration
// and the origin of their saved places. Set by the main bar when it is
// created; null while there is none.
extern QPointer<SnapWindow> MainBarWindow;
