#pragma once

#include <QPoint>

#include <optional>

class QWindow;

// Tells the window manager once more whom the window belongs to (its
// transient parent). The system writes it only when it maps the window; a
// window shown before its owner was on the screen is then taken for a window
// of its own, which the window manager neither minimises with its owner nor
// keeps above it. Does nothing without an owner or where the desktop is no
// X11 one.
void announceWindowOwner(QWindow *window);

// Where the window's top-left stands on the screen as the X server has it,
// asked of the server at the call; nothing where the desktop is no X11 one or
// the window is not on the screen. A window manager that places a window
// while the program is still handling an earlier change of that window can
// leave the program with the place the frame had before it was moved there:
// the manager tells a program only of places it did not ask for.
std::optional<QPoint> windowPlaceOnScreen(const QWindow *window);
