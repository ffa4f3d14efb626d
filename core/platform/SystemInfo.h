#pragma once

#include "core/platform/NameResolver.h"
#include "core/platform/ScreenProvider.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// What the system asks of the machine: its monitors, its name, whether it is
// a 64-bit system, and host names resolved to IPv4 addresses.
//
// Monitors and names come from replaceable sources (ScreenProvider,
// NameResolver): by default Qt's screens and the host's resolver; a test
// installs its own with setScreenProvider / setNameResolver and puts the old
// one back when done (nullptr puts the system's own back). The installed
// object is not owned and must outlive its installation.
class SystemInfo
{
public:
    // Monitors in the system's order, the primary one first. Empty only when
    // the program has no graphical session.
    static QList<ScreenInfo> screens();
    static int screenCount();
    // The primary monitor; an empty ScreenInfo when there is none.
    static ScreenInfo primaryScreen();
    // The work area of the primary monitor (the desktop without task bars).
    static QRect workArea();
    // The top that centres a window of the height vertically on the monitor
    // that holds its left edge: from the last monitor to the first, the first
    // whose left edge is at or left of `left`: its top plus half of what its
    // height leaves, rounded toward zero. None when there is no such monitor.
    static std::optional<int> centredTopOnMonitorAt(int left, int height);

    // The computer name: the first label of the host name (the part before
    // any '.'), upper case, at most 16 characters.
    static QString computerName();
    // The computer name that a host name gives, by the same rule.
    static QString computerNameOf(const QString &hostName);

    // Whether the operating system is a 64-bit one.
    static bool is64BitSystem();
    // Whether the program runs with the rights of the system's administrator
    // (the root user).
    static bool runsAsAdministrator();

    // The dotted IPv4 address of a host name: the last IPv4 address of the
    // resolver's answer; empty when the name does not resolve. This machine's
    // own name (its host name, first label or computer name, in any case)
    // answers the last IPv4 address of its running interfaces that is not a
    // loopback address, and "127.0.0.1" when it has none (no network).
    static QString resolveHostIP(const QString &hostName);

    // Install a source; they answer the one installed before.
    static ScreenProvider *setScreenProvider(ScreenProvider *provider);
    static NameResolver *setNameResolver(NameResolver *resolver);
};
