#include "core/db/DbConnectionPool.h"

#include "core/db/AdoConnection.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/ServerReach.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>

namespace {

using Pool = QHash<QString, std::shared_ptr<AdoConnection>>;

Pool &pool()
{
    static Pool connections;
    static bool cleanupRegistered = false;
    if (!cleanupRegistered && QCoreApplication::instance()) {
        // The connections must go before the SQL driver plugins do.
        qAddPostRoutine(&DbConnectionPool::closeAll);
        cleanupRegistered = true;
    }
    return connections;
}

} // namespace

AdoConnection *DbConnectionPool::connectionFor(const QString &connectionString, QString *error)
{
    const ConnectionTarget target = ConnectionTarget::resolve(connectionString);
    if (!target.isValid()) {
        if (error)
            *error = target.error();
        return nullptr;
    }
    Pool &connections = pool();
    const QString key = target.key();
    std::shared_ptr<AdoConnection> &slot = connections[key];
    if (!slot) {
        slot = std::make_shared<AdoConnection>();
        slot->setConnectionString(connectionString);
    }
    if (slot->open())
        return slot.get();
    // The connection stays in its place, closed: a caller may hold it for
    // its transaction, and a transaction that was lost with it stays lost
    // until that caller ends it (AdoConnection). The next call tries again.
    if (error)
        *error = slot->lastError();
    return nullptr;
}

void DbConnectionPool::closeAll()
{
    Pool taken;
    taken.swap(pool());
    taken.clear();
    ServerReach::forgetAll();
}
