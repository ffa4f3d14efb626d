#pragma once

#include "core/platform/ScreenProvider.h"

// A chosen monitor arrangement, installed as the system's monitors for the
// life of the object (the one before is put back when it goes).
class FakeScreens : public ScreenProvider
{
public:
    explicit FakeScreens(const QList<ScreenInfo> &screens);
    ~FakeScreens() override;
    FakeScreens(const FakeScreens &) = delete;
    FakeScreens &operator=(const FakeScreens &) = delete;

    // A monitor; the work area is the whole monitor unless given.
    static ScreenInfo screen(const QRect &geometry, bool primary = false, const QRect &workArea = QRect());

    void setScreens(const QList<ScreenInfo> &screens) { m_screens = screens; }
    QList<ScreenInfo> screens() const override { return m_screens; }

private:
    QList<ScreenInfo> m_screens;
    ScreenProvider *m_previous = nullptr;
};
