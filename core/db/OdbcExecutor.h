#pragma once

#include "core/db/QueryResult.h"

class QSqlDatabase;
class QSqlQuery;

// Runs T-SQL batches on a SQL Server connection (QODBC): the text goes to
// the server as it stands, in one call; the server runs the whole batch.
// Without bound values and without a command time-out the text is not
// prepared, so a ':' inside it stays as written. Every result of the batch
// is read: the last one with columns is the result set, the others add their
// changed rows.
//
// A command time-out (seconds, 0: none) is set on the statement's handle
// (SQL_ATTR_QUERY_TIMEOUT), which exists once the statement is prepared: a
// statement with one is therefore prepared, also without bound values (a
// ':name' outside quotes in it is then a parameter). When no answer has come
// in that time, the driver sends the server a cancel and waits for its answer
// as long again: a server that answers it (a statement waiting for another
// session's lock) leaves the connection as it was, and the statement fails
// with timedOut; a server that answers nothing leaves the connection dead,
// and the statement fails with timedOut and connectionLost after twice the
// time-out (measured with FreeTDS 1.3).
//
// A failure after which the driver reports the connection dead (the server
// closed it, the network dropped) is marked connectionLost.
class OdbcExecutor
{
public:
    static QueryResult run(QSqlDatabase &db, const QString &tsqlText, const QueryBindings &bindings,
                           int commandTimeoutSeconds = 0);
    // Whether the driver reports the open connection dead
    // (SQL_ATTR_CONNECTION_DEAD).
    static bool connectionDead(const QSqlDatabase &db);

private:
    static QueryResult failed(const QSqlDatabase &db, const QSqlQuery &query, const QString &error);
};
