#pragma once

#include <QList>
#include <QRect>
#include <QString>

// One monitor as the windows of the system see it, in virtual-desktop
// coordinates.
struct ScreenInfo
{
    QString name;
    QRect geometry;
    // The part of the monitor that windows may use (without task bars and panels).
    QRect workArea;
    bool primary = false;
};

// Where the list of monitors comes from. The system's own provider asks Qt;
// tests install one with a chosen arrangement (SystemInfo::setScreenProvider).
class ScreenProvider
{
public:
    virtual ~ScreenProvider() = default;
    // The monitors in the system's order; the primary one first.
    virtual QList<ScreenInfo> screens() const = 0;
};
