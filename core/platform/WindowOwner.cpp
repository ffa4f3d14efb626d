/*
 * Talks to the X server through the application's XCB connection. One function rewrites a window's
 * WM_TRANSIENT_FOR property with its transient parent's id; the other asks the server where a
 * top-level window's origin lies in root coordinates. Both do nothing when the application has no
 * X11 native interface or connection.
 */
#include "core/platform/WindowOwner.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

void announceWindowOwner(QWindow *window)
{
    // Both native handles must already exist, since winId() below would otherwise create native
    // windows.
    if (!window || !window->transientParent() || !window->handle() || !window->transientParent()->handle())
        return;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    const auto owner = static_cast<xcb_window_t>(window->transientParent()->winId());
    // The property is replaced by exactly one 32-bit value of type WINDOW; the flush sends the
    // request at once without waiting for a reply.
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(x11->connection());
}

std::optional<QPoint> windowPlaceOnScreen(const QWindow *window)
{
    // A child window has no place of its own on the screen.
    if (!window || !window->handle() || window->parent())
        return std::nullopt;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    // XCB replies are malloc'd, so unique_ptr frees them with std::free; a null reply (an error)
    // gives nullopt.
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    // Translating the window's (0,0) into its root window gives its origin on the screen.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!place)
        return std::nullopt;
    // The server counts device pixels; the program counts its own.
    const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0;
    // At ratio 2 the server's 300,200 becomes 150,100.
    return (QPointF(place->dst_x, place->dst_y) / ratio).toPoint();
}
