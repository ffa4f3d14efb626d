#pragma once

#include "core/platform/ServiceControl.h"
#include "core/platform/Services.h"

#include <QHash>
#include <QList>
#include <QStringList>

// A service control for tests, installed for its lifetime. Each service has
// a script of states: every query takes the next one, the last one repeats.
// A request answers `accepts` and, when it has one, replaces the script by
// the one set for after it. Every call is recorded as "verb machine service".
class FakeServiceControl : public ServiceControl
{
public:
    FakeServiceControl()
        : m_previous(Services::setControl(this))
    {
    }
    ~FakeServiceControl() override { Services::setControl(m_previous); }
    FakeServiceControl(const FakeServiceControl &) = delete;
    FakeServiceControl &operator=(const FakeServiceControl &) = delete;

    struct Service
    {
        QList<ServiceState> states{ServiceState::Unknown};
        QList<ServiceState> afterStart;
        QList<ServiceState> afterStop;
        bool accepts = true;
        bool startsOnDemand = false;
        int queries = 0;
    };

    Service &service(const QString &name) { return m_services[name.toUpper()]; }

    ServiceState state(const QString &machine, const QString &name) override
    {
        calls << QStringLiteral("state %1 %2").arg(machine, name);
        if (!m_services.contains(name.toUpper()))
            return ServiceState::Unknown;
        Service &s = service(name);
        ++s.queries;
        return s.states.size() > 1 ? s.states.takeFirst() : s.states.value(0, ServiceState::Unknown);
    }

    bool requestStart(const QString &machine, const QString &name, int) override
    {
        return request(QStringLiteral("start"), machine, name, &Service::afterStart);
    }

    bool requestStop(const QString &machine, const QString &name, int) override
    {
        return request(QStringLiteral("stop"), machine, name, &Service::afterStop);
    }

    bool setStartOnDemand(const QString &machine, const QString &name) override
    {
        calls << QStringLiteral("demand %1 %2").arg(machine, name);
        if (!m_services.contains(name.toUpper()))
            return false;
        service(name).startsOnDemand = true;
        return true;
    }

    QStringList calls;

private:
    bool request(const QString &verb, const QString &machine, const QString &name, QList<ServiceState> Service::*after)
    {
        calls << QStringLiteral("%1 %2 %3").arg(verb, machine, name);
        if (!m_services.contains(name.toUpper()))
            return false;
        Service &s = service(name);
        if (s.accepts && !(s.*after).isEmpty())
            s.states = s.*after;
        return s.accepts;
    }

    QHash<QString, Service> m_services;
    ServiceControl *m_previous;
};
