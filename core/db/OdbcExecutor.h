#pragma once

#include "core/db/QueryResult.h"

class QSqlDatabase;

// Runs T-SQL batches on a SQL Server connection (QODBC): the text goes to
// the server as it stands, in one call; the server runs the whole batch.
// Without bound values the text is not prepared, so a ':' inside it stays
// as written. Every result of the batch is read: the last one with columns
// is the result set, the others add their changed rows.
//
// A failure after which the driver reports the connection dead (the server
// closed it, the network dropped) is marked connectionLost.
class OdbcExecutor
{
public:
    static QueryResult run(QSqlDatabase &db, const QString &tsqlText, const QueryBindings &bindings);
    // Whether the driver reports the open connection dead
    // (SQL_ATTR_CONNECTION_DEAD).
    static bool connectionDead(const QSqlDatabase &db);

private:
    static QueryResult failed(const QSqlDatabase &db, const QString &error);
};
