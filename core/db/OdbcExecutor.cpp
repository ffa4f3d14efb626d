/*
 * Runs a T-SQL batch through a QSqlQuery on a QODBC connection and reads every result it returns
 * into a QueryResult. On failure it reads the ODBC driver's own state through the native handles
 * that Qt's driver and result expose: whether the connection is dead and whether the statement ran
 * out of its time-out. run chooses between a direct exec and a prepare, because binding and the
 * time-out attribute both need a prepared statement handle. failed must see the failed query
 * itself, before it is destroyed, because its diagnostics live on that statement handle.
 */
#include "core/db/OdbcExecutor.h"

#include "core/db/DbLog.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace {

// The driver's statement handle (SQLHSTMT) of the query; null before the
// query has one.
SQLHSTMT statementHandle(const QSqlQuery &query)
{
    if (!query.result())
        return SQL_NULL_HSTMT;
    const QVariant handle = query.result()->handle();
    // The handle comes as a QVariant wrapping the driver's pointer; its bytes are read as an
    // SQLHSTMT only when the wrapped type has exactly that size.
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHSTMT))
        return SQL_NULL_HSTMT;
    return *static_cast<const SQLHSTMT *>(handle.constData());
}

// Whether the statement's last call ran out of its time-out: a diagnostic
// record of state HYT00, or S1T00 as the driver manager gives it to an
// environment of ODBC 2 (QODBC's, by default).
bool ranOutOfTime(const QSqlQuery &query)
{
    const SQLHSTMT statement = statementHandle(query);
    if (statement == SQL_NULL_HSTMT)
        return false;
    // Diagnostic records are numbered from 1; the loop ends when SQLGetDiagRec stops succeeding,
    // which happens after the last record.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        // Only the state is compared, so the message buffer is kept small; a truncated message
        // still counts as SQL_SUCCEEDED (success with info), so the loop goes on.
        SQLCHAR message[8];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(SQL_HANDLE_STMT, statement, record, state, &native, message,
                                           SQLSMALLINT(sizeof message), &length);
        if (!SQL_SUCCEEDED(rc))
            return false;
        const char *text = reinterpret_cast<const char *>(state);
        if (qstrcmp(text, "HYT00") == 0 || qstrcmp(text, "S1T00") == 0)
            return true;
    }
}

} // namespace

QueryResult OdbcExecutor::run(QSqlDatabase &db, const QString &tsqlText, const QueryBindings &bindings,
                              int commandTimeoutSeconds)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Amounts arrive as numbers, as ADO gives them, not as decimal texts.
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool ran;
    // Without bindings or a time-out the text goes unprepared, so it needs no statement handle.
    if (bindings.isEmpty() && commandTimeoutSeconds <= 0) {
        ran = query.exec(tsqlText);
    } else {
        ran = query.prepare(tsqlText);
        // The handle exists only after prepare. If the driver refuses the attribute, a warning is
        // logged and the statement still runs.
        if (ran && commandTimeoutSeconds > 0) {
            const SQLHSTMT statement = statementHandle(query);
            if (statement == SQL_NULL_HSTMT
                || !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                                                 reinterpret_cast<SQLPOINTER>(SQLULEN(commandTimeoutSeconds)),
                                                 0)))
                qCWarning(lcDb).noquote()
                    << "the driver takes no command time-out: the statement runs without one";
        }
        if (ran) {
            // Each key gets its ':' here: the binding "id" fills ":id".
            for (auto it = bindings.constBegin(); it != bindings.constEnd(); ++it)
                query.bindValue(QLatin1Char(':') + it.key(), it.value());
            ran = query.exec();
        }
    }
    if (!ran)
        return failed(db, query, query.lastError().text());

    QueryResult result;
    result.ok = true;
    // do/while, so the first result is read before nextResult moves on.
    do {
        if (query.isSelect()) {
            const QSqlRecord record = query.record();
            result.hasResultSet = true;
            result.columns.clear();
            for (int i = 0; i < record.count(); ++i)
                result.columns.append(record.fieldName(i));
            // Each result with columns replaces the previous columns and rows, so the last such
            // result wins. Only positive counts are summed, so an unknown count (-1) adds nothing.
            result.rows = QueryRows(record.count());
            while (query.next()) {
                for (int i = 0; i < record.count(); ++i)
                    result.rows.appendValue(query.value(i));
            }
        } else if (query.numRowsAffected() > 0) {
            result.rowsAffected += query.numRowsAffected();
        }
    } while (query.nextResult());
    // An error raised while moving to a later result fails the whole run, even though earlier
    // results were read.
    if (query.lastError().isValid())
        return failed(db, query, query.lastError().text());
    query.finish();
    return result;
}

QueryResult OdbcExecutor::failed(const QSqlDatabase &db, const QSqlQuery &query, const QString &error)
{
    QueryResult result = QueryResult::failure(error);
    result.connectionLost = connectionDead(db);
    result.timedOut = ranOutOfTime(query);
    return result;
}

bool OdbcExecutor::connectionDead(const QSqlDatabase &db)
{
    // A handle that cannot be read is reported as not dead.
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return false;
    // The driver's connection handle (SQLHDBC).
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHDBC))
        return false;
    const SQLHDBC connection = *static_cast<const SQLHDBC *>(handle.constData());
    if (!connection)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    // Dead only when the attribute call succeeds and reads SQL_CD_TRUE; a driver without the
    // attribute gives false.
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}
