#pragma once

#include <QString>

// A service's state, numbered as the Windows service manager numbers it;
// Unknown (0) when the service manager or the service cannot be reached.
enum class ServiceState : int {
    Unknown = 0,
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
    ContinuePending = 5,
    PausePending = 6,
    Paused = 7,
};

// Control of the services of a machine, by their Windows service names
// ("MSSQL$RT4405"). Services waits on top of it; the implementations are
// SystemdServiceControl (a real service manager) and EmbeddedServiceControl
// (the embedded database engine, which has no service).
class ServiceControl
{
public:
    virtual ~ServiceControl() = default;

    virtual ServiceState state(const QString &machine, const QString &service) = 0;
    // Asks for a start. Returns once the service manager has dealt with the
    // request or timeoutMs has passed; the state is then running, pending,
    // or stopped when the start failed. False when the request was refused.
    virtual bool requestStart(const QString &machine, const QString &service, int timeoutMs) = 0;
    // Asks for a stop, the same way.
    virtual bool requestStop(const QString &machine, const QString &service, int timeoutMs) = 0;
    // The service no longer starts with the machine, only when asked.
    virtual bool setStartOnDemand(const QString &machine, const QString &service) = 0;
};
