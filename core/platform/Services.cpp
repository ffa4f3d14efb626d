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
    static SystemdServiceControl control;
    return control;
}

void pause(const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime();
    QThread::msleep(ulong(qBound(qint64(1), left, qint64(Services::kPollMs))));
}

} // namespace

ServiceControl &Services::control()
{
    return s_control ? *s_control : systemd();
}

ServiceControl *Services::setControl(ServiceControl *control)
{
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
    const QDeadlineTimer deadline(qMax(0, limitMs));
    const bool requested = control().requestStart(machine, service, int(deadline.remainingTime()));
    if (!requested)
        qCInfo(lcServices).noquote() << "the start of" << service << "was refused";
    for (;;) {
        const ServiceState now = state(machine, service);
        if (now == ServiceState::Running)
            return true;
        if (!requested || (now != ServiceState::StartPending && now != ServiceState::ContinuePending)) {
            qCWarning(lcServices).noquote() << service << "did not start; state" << int(now);
            return false;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcServices).noquote() << service << "still starts after" << limitMs << "ms";
            return false;
        }
        pause(deadline);
    }
}

bool Services::stopAndWait(const QString &machine, const QString &service, int limitMs)
{
    const QDeadlineTimer deadline(qMax(0, limitMs));
    const bool requested = control().requestStop(machine, service, int(deadline.remainingTime()));
    if (!requested)
        qCInfo(lcServices).noquote() << "the stop of" << service << "was refused";
    for (;;) {
        const ServiceState now = state(machine, service);
        if (now == ServiceState::Stopped)
            return true;
        if (now == ServiceState::Unknown || !requested) {
            qCWarning(lcServices).noquote() << service << "did not stop; state" << int(now);
            return false;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcServices).noquote() << service << "has not stopped after" << limitMs << "ms; state" << int(now);
            return false;
        }
        pause(deadline);
    }
}

bool Services::setStartOnDemand(const QString &machine, const QString &service)
{
    return control().setStartOnDemand(machine, service);
}
