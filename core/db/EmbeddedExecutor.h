#pragma once

#include "core/db/QueryResult.h"
#include "core/db/TsqlBatch.h"

struct sqlite3;

// Runs T-SQL batches on one embedded connection: translates the text
// (tsql::translateCached, with the declared types of the connection's
// tables), then runs the steps in order, stopping at the
// first failure. An If step runs its condition (one row, one column 1/0) and
// then the steps of the branch it chose.
//
// Every statement is stepped to its end and finalized at once, so no
// statement stays open to block other connections. The last statement that
// returned rows gives the result set (an IF ... SELECT ... ELSE SELECT runs
// exactly one of its SELECTs).
//
// SQLITE_BUSY: a statement waits for another connection's lock at most
// DbSite::busyTimeoutMs in all. The engine waits for the lock itself (busy
// timeout); a statement that still meets SQLITE_BUSY before it returned
// anything while no transaction is open (nothing of it took effect) is run
// again after a short pause, within the same time, and then fails with the
// engine's error.
//
// A failure that says the connection's files are gone (an I/O error, a
// database file moved away, a file that cannot be opened while a database
// file is gone) is marked connectionLost; a temporary file that cannot be
// opened (a statement journal in a temporary folder that cannot be written)
// fails the statement only.
class EmbeddedExecutor
{
public:
    static QueryResult run(sqlite3 *db, const QString &tsqlText, const QueryBindings &bindings);
    static QueryResult run(sqlite3 *db, const tsql::Batch &batch, const QueryBindings &bindings);

    // Runs plain SQLite text (ATTACH, PRAGMA, BEGIN IMMEDIATE, COMMIT), with
    // the same binding and busy handling. Gives the first column of its first
    // row, if any, through firstValue; connectionLost as a result's.
    static bool exec(sqlite3 *db, const QString &sqliteText, const QueryBindings &bindings, QString *error,
                     QVariant *firstValue = nullptr, bool *connectionLost = nullptr);
};
