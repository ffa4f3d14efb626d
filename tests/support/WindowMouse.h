#pragma once

#include <QList>
#include <QPoint>

#include <functional>

class QWidget;

// Mouse input as the window system delivers it: at the level of the
// top-level window, so that the pressed widget's implicit grab and the
// window's own bookkeeping apply as they do for a real mouse.
namespace WindowMouse {

// Presses the left button at a point of the widget.
void press(QWidget *widget, QPoint local);
// Moves the mouse (with the buttons held as they are) to a screen point;
// `window` is any widget of the window that holds the grab.
void moveTo(QWidget *window, QPoint global);
void release(QWidget *window, QPoint global);
// press, a move to each screen point in turn, release at the last.
void drag(QWidget *widget, QPoint local, const QList<QPoint> &globalSteps);

// Processes events until the predicate holds or the time is up; true when
// it holds (window systems report moves a little later).
bool waitUntil(const std::function<bool()> &predicate, int milliseconds = 2000);

} // namespace WindowMouse
