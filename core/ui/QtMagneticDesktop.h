#pragma once

#include "core/ui/MagneticDesktop.h"

// The program's desktop for the window snapping: a handle is the address of
// one of the application's top-level widgets (SnapWindow::handle). Not the
// native window id: Qt makes a new native window when a closed window is
// shown again, while a form keeps its identity for its whole life.
class QtMagneticDesktop : public MagneticDesktop
{
public:
    bool isWindow(WindowHandle wnd) const override;
    bool isVisible(WindowHandle wnd) const override;
    bool isMaximized(WindowHandle wnd) const override;
    TRect windowRect(WindowHandle wnd) const override;
    TRect workArea() const override;
    QPoint cursorPos() const override;
    void moveWindows(const QList<Move> &moves) override;
};
