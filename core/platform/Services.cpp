/*
 * Forwards service queries and requests to the installed ServiceControl, and turns a start or stop
 * into a bounded wait. startAndWait and stopAndWait each make one deadline and pass what is left
 * of it to the request. They then poll state() through waitForState until the wanted state is
 * reached, a state appears that is not worth waiting in, or the deadline passes.
 */
#include "core/platform/Services.h"

#include "core/platform/SystemdServiceControl.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcServices, "tolvane.platform.services")

namespace {

ServiceControl *s_control = nullptr;

ServiceControl &systemd()
{
    // Created on first use and kept for the rest of the program; setControl(nullptr) falls back to
    // it.
    static SystemdServiceControl control;
    return control;
}

void pause(const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime();
    // Sleeps kPollMs, or less when less time is left, but at least 1 ms. With 100 ms left it
    // sleeps 100 ms.
    QThread::msleep(ulong(qBound(qint64(1), left, qint64(Services::kPollMs))));
}

// Polls the state after a request until it is the wanted one (true), or is
// one not worth waiting in, or the deadline has passed (false). A refused
// request is not waited for.
template<typename Waiting>
bool waitForState(const QString &machine, const QString &service, const QDeadlineTimer &deadline, bool requested,
                  const char *change, ServiceState wanted, Waiting worthWaiting)
{
    // The state is still read once below, so a refused start of a service that already runs
    // answers true.
    if (!requested)
        qCInfo(lcServices).noquote() << "the" << change << "of" << service << "was refused";
    for (;;) {
        const ServiceState now = Services::state(machine, service);
        if (now == wanted)
            return true;
        if (!requested || !worthWaiting(now)) {
            qCWarning(lcServices).noquote() << service << "did not" << change << "; state" << int(now);
            return false;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcServices).noquote() << service << "did not" << change << "in time; state" << int(now);
            return false;
        }
        pause(deadline);
    }
}

} // namespace

ServiceControl &Services::control()
{
    return s_control ? *s_control : systemd();
}

ServiceControl *Services::setControl(ServiceControl *control)
{
    // Answers the control in use, so with nothing installed it returns the systemd one, not
    // nullptr.
    ServiceControl *previous = &Services::control();
    s_control = control;
    return previous;
}

ServiceState Services::state(const QString &machine, const QString &service)
{
    return control().state(machine, service);
}

bool Services::isRunning(const QString &machine, const QString &service)
{
    return state(machine, service) == ServiceState::Running;
}

bool Services::startAndWait(const QString &machine, const QString &service, int limitMs)
{
    // A negative limit counts as 0. The deadline starts before the request, so the time the
    // request itself takes counts against limitMs.
    const QDeadlineTimer deadline(qMax(0, limitMs));
    const bool requested = control().requestStart(machine, service, int(deadline.remainingTime()));
    return waitForState(machine, service, deadline, requested, "start", ServiceState::Running, [](ServiceState s) {
        // Stopped or Unknown ends the wait at once with false.
        return s == ServiceState::StartPending || s == ServiceState::ContinuePending;
    });
}

bool Services::stopAndWait(const QString &machine, const QString &service, int limitMs)
{
    const QDeadlineTimer deadline(qMax(0, limitMs));
    const bool requested = control().requestStop(machine, service, int(deadline.remainingTime()));
    return waitForState(machine, service, deadline, requested, "stop", ServiceState::Stopped,
                        [](ServiceState s) { return s != ServiceState::Unknown; });
}

bool Services::setStartOnDemand(const QString &machine, const QString &service)
{
    return control().setStartOnDemand(machine, service);
}
