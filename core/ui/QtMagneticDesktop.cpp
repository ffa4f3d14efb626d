#include "core/ui/QtMagneticDesktop.h"

#include "core/platform/SystemInfo.h"
#include "core/ui/FrameMover.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace {

// A handle is the address of a top-level widget, looked up among the live
// ones (a handle of a window that is gone finds nothing).
QWidget *windowOf(WindowHandle wnd)
{
    if (wnd == 0)
        return nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (reinterpret_cast<WindowHandle>(window) == wnd)
            return window;
    }
    return nullptr;
}

TRect toRect(const QRect &r)
{
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

} // namespace

bool QtMagneticDesktop::isWindow(WindowHandle wnd) const
{
    return windowOf(wnd) != nullptr;
}

bool QtMagneticDesktop::isVisible(WindowHandle wnd) const
{
    // A minimised window lies nowhere near the others, as far as snapping
    // and glue are concerned.
    const QWidget *window = windowOf(wnd);
    return window && window->isVisible() && !window->isMinimized();
}

bool QtMagneticDesktop::isMaximized(WindowHandle wnd) const
{
    const QWidget *window = windowOf(wnd);
    return window && window->isMaximized();
}

TRect QtMagneticDesktop::windowRect(WindowHandle wnd) const
{
    const QWidget *window = windowOf(wnd);
    return window ? toRect(window->frameGeometry()) : TRect{};
}

TRect QtMagneticDesktop::workArea() const
{
    return toRect(SystemInfo::workArea());
}

QPoint QtMagneticDesktop::cursorPos() const
{
    return FrameMover::sessionCursor().value_or(QCursor::pos());
}

void QtMagneticDesktop::moveWindows(const QList<Move> &moves)
{
    for (const Move &move : moves) {
        if (QWidget *window = windowOf(move.wnd))
            window->move(move.topLeft);
    }
}
