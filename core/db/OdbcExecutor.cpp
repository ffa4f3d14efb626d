#include "core/db/OdbcExecutor.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sql.h>
#include <sqlext.h>

QueryResult OdbcExecutor::run(QSqlDatabase &db, const QString &tsqlText, const QueryBindings &bindings)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Amounts arrive as numbers, as ADO gives them, not as decimal texts.
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool ran;
    if (bindings.isEmpty()) {
        ran = query.exec(tsqlText);
    } else {
        ran = query.prepare(tsqlText);
        if (ran) {
            for (auto it = bindings.constBegin(); it != bindings.constEnd(); ++it)
                query.bindValue(QLatin1Char(':') + it.key(), it.value());
            ran = query.exec();
        }
    }
    if (!ran)
        return failed(db, query.lastError().text());

    QueryResult result;
    result.ok = true;
    do {
        if (query.isSelect()) {
            const QSqlRecord record = query.record();
            result.hasResultSet = true;
            result.columns.clear();
            for (int i = 0; i < record.count(); ++i)
                result.columns.append(record.fieldName(i));
            result.rows = QueryRows(record.count());
            while (query.next()) {
                for (int i = 0; i < record.count(); ++i)
                    result.rows.appendValue(query.value(i));
            }
        } else if (query.numRowsAffected() > 0) {
            result.rowsAffected += query.numRowsAffected();
        }
    } while (query.nextResult());
    if (query.lastError().isValid())
        return failed(db, query.lastError().text());
    query.finish();
    return result;
}

QueryResult OdbcExecutor::failed(const QSqlDatabase &db, const QString &error)
{
    QueryResult result = QueryResult::failure(error);
    result.connectionLost = connectionDead(db);
    return result;
}

bool OdbcExecutor::connectionDead(const QSqlDatabase &db)
{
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
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}
