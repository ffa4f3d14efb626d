/*
 * Implements ServiceControl by running the systemctl program, for services of this machine only.
 * Every call first maps the Windows service name to a systemd unit through unitToControl. That
 * step rejects other machines and reads the unit from a "service=unit" map file. run() then starts
 * systemctl under one deadline and reports its output and whether it succeeded. state() parses
 * "systemctl show" into a ServiceState, and the requests run start, stop or disable through
 * request().
 */
#include "core/platform/SystemdServiceControl.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

Q_LOGGING_CATEGORY(lcSystemd, "tolvane.platform.systemd")

SystemdServiceControl::SystemdServiceControl(const QString &systemctl, const QString &unitMapFile)
    : m_systemctl(systemctl)
    , m_unitMapFile(unitMapFile)
{
}

QString SystemdServiceControl::unitMapFilePath()
{
    // The environment variable wins over the user's configuration folder.
    const QString configured = qEnvironmentVariable("TOLVANE_SERVICE_UNITS");
    if (!configured.isEmpty())
        return configured;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("tolvane/service-units.conf"));
}

bool SystemdServiceControl::isValidUnitName(const QString &unit)
{
    // A leading '-' would make systemctl read the unit as an option. Only letters, digits and the
    // characters ":_.@-\" are allowed.
    if (unit.isEmpty() || unit.size() > 255 || unit.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : unit) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
                        || u == ':' || u == '_' || u == '.' || u == '@' || u == '-' || u == '\\';
        if (!ok)
            return false;
    }
    return true;
}

bool SystemdServiceControl::isLocalMachine(const QString &machine)
{
    QString name = machine.trimmed();
    // Leading backslashes of a Windows machine name are dropped, so "\\SERVER" compares as
    // "SERVER".
    while (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String(".") || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || name == QLatin1String("127.0.0.1"))
        return true;
    // For example, host "workstation-accounting.lan" is matched by its full name, by
    // "workstation-accounting" and by "WORKSTATION-ACCO".
    const QString host = QSysInfo::machineHostName();
    const QString shortHost = host.section(QLatin1Char('.'), 0, 0);
    // The computer name as Windows gives it: upper case, at most 16 characters.
    return name.compare(host, Qt::CaseInsensitive) == 0 || name.compare(shortHost, Qt::CaseInsensitive) == 0
           || name.compare(shortHost.left(16), Qt::CaseInsensitive) == 0;
}

QString SystemdServiceControl::unitFor(const QString &service) const
{
    // When the constructor was given no map file, the default path is worked out again on every
    // call.
    const QString path = m_unitMapFile.isEmpty() ? unitMapFilePath() : m_unitMapFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString wanted = service.trimmed();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Blank lines and lines starting with '#' are skipped. A line without '=', or with '=' as
        // its first character, has no service name and is skipped too.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        // The first line whose name matches case-insensitively decides, as in "MSSQL$RT4405 =
        // mssql.service". Later lines for the same service are not read, even when this line's
        // unit is invalid.
        if (line.left(equals).trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString unit = line.mid(equals + 1).trimmed();
        if (!isValidUnitName(unit)) {
            qCWarning(lcSystemd).noquote() << "the unit for" << service << "in" << path << "is not a unit name";
            return {};
        }
        return unit;
    }
    return {};
}

QString SystemdServiceControl::unitToControl(const QString &machine, const QString &service) const
{
    if (!isLocalMachine(machine)) {
        qCInfo(lcSystemd).noquote() << "the services of" << machine << "cannot be reached from here";
        return {};
    }
    const QString unit = unitFor(service);
    if (unit.isEmpty())
        qCInfo(lcSystemd).noquote() << "no systemd unit is set for the service" << service;
    return unit;
}

SystemdServiceControl::Run SystemdServiceControl::run(const QStringList &arguments, int timeoutMs) const
{
    Run result;
    // One deadline covers both the start and the end of systemctl. Each wait gets at least 1 ms,
    // since an expired deadline answers 0.
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    QProcess process;
    process.setProgram(m_systemctl);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(qMax<qint64>(1, deadline.remainingTime())))) {
        qCWarning(lcSystemd).noquote() << "cannot run" << m_systemctl << ":" << process.errorString();
        return result;
    }
    if (!process.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())))) {
        qCWarning(lcSystemd).noquote() << m_systemctl << arguments.join(QLatin1Char(' ')) << "did not end in"
                                       << timeoutMs << "ms";
        // A systemctl that runs past the deadline is killed and reaped for up to a second, and the
        // default-constructed result is returned.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.output = process.readAllStandardOutput();
    // Success needs a normal exit with code 0. Only standard output is kept; standard error is
    // logged on failure.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok)
        qCInfo(lcSystemd).noquote() << m_systemctl << arguments.join(QLatin1Char(' ')) << "failed:"
                                    << QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}

ServiceState SystemdServiceControl::state(const QString &machine, const QString &service)
{
    const QString unit = unitToControl(machine, service);
    if (unit.isEmpty())
        return ServiceState::Unknown;
    // The "--" keeps the unit name from being read as an option.
    const Run shown = run({QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"),
                           QStringLiteral("--"), unit},
                          kCommandTimeoutMs);
    if (!shown.ok)
        return ServiceState::Unknown;

    QByteArray load;
    QByteArray active;
    for (const QByteArray &line : shown.output.split('\n')) {
        // The prefixes are 10 and 12 characters long, so "LoadState=loaded" gives "loaded".
        if (line.startsWith("LoadState="))
            load = line.mid(10).trimmed();
        else if (line.startsWith("ActiveState="))
            active = line.mid(12).trimmed();
    }
    // A unit that systemd has not loaded, such as one reported "not-found", has no usable state.
    if (load != "loaded")
        return ServiceState::Unknown;
    // A reloading unit still serves, so it counts as running; a failed unit counts as stopped.
    if (active == "active" || active == "reloading")
        return ServiceState::Running;
    if (active == "activating")
        return ServiceState::StartPending;
    if (active == "deactivating")
        return ServiceState::StopPending;
    if (active == "inactive" || active == "failed")
        return ServiceState::Stopped;
    return ServiceState::Unknown;
}

bool SystemdServiceControl::request(const char *verb, const QString &machine, const QString &service, int timeoutMs)
{
    const QString unit = unitToControl(machine, service);
    if (unit.isEmpty())
        return false;
    // --no-ask-password makes systemctl fail instead of prompting for a password when the user
    // lacks the right.
    return run({QString::fromLatin1(verb), QStringLiteral("--no-ask-password"), QStringLiteral("--"), unit}, timeoutMs)
        .ok;
}

bool SystemdServiceControl::requestStart(const QString &machine, const QString &service, int timeoutMs)
{
    return request("start", machine, service, timeoutMs);
}

bool SystemdServiceControl::requestStop(const QString &machine, const QString &service, int timeoutMs)
{
    return request("stop", machine, service, timeoutMs);
}

bool SystemdServiceControl::setStartOnDemand(const QString &machine, const QString &service)
{
    // Disabling stops the unit from starting with the machine but leaves it startable by a
    // request.
    return request("disable", machine, service, kCommandTimeoutMs);
}
