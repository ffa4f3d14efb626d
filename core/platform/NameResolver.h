#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// The machine's name and the name service. The system's own resolver asks the
// host's resolver and network interfaces; tests install one with chosen
// answers (SystemInfo::setNameResolver).
class NameResolver
{
public:
    virtual ~NameResolver() = default;
    // This machine's host name as the operating system gives it.
    virtual QString localHostName() const = 0;
    // The addresses a name resolves to, in the resolver's order; empty when it
    // does not resolve. Blocks until the name service answers.
    virtual QList<QHostAddress> lookup(const QString &name) const = 0;
    // The addresses of this machine's network interfaces that are up and
    // running, in interface order.
    virtual QList<QHostAddress> localAddresses() const = 0;
};
