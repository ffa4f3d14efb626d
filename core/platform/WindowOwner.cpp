#include "core/platform/WindowOwner.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

void announceWindowOwner(QWindow *window)
{
    if (!window || !window->transientParent() || !window->handle() || !window->transientParent()->handle())
        return;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    const auto owner = static_cast<xcb_window_t>(window->transientParent()->winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(x11->connection());
}
