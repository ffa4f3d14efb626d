/*
 * Installs a fixed list of monitors as SystemInfo's screen provider for the object's lifetime and
 * builds single monitor descriptions for tests.
 */
#include "support/FakeScreens.h"

#include "core/platform/SystemInfo.h"

FakeScreens::FakeScreens(const QList<ScreenInfo> &screens)
    : m_screens(screens)
    , m_previous(SystemInfo::setScreenProvider(this))
{
}

FakeScreens::~FakeScreens()
{
    SystemInfo::setScreenProvider(m_previous);
}

ScreenInfo FakeScreens::screen(const QRect &geometry, bool primary, const QRect &workArea)
{
    ScreenInfo info;
    // A 1920x1080 monitor at (1920, 0) is named "fake-1920x1080+1920+0".
    info.name = QStringLiteral("fake-%1x%2+%3+%4")
                    .arg(geometry.width()).arg(geometry.height()).arg(geometry.x()).arg(geometry.y());
    info.geometry = geometry;
    // The default work area is a null QRect, which means the whole monitor.
    info.workArea = workArea.isNull() ? geometry : workArea;
    info.primary = primary;
    return info;
}
