/*
 * Backs the snapping object's desktop queries with Qt's top-level widgets. A handle counts only
 * when QWidget::find returns a window. Rectangles are frame geometries in left/top/right/bottom
 * form, and the work area is the primary screen's available geometry.
 */
#include "core/QtMagneticDesktop.h"

#include "core/FrameMover.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QWidget *windowOf(WindowHandle wnd)
{
    // Zero, unknown or child-widget handles give null, so each query below answers false or an
    // empty rectangle.
    if (wnd == 0)
        return nullptr;
    QWidget *widget = QWidget::find(wnd);
    return widget && widget->isWindow() ? widget : nullptr;
}

TRect toRect(const QRect &r)
{
    // Right and bottom lie one past the frame: 100 wide at x 20 gives Left 20, Right 120.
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
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toRect(screen->availableGeometry()) : TRect{};
}

QPoint QtMagneticDesktop::cursorPos() const
{
    // Qt's cursor position serves only when the frame mover reports no session cursor.
    return FrameMover::sessionCursor().value_or(QCursor::pos());
}

void QtMagneticDesktop::moveWindows(const QList<Move> &moves)
{
    for (const Move &move : moves) {
        if (QWidget *window = windowOf(move.wnd))
            window->move(move.topLeft);
    }
}
