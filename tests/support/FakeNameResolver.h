#pragma once

#include "core/platform/NameResolver.h"

#include <QHash>
#include <QStringList>

// Chosen answers of the name service, installed as the system's for the life
// of the object (the one before is put back when it goes). Names compare
// case-insensitively; a name without an answer does not resolve.
class FakeNameResolver : public NameResolver
{
public:
    explicit FakeNameResolver(const QString &localHostName = QStringLiteral("counter-pc"));
    ~FakeNameResolver() override;
    FakeNameResolver(const FakeNameResolver &) = delete;
    FakeNameResolver &operator=(const FakeNameResolver &) = delete;

    void setLocalHostName(const QString &name) { m_localHostName = name; }
    // The addresses (dotted or IPv6 text) that a name resolves to, in order.
    void setHost(const QString &name, const QStringList &addresses);
    void setLocalAddresses(const QStringList &addresses);
    // The names asked of lookup(), in order.
    QStringList lookedUp() const { return m_lookedUp; }

    QString localHostName() const override { return m_localHostName; }
    QList<QHostAddress> lookup(const QString &name) const override;
    QList<QHostAddress> localAddresses() const override { return m_localAddresses; }

private:
    QString m_localHostName;
    QHash<QString, QList<QHostAddress>> m_hosts;
    QList<QHostAddress> m_localAddresses;
    mutable QStringList m_lookedUp;
    NameResolver *m_previous = nullptr;
};
