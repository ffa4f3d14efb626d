#pragma once

class QWindow;

// Tells the window manager once more whom the window belongs to (its
// transient parent). The system writes it only when it maps the window; a
// window shown before its owner was on the screen is then taken for a window
// of its own, which the window manager neither minimises with its owner nor
// keeps above it. Does nothing without an owner or where the desktop is no
// X11 one.
void announceWindowOwner(QWindow *window);
