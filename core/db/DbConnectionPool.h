#pragma once

#include <QString>

class AdoConnection;

// The connections that query components share: one per target (see
// ConnectionTarget::key: connection strings that open the same database
// share one; under the embedded site every string does), opened on first
// use, each with a unique connection name. A connection that a statement
// found broken closes itself (AdoConnection) and is opened anew at the next
// use (once a transaction lost with it has been ended). The pool owns them;
// they are closed, and what ServerReach knows of the servers is forgotten,
// when the site setting changes and when the application ends.
class DbConnectionPool
{
public:
    // The open shared connection for a connection string; null (with the
    // masked reason in error) when it cannot be opened now. The next call
    // tries again (ServerReach decides when a server that cannot be reached
    // is tried).
    static AdoConnection *connectionFor(const QString &connectionString, QString *error);
    // Closes and frees every shared connection.
    static void closeAll();
};
