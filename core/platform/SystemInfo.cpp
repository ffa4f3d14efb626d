/*
 * Answers questions about monitors, the machine's name and its addresses through two swappable
 * sources. The public functions call screenSource() or nameSource(), which return the installed
 * object when one is set and otherwise this file's own Qt-based instance. The setters only
 * exchange the installed pointers. resolveHostIP first asks isOwnName whether the name is this
 * machine's. It then picks an IPv4 address with lastIPv4, either from the local interfaces or from
 * a lookup.
 */
#include "core/platform/SystemInfo.h"

#include <QGuiApplication>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcSystemInfo, "tolvane.platform.system")

namespace {

constexpr int kComputerNameLength = 16;

class QtScreenProvider final : public ScreenProvider
{
public:
    QList<ScreenInfo> screens() const override
    {
        QList<ScreenInfo> result;
        // Without a QGuiApplication, for example in a console program, there are no screens to
        // ask, so the list is empty.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return result;
        const QScreen *primary = QGuiApplication::primaryScreen();
        for (const QScreen *screen : QGuiApplication::screens()) {
            ScreenInfo info;
            info.name = screen->name();
            info.geometry = screen->geometry();
            info.workArea = screen->availableGeometry();
            info.primary = screen == primary;
            // The primary monitor leads the list, the others keep their order.
            if (info.primary)
                result.prepend(info);
            else
                result.append(info);
        }
        return result;
    }
};

class SystemNameResolver final : public NameResolver
{
public:
    QString localHostName() const override { return QSysInfo::machineHostName(); }

    QList<QHostAddress> lookup(const QString &name) const override
    {
        // fromName blocks the calling thread until the lookup ends. A failed lookup answers an
        // empty list, which resolveHostIP turns into an empty address.
        const QHostInfo info = QHostInfo::fromName(name);
        if (info.error() != QHostInfo::NoError) {
            qCInfo(lcSystemInfo) << "cannot resolve" << name << info.errorString();
            return {};
        }
        return info.addresses();
    }

    QList<QHostAddress> localAddresses() const override
    {
        QList<QHostAddress> result;
        for (const QNetworkInterface &netInterface : QNetworkInterface::allInterfaces()) {
            const auto flags = netInterface.flags();
            // Interfaces that are down or not running give no addresses. Loopback interfaces that
            // are up stay in the list; lastIPv4 may leave them out later.
            if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
                continue;
            for (const QNetworkAddressEntry &entry : netInterface.addressEntries())
                result.append(entry.ip());
        }
        return result;
    }
};

QtScreenProvider systemScreens;
SystemNameResolver systemResolver;
// Null while no source is installed. The setters return these pointers, so they answer nullptr
// when the system's own source was in use.
ScreenProvider *installedScreens = nullptr;
NameResolver *installedResolver = nullptr;

const ScreenProvider &screenSource()
{
    return installedScreens ? *installedScreens : systemScreens;
}

const NameResolver &nameSource()
{
    return installedResolver ? *installedResolver : systemResolver;
}

QString firstLabel(const QString &hostName)
{
    const QString name = hostName.trimmed();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // "host.example.org" gives "host"; a name without a dot is returned whole.
    return dot < 0 ? name : name.left(dot);
}

// The last IPv4 address of a list (IPv4-mapped IPv6 included), optionally
// leaving out loopback addresses; empty when there is none.
QString lastIPv4(const QList<QHostAddress> &addresses, bool skipLoopback)
{
    QString last;
    for (const QHostAddress &address : addresses) {
        bool ok = false;
        const quint32 ipv4 = address.toIPv4Address(&ok);
        if (!ok)
            continue;
        const QHostAddress plain(ipv4);
        if (skipLoopback && plain.isLoopback())
            continue;
        last = plain.toString();
    }
    return last;
}

bool isOwnName(const QString &name)
{
    const QString hostName = nameSource().localHostName().trimmed();
    // Without a host name, no name counts as this machine's own.
    if (hostName.isEmpty())
        return false;
    for (const QString &own : {hostName, firstLabel(hostName), SystemInfo::computerNameOf(hostName)}) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QList<ScreenInfo> SystemInfo::screens()
{
    return screenSource().screens();
}

int SystemInfo::screenCount()
{
    return int(screens().size());
}

ScreenInfo SystemInfo::primaryScreen()
{
    const QList<ScreenInfo> all = screens();
    for (const ScreenInfo &screen : all) {
        if (screen.primary)
            return screen;
    }
    // When no monitor is flagged primary, the first one stands in; when there are no monitors, an
    // empty ScreenInfo is returned.
    return all.isEmpty() ? ScreenInfo() : all.first();
}

QRect SystemInfo::workArea()
{
    return primaryScreen().workArea;
}

std::optional<int> SystemInfo::centredTopOnMonitorAt(int left, int height)
{
    const QList<ScreenInfo> monitors = screens();
    // Take monitors at left 0 (top 0, height 1080) and at left 1920 (top 0, height 1200). A left
    // of 2000 and a height of 400 pick the second: 0 + (1200 - 400) / 2 = 400. A left of -100
    // matches none.
    for (auto it = monitors.crbegin(); it != monitors.crend(); ++it) {
        if (it->geometry.left() <= left)
            return it->geometry.top() + (it->geometry.height() - height) / 2;
    }
    return std::nullopt;
}

QString SystemInfo::computerName()
{
    return computerNameOf(nameSource().localHostName());
}

QString SystemInfo::computerNameOf(const QString &hostName)
{
    // "workstation-accounting.lan" gives "WORKSTATION-ACCO".
    return firstLabel(hostName).toUpper().left(kComputerNameLength);
}

bool SystemInfo::runsAsAdministrator()
{
    // This is the effective user id, so a program run setuid root counts as well.
    return geteuid() == 0;
}

bool SystemInfo::is64BitSystem()
{
    const QString architecture = QSysInfo::currentCpuArchitecture();
    // Matches names such as "x86_64" and "arm64"; "s390x" has no "64" in it and is named on its
    // own.
    return architecture.contains(QLatin1String("64")) || architecture == QLatin1String("s390x");
}

QString SystemInfo::resolveHostIP(const QString &hostName)
{
    const QString name = hostName.trimmed();
    if (name.isEmpty())
        return {};
    if (isOwnName(name)) {
        const QString address = lastIPv4(nameSource().localAddresses(), true);
        return address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
    }
    // Only names that are not this machine's are looked up, and loopback answers are kept for
    // them.
    return lastIPv4(nameSource().lookup(name), false);
}

ScreenProvider *SystemInfo::setScreenProvider(ScreenProvider *provider)
{
    ScreenProvider *previous = installedScreens;
    installedScreens = provider;
    return previous;
}

NameResolver *SystemInfo::setNameResolver(NameResolver *resolver)
{
    NameResolver *previous = installedResolver;
    installedResolver = resolver;
    return previous;
}
