#pragma once

#include "core/platform/ServiceControl.h"

#include <QStringList>

// The services as the embedded database engine sees them: the engine runs in
// the program and has no service. Its instance ("MSSQL$RT4405") is always
// running: a start succeeds at once, a stop is refused (the engine cannot be
// stopped from outside) and it has no start type to set. No other service
// exists (a stray local instance such as "MSSQL$RT4400" is absent: state
// Unknown, every request refused). Names compare case-insensitively; the
// machine is not looked at, the engine serving this PC only.
class EmbeddedServiceControl : public ServiceControl
{
public:
    explicit EmbeddedServiceControl(const QStringList &engineInstances = {QStringLiteral("MSSQL$RT4405")});

    ServiceState state(const QString &machine, const QString &service) override;
    bool requestStart(const QString &machine, const QString &service, int timeoutMs) override;
    bool requestStop(const QString &machine, const QString &service, int timeoutMs) override;
    bool setStartOnDemand(const QString &machine, const QString &service) override;

private:
    bool isEngine(const QString &service) const;

    QStringList m_engineInstances;
};
