#pragma once

#include "core/ui/MessageCodes.h"

#include <QList>
#include <QPoint>

// What the window snapping asks of the desktop: which handles are windows,
// whether they are shown or maximised, where they lie, the work area, the
// cursor, and a batch of moves. The program's implementation answers from
// its top-level windows; tests give plain rectangles.
class MagneticDesktop
{
public:
    struct Move
    {
        WindowHandle wnd = 0;
        QPoint topLeft;
    };

    virtual ~MagneticDesktop() = default;

    virtual bool isWindow(WindowHandle wnd) const = 0;
    // Shown and not minimised.
    virtual bool isVisible(WindowHandle wnd) const = 0;
    virtual bool isMaximized(WindowHandle wnd) const = 0;
    virtual TRect windowRect(WindowHandle wnd) const = 0;
    // The work area of the primary monitor (the desktop without panels).
    virtual TRect workArea() const = 0;
    virtual QPoint cursorPos() const = 0;
    // Moves every window of the batch to its new top-left in one step,
    // without changing size, stacking order or activation.
    virtual void moveWindows(const QList<Move> &moves) = 0;
};
