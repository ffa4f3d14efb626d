/*
 * Answers service queries from a fixed list of engine instance names: only listed names report
 * Running and accept a start, while stops and start-type changes always fail.
 */
#include "core/platform/EmbeddedServiceControl.h"

EmbeddedServiceControl::EmbeddedServiceControl(const QStringList &engineInstances)
    : m_engineInstances(engineInstances)
{
}

bool EmbeddedServiceControl::isEngine(const QString &service) const
{
    // Trimming lets " mssql$rt4405 " match the default "MSSQL$RT4405".
    return m_engineInstances.contains(service.trimmed(), Qt::CaseInsensitive);
}

ServiceState EmbeddedServiceControl::state(const QString &, const QString &service)
{
    return isEngine(service) ? ServiceState::Running : ServiceState::Unknown;
}

bool EmbeddedServiceControl::requestStart(const QString &, const QString &service, int)
{
    return isEngine(service);
}

bool EmbeddedServiceControl::requestStop(const QString &, const QString &, int)
{
    return false;
}

bool EmbeddedServiceControl::setStartOnDemand(const QString &, const QString &)
{
    return false;
}
