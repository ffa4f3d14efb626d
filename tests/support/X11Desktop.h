#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The X display as a window manager keeps it, read and driven from outside
// as a user's desktop would be: the managed windows with their owner
// process, name, place, state and stacking (xprop, xwininfo), clicks, keys
// and activation as from a task bar (xdotool). For the tests that run beside
// a window manager (tests/support/with-window-manager.sh).
namespace X11Desktop {

// The window manager named by with-window-manager.sh; empty without one.
QString windowManager();
// Whether xprop, xwininfo and xdotool are there; else the missing one.
QString missingTool();

struct Window
{
    quint64 id = 0;
    QString name;   // _NET_WM_NAME
    qint64 pid = 0; // _NET_WM_PID
    quint64 transientFor = 0;
    bool mapped = false; // viewable on the screen
    QRect geometry;      // the client area, absolute
    QStringList state;   // _NET_WM_STATE atoms
    // _NET_WM_ALLOWED_ACTIONS atoms: what the window manager offers to do
    // with the window (_NET_WM_ACTION_MINIMIZE, _NET_WM_ACTION_CLOSE, ...)
    QStringList allowedActions;

    // Whether the window's title is exactly that.
    bool titled(const QString &title) const;
};

// The windows the window manager manages, bottom to top.
QList<Window> stacking();
// Those of one process, bottom to top.
QList<Window> windowsOf(qint64 pid);
// How many windows of the process are mapped.
int mappedCount(qint64 pid);

void click(const QPoint &at);
void key(const QString &keys);
// As a task bar does: asks the window manager to activate the window (it
// restores a minimised one).
void activate(quint64 window);

} // namespace X11Desktop
