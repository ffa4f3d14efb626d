#pragma once

#include "core/platform/ServiceControl.h"

#include <QString>

// Service queries and the start and stop waits, on the installed
// ServiceControl (SystemdServiceControl unless another is installed).
//
// Every wait is bounded: it ends with false after limitMs (default 60 s)
// when the service is still on its way, and it never sleeps longer than
// kPollMs between two queries. The waits sleep the calling thread; no events
// are processed meanwhile.
class Services
{
public:
    static constexpr int kWaitLimitMs = 60000;
    static constexpr int kPollMs = 250;

    // The control in use.
    static ServiceControl &control();
    // Installs a control (not owned; nullptr puts the systemd one back) and
    // returns the one installed before.
    static ServiceControl *setControl(ServiceControl *control);

    static ServiceState state(const QString &machine, const QString &service);
    static bool isRunning(const QString &machine, const QString &service);

    // Asks for a start and, when the request is taken, waits while the
    // service is starting (start or continue pending). True when it runs;
    // false when it cannot be reached, did not start, or still starts after
    // limitMs. A refused request is not waited for.
    static bool startAndWait(const QString &machine, const QString &service, int limitMs = kWaitLimitMs);
    // Asks for a stop and, when the request is taken, waits while the
    // service has not stopped. True when it is stopped; false when it cannot
    // be reached or has not stopped after limitMs. A refused request is not
    // waited for.
    static bool stopAndWait(const QString &machine, const QString &service, int limitMs = kWaitLimitMs);

    static bool setStartOnDemand(const QString &machine, const QString &service);
};
