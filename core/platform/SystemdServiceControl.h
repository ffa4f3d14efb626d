#pragma once

#include "core/platform/ServiceControl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Services of this machine through systemd: systemctl is run as a program
// with an argument list (never through a shell).
//
// Each Windows service name maps to a systemd unit through a small file of
// "SERVICE=unit" lines ('#' starts a comment line; blanks around both sides
// are ignored; service names compare case-insensitively; the first line of a
// service counts), for example
//     MSSQL$RT4405=mssql-rt4405.service
// The file is $TOLVANE_SERVICE_UNITS, by default
// ~/.config/tolvane/service-units.conf; it is read at every call. A service
// without a line, or whose unit is not a valid unit name, does not exist
// here (state Unknown, every request refused).
//
// systemd controls the services of this machine only: a machine name that is
// not this one (nor empty, ".", "localhost" or 127.0.0.1) cannot be reached.
//
// What is run: "show --property=LoadState,ActiveState -- UNIT" (a unit that
// is not loaded is Unknown; active and reloading are Running, activating
// StartPending, deactivating StopPending, inactive and failed Stopped),
// "start --no-ask-password -- UNIT", "stop --no-ask-password -- UNIT" and
// "disable --no-ask-password -- UNIT" (start on demand: not at boot). Each
// run is bounded (kCommandTimeoutMs, or the time a request is given).
class SystemdServiceControl : public ServiceControl
{
public:
    static constexpr int kCommandTimeoutMs = 15000;

    // systemctl: the program to run (a name searched in PATH, or a path);
    // unitMapFile: the map file, empty for unitMapFilePath() at each call.
    explicit SystemdServiceControl(const QString &systemctl = QStringLiteral("systemctl"),
                                   const QString &unitMapFile = {});

    ServiceState state(const QString &machine, const QString &service) override;
    bool requestStart(const QString &machine, const QString &service, int timeoutMs) override;
    bool requestStop(const QString &machine, const QString &service, int timeoutMs) override;
    bool setStartOnDemand(const QString &machine, const QString &service) override;

    // The unit of a service by the map file; empty when it has none.
    QString unitFor(const QString &service) const;

    static QString unitMapFilePath();
    static bool isValidUnitName(const QString &unit);
    static bool isLocalMachine(const QString &machine);

private:
    struct Run
    {
        bool ok = false; // finished in time with exit code 0
        QByteArray output;
    };

    QString unitToControl(const QString &machine, const QString &service) const;
    Run run(const QStringList &arguments, int timeoutMs) const;
    bool request(const char *verb, const QString &machine, const QString &service, int timeoutMs);

    QString m_systemctl;
    QString m_unitMapFile;
};
