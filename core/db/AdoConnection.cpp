#include "core/db/AdoConnection.h"

#include "core/db/ConnectionString.h"
#include "core/db/DbLog.h"
#include "core/db/DbSite.h"
#include "core/db/EmbeddedEngine.h"
#include "core/db/EmbeddedExecutor.h"
#include "core/db/OdbcExecutor.h"
#include "core/db/ServerReach.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace {

// Qt's list of connections is one per process, while a module that links
// this layer (a stand-in module) counts with a counter of its own: the
// connection's address keeps the names of both apart.
QString newConnectionName(const AdoConnection *connection)
{
    static QAtomicInt counter;
    return QStringLiteral("tolvane_db_%1_%2")
        .arg(counter.fetchAndAddRelaxed(1) + 1)
        .arg(quintptr(connection), 0, 16);
}

} // namespace

AdoConnection::AdoConnection(QObject *parent)
    : QObject(parent)
{
}

AdoConnection::~AdoConnection()
{
    close();
}

void AdoConnection::setConnectionString(const QString &connectionString)
{
    if (connectionString == m_connectionString)
        return;
    close();
    m_connectionString = connectionString;
}

bool AdoConnection::open()
{
    if (m_connected)
        return true;
    if (m_transactionLost) {
        // No new connection under a transaction that the caller has not ended.
        m_lastError = m_lostError;
        return false;
    }
    m_lastError.clear();
    m_target = ConnectionTarget::resolve(m_connectionString);
    switch (m_target.engine()) {
    case ConnectionTarget::Engine::Embedded:
        return openEmbedded();
    case ConnectionTarget::Engine::SqlServer:
        return openOdbc();
    case ConnectionTarget::Engine::None:
        break;
    }
    return failOpen(m_target.error());
}

bool AdoConnection::openEmbedded()
{
    m_name = newConnectionName(this);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        // URIs in ATTACH need a connection opened for them.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open())
            return failOpen(db.lastError().text());
    }
    QString error;
    if (!EmbeddedEngine::prepareConnection(sqliteHandle(), m_target.dataFolder(), m_target.databases(), &error))
        return failOpen(error);
    m_connected = true;
    qCInfo(lcDb).noquote() << "connected:" << m_target.description();
    return true;
}

bool AdoConnection::openOdbc()
{
    QString refusal;
    if (!ServerReach::admitOpen(m_target, &refusal)) {
        m_lastError = ConnectionString::maskSecrets(refusal);
        qCInfo(lcDb).noquote() << "not connecting to" << m_target.description() << ":" << m_lastError;
        m_target = ConnectionTarget();
        return false;
    }
    m_name = newConnectionName(this);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    db.setDatabaseName(m_target.odbcConnectionString());
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(DbSite::loginTimeoutSeconds));
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        ServerReach::openFailed(m_target);
        return failOpen(error);
    }
    ServerReach::opened(m_target);
    m_connected = true;
    qCInfo(lcDb).noquote() << "connected:" << m_target.description();
    return true;
}

bool AdoConnection::failOpen(const QString &error)
{
    m_lastError = ConnectionString::maskSecrets(error);
    if (m_target.isValid())
        qCWarning(lcDb).noquote() << "cannot connect to" << m_target.description() << ":" << m_lastError;
    else
        qCWarning(lcDb).noquote() << "cannot connect:" << m_lastError;
    closeHandle();
    return false;
}

bool AdoConnection::fail(const QString &error)
{
    m_lastError = ConnectionString::maskSecrets(error);
    return false;
}

void AdoConnection::close()
{
    if (m_connected && m_inTransaction && !m_transactionLost)
        rollbackTrans();
    // The caller gives the transaction up, lost or not.
    m_transactionLost = false;
    m_lostError.clear();
    m_inTransaction = false;
    closeHandle();
}

void AdoConnection::closeHandle()
{
    if (!m_name.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }
    m_connected = false;
    m_target = ConnectionTarget();
}

