/*
 * Holds chosen host answers keyed by lower-cased name and installs itself as SystemInfo's name
 * resolver from construction until destruction, when the previous resolver is put back. lookup
 * logs each name as it was asked and answers with an empty list for a name without an answer.
 */
#include "support/FakeNameResolver.h"

#include "core/platform/SystemInfo.h"

namespace {

QList<QHostAddress> toAddresses(const QStringList &texts)
{
    QList<QHostAddress> addresses;
    for (const QString &text : texts)
        addresses.append(QHostAddress(text));
    return addresses;
}

} // namespace

FakeNameResolver::FakeNameResolver(const QString &localHostName)
    : m_localHostName(localHostName)
    , m_previous(SystemInfo::setNameResolver(this))
{
}

FakeNameResolver::~FakeNameResolver()
{
    SystemInfo::setNameResolver(m_previous);
}

void FakeNameResolver::setHost(const QString &name, const QStringList &addresses)
{
    // Setting the same name again, in any case, replaces the earlier addresses.
    m_hosts.insert(name.toLower(), toAddresses(addresses));
}

void FakeNameResolver::setLocalAddresses(const QStringList &addresses)
{
    m_localAddresses = toAddresses(addresses);
}

QList<QHostAddress> FakeNameResolver::lookup(const QString &name) const
{
    m_lookedUp.append(name);
    // "Counter-PC" and "counter-pc" find the same entry.
    return m_hosts.value(name.toLower());
}
