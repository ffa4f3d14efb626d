// A panel whose move the program never heard of (a window manager placed it
// while the program was still busy with an earlier change of it) takes its
// real place once it is on the screen. Runs with real X11 windows only.
#include "core/platform/WindowOwner.h"
#include "core/ui/SnapWindow.h"
#include "support/WindowMouse.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

using WindowMouse::waitUntil;

namespace {

// Keeps every configure notification of one window from the program.
class ConfigureSwallower : public QAbstractNativeEventFilter
{
public:
    explicit ConfigureSwallower(xcb_window_t window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        if (configure->window != m_window)
            return false;
        ++swallowed;
        return true;
    }
    int swallowed = 0;

private:
    xcb_window_t m_window;
};

TEST(PanelPlace, APlaceTheProgramMissedIsTakenWhenTheWindowIsOnTheScreen)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->connection()) << "needs an X11 display";
    xcb_connection_t *connection = x11->connection();

    SnapWindow panel;
    panel.setGeometry(1300, 600, 300, 200);
    const auto id = static_cast<xcb_window_t>(panel.winId());

    // The window moved to (1000, 500) before it is mapped, without the
    // program hearing of it.
    ConfigureSwallower swallower(id);
    qGuiApp->installNativeEventFilter(&swallower);
    const uint32_t place[] = {1000, 500};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(connection);
    ASSERT_TRUE(waitUntil([&] { return swallower.swallowed > 0; })) << "the move was not made";
    qGuiApp->removeNativeEventFilter(&swallower);
    ASSERT_EQ(panel.geometry().topLeft(), QPoint(1300, 600)) << "the program heard of the move";

    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(windowPlaceOnScreen(panel.windowHandle()), QPoint(1000, 500));
    EXPECT_TRUE(waitUntil([&] { return panel.geometry().topLeft() == QPoint(1000, 500); }))
        << "the program still has the window at " << panel.geometry().x() << "," << panel.geometry().y();
    EXPECT_EQ(panel.size(), QSize(300, 200));
    // Taking the place moved nothing.
    QTest::qWait(100);
    EXPECT_EQ(windowPlaceOnScreen(panel.windowHandle()), QPoint(1000, 500));
}

} // namespace
