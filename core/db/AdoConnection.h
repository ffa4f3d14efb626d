#pragma once

#include "core/db/ConnectionTarget.h"
#include "core/db/QueryResult.h"

#include <QObject>
#include <QString>

struct sqlite3;

// One database connection for an ADO connection string (see
// ConnectionTarget for what a string opens).
//
// The embedded engine: an in-memory main database, to which every host
// database of the data folder is attached under its own name (RT_BASE,
// RT_PRES, ...) from "<name>.sqlite" (the file's name is found
// case-insensitively) with a "file:...?mode=rw" URI, so that a missing file
// is an error and is never created. Each attached file runs with a WAL
// journal; the connection waits up to DbSite::busyTimeoutMs for a lock; the
// run-time functions of the T-SQL translation are registered on it. Since
// the main database is in memory, a transaction that writes to two files is
// atomic in each file, not across both.
//
// SQL Server: QODBC with the ODBC connection string of the target, a login
// time-out of 15 seconds and no command time-out unless a statement brings
// its own (run).
//
// A statement or transaction step that fails because the connection is
// broken (QueryResult::connectionLost: the server's link is gone, the
// engine's files cannot be read) closes the connection; the failure is the
// statement's answer and the statement is never sent again. Outside a
// transaction the next statement opens a new connection, so a server that
// restarted, a network that came back or a data folder that is reachable
// again serve again without a restart of the program. Inside a transaction
// the transaction is lost with the connection, and it stays lost until the
// caller ends it: every further statement of it (and beginTrans) fails with
// the error of the loss, without opening anything, so no later step of the
// transaction can run, and commit alone, on a new connection; commitTrans
// and rollbackTrans report the failure and end it. Only then does the next
// statement open a new connection. A transaction that the embedded engine
// ended itself after a failure (it rolls back on some errors) is lost the
// same way, on the connection that stays open.
//
// SQL Server: opens of new connections go through ServerReach, so that no
// open waits long on the user-interface thread for a server that cannot be
// reached: meanwhile an open fails at once with an error that says so.
//
// Query components normally share one connection per connection string
// (DbConnectionPool); an AdoConnection of one's own is for work that needs
// its own transaction.
class AdoConnection : public QObject
{
    Q_OBJECT

public:
    explicit AdoConnection(QObject *parent = nullptr);
    ~AdoConnection() override;

    // A new string closes an open connection.
    void setConnectionString(const QString &connectionString);
    QString connectionString() const { return m_connectionString; }

    bool open();
    void close();
    bool isConnected() const { return m_connected; }
    // The engine it is open on (None while closed).
    ConnectionTarget::Engine engine() const { return m_target.engine(); }
    const ConnectionTarget &target() const { return m_target; }
    // The last failure, masked (no password).
    QString lastError() const { return m_lastError; }

    // Explicit transaction. On the embedded engine BEGIN IMMEDIATE: the
    // connection takes the write lock at once (waiting for it as a
    // statement does), so a read followed by a write inside the transaction
    // can never meet another process's write in between.
    bool beginTrans();
    bool commitTrans();
    bool rollbackTrans();
    // Also while a lost transaction waits for its end.
    bool inTransaction() const { return m_inTransaction; }

    // Runs a T-SQL batch, opening the connection first when needed. Every
    // row of its last result set is read into the result. On SQL Server, a
    // command time-out (seconds; 0, the default: none) ends the wait for the
    // server's answer (OdbcExecutor): a server that then answers the cancel
    // fails this statement only, and the connection goes on; one that does
    // not closes the connection as a broken one, and the server is away at
    // once (ServerReach::unanswered). While the server is away, a statement
    // with a time-out is not sent: it fails at once and closes the
    // connection (outside a transaction), so that the next statement opens
    // anew through the check. The embedded engine takes none.
    QueryResult run(const QString &tsqlText, const QueryBindings &bindings = {},
                    int commandTimeoutSeconds = 0);

    // The SQLite handle of an open embedded connection; null otherwise.
    sqlite3 *sqliteHandle() const;

private:
    bool openEmbedded();
    bool openOdbc();
    bool failOpen(const QString &error);
    bool fail(const QString &error);
    bool endTransaction(bool commit);
    void dropLost(const QString &error);
    void closeHandle();
    // The transaction is over under the caller (lost with the connection,
    // or ended by the engine).
    void loseTransaction(const QString &error);
    // The server answered a statement or a transaction step.
    void noteAnswer();

    QString m_connectionString;
    QString m_name;
    ConnectionTarget m_target;
    QString m_lastError;
    bool m_connected = false;
    bool m_inTransaction = false;
    // The open transaction is lost: its statements fail with this error
    // until the caller ends it.
    bool m_transactionLost = false;
    QString m_lostError;
};
