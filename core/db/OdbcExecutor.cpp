#include "core/db/OdbcExecutor.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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
        return QueryResult::failure(query.lastError().text());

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
        return QueryResult::failure(query.lastError().text());
    query.finish();
    return result;
}
