/*
 * Sends mouse events to a widget's top-level QWindow through QTest, so Qt routes them as
 * window-system input. press maps a widget point into window coordinates, moves and releases map
 * screen points, and waitUntil polls between steps.
 */
#include "support/WindowMouse.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace WindowMouse {

namespace {

QWindow *windowOf(QWidget *widget)
{
    // A widget whose top-level window has no native window created yet gives null here.
    return widget->window()->windowHandle();
}

} // namespace

void press(QWidget *widget, QPoint local)
{
    // The point is mapped into the top-level's coordinates: point (5,5) of a child placed at
    // (10,20) becomes (15,25).
    QTest::mousePress(windowOf(widget), Qt::LeftButton, {}, widget->mapTo(widget->window(), local));
}

void moveTo(QWidget *window, QPoint global)
{
    QWindow *handle = windowOf(window);
    QTest::mouseMove(handle, handle->mapFromGlobal(global));
}

void release(QWidget *window, QPoint global)
{
    QWindow *handle = windowOf(window);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(global));
}

void drag(QWidget *widget, QPoint local, const QList<QPoint> &globalSteps)
{
    press(widget, local);
    for (const QPoint &step : globalSteps)
        moveTo(widget, step);
    // With no steps the release happens at the press point, taken in screen coordinates.
    release(widget, globalSteps.isEmpty() ? widget->mapToGlobal(local) : globalSteps.last());
}

bool waitUntil(const std::function<bool()> &predicate, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!predicate()) {
        // The predicate is checked before the deadline, so one that holds at the last check still
        // counts as holding.
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace WindowMouse