sqlite3 *AdoConnection::sqliteHandle() const
{
    if (m_name.isEmpty() || m_target.engine() != ConnectionTarget::Engine::Embedded)
        return nullptr;
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QueryResult AdoConnection::run(const QString &tsqlText, const QueryBindings &bindings,
                               int commandTimeoutSeconds)
{
    if (m_transactionLost) {
        QueryResult lost = QueryResult::failure(m_lostError);
        lost.connectionLost = true;
        m_lastError = m_lostError;
        return lost;
    }
    if (!open())
        return QueryResult::failure(m_lastError);
    QueryResult result;
    bool endedByEngine = false;
    if (m_target.engine() == ConnectionTarget::Engine::Embedded) {
        sqlite3 *db = sqliteHandle();
        result = EmbeddedExecutor::run(db, tsqlText, bindings);
        // SQLite ends a transaction itself on some failures.
        endedByEngine = m_inTransaction && db && sqlite3_get_autocommit(db);
    } else {
        QString refusal;
        if (!ServerReach::admitStatement(m_target, &refusal)) {
            // No statement waits for a server that is away: one sent to a
            // server that hangs would hold this thread until it answered.
            // The connection goes as if the statement had found the server
            // hanging, so that the next statement opens anew, once a check
            // has reached the server.
            m_lastError = ConnectionString::maskSecrets(refusal);
            qCInfo(lcDb).noquote() << "not sent to" << m_target.description() << ":" << m_lastError;
            if (!m_inTransaction)
                closeHandle();
            return QueryResult::failure(m_lastError);
        }
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        result = OdbcExecutor::run(db, tsqlText, bindings, commandTimeoutSeconds);
        // A server that answered the cancel of a statement that ran out of
        // its time-out answers: only that statement failed.
        if (result.ok || !result.connectionLost)
            noteAnswer();
        if (result.timedOut)
            result.error =
                QStringLiteral("no answer from the database server %1 within the statement's time-out "
                               "of %2 s: %3")
                    .arg(m_target.server())
                    .arg(commandTimeoutSeconds)
                    .arg(result.error);
    }
    if (!result.ok) {
        result.error = ConnectionString::maskSecrets(result.error);
        if (result.connectionLost && result.timedOut) {
            // Neither the statement nor its cancel got an answer: the server
            // hangs. Opens fail at once from now on, until a check off this
            // thread reaches it again.
            ServerReach::unanswered(m_target,
                                    QStringLiteral("it answered neither a statement within its time-out "
                                                   "of %1 s nor the cancel that followed")
                                        .arg(commandTimeoutSeconds));
        }
        if (result.connectionLost)
            dropLost(result.error);
        else if (endedByEngine)
            loseTransaction(result.error);
    } else if (endedByEngine) {
        // The batch itself ended the transaction.
        m_inTransaction = false;
    }
    return result;
}

void AdoConnection::noteAnswer()
{
    if (m_target.engine() == ConnectionTarget::Engine::SqlServer)
        ServerReach::answered(m_target);
}

void AdoConnection::dropLost(const QString &error)
{
    // The statement is not sent again: a write may have reached the server.
    // The next statement opens a new connection, unless the loss took a
    // transaction with it.
    qCWarning(lcDb).noquote() << "connection to" << m_target.description() << "lost:" << error;
    m_lastError = error;
    if (m_target.engine() == ConnectionTarget::Engine::SqlServer)
        ServerReach::lost(m_target);
    const bool inTransaction = m_inTransaction;
    closeHandle();
    if (inTransaction)
        loseTransaction(error);
}

void AdoConnection::loseTransaction(const QString &error)
{
    qCWarning(lcDb).noquote() << "the open transaction is lost; its statements fail until it is ended";
    m_inTransaction = true;
    m_transactionLost = true;
    m_lostError = error;
    m_lastError = error;
}

bool AdoConnection::beginTrans()
{
    if (!open())
        return false;
    if (m_inTransaction)
        return fail(QStringLiteral("a transaction is already open"));
    QString error;
    bool ok;
    bool lost = false;
    if (m_target.engine() == ConnectionTarget::Engine::Embedded) {
        ok = EmbeddedExecutor::exec(sqliteHandle(), QStringLiteral("BEGIN IMMEDIATE"), {}, &error, nullptr,
                                    &lost);
    } else {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        ok = db.transaction();
        if (!ok) {
            error = db.lastError().text();
            lost = OdbcExecutor::connectionDead(db);
        }
        if (!lost)
            noteAnswer();
    }
    if (!ok) {
        fail(error);
        if (lost)
            dropLost(m_lastError);
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool AdoConnection::commitTrans()
{
    return endTransaction(true);
}

bool AdoConnection::rollbackTrans()
{
    return endTransaction(false);
}

bool AdoConnection::endTransaction(bool commit)
{
    if (m_transactionLost) {
        // The caller ends the lost transaction: it failed, and the next
        // statement may open a new connection.
        m_transactionLost = false;
        m_inTransaction = false;
        return fail(m_lostError);
    }
    if (!m_connected || !m_inTransaction)
        return fail(QStringLiteral("no transaction is open"));
    QString error;
    bool ok;
    bool lost = false;
    if (m_target.engine() == ConnectionTarget::Engine::Embedded) {
        ok = EmbeddedExecutor::exec(sqliteHandle(),
                                    commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), {},
                                    &error, nullptr, &lost);
        if (sqlite3_get_autocommit(sqliteHandle()))
            m_inTransaction = false;
    } else {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        ok = commit ? db.commit() : db.rollback();
        if (!ok) {
            error = db.lastError().text();
            lost = OdbcExecutor::connectionDead(db);
        }
        if (!lost)
            noteAnswer();
        // A failed commit leaves the transaction open for a rollback.
        if (ok || !commit)
            m_inTransaction = false;
    }
    if (ok)
        return true;
    fail(error);
    if (lost) {
        // A lost connection ends its transaction with it, and this call
        // has reported the failure: nothing is left to end.
        m_inTransaction = false;
        dropLost(m_lastError);
    }
    return false;
}

// Compiled here, not with the other meta-object code of the core, so that a
// program links the data access only when it uses it.
#include "moc_AdoConnection.cpp"
