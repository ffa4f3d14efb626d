/*
 * Executes a translated batch on the runner's connection and collects what it returns. run fetches
 * the batch through the cached translation, then runSteps walks its steps in order, preparing each
 * step, binding its named parameters and executing it. An IF step picks a branch from the first
 * value of its first row and recurses into that branch. Each statement that returns rows appends a
 * ResultSet. The first failure writes its text to the Outcome and stops everything, so ok is true
 * only when every step ran.
 */
#include "TsqlRunner.h"

#include "core/db/TsqlBatch.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool runSteps(QSqlDatabase &db, const QList<tsql::Step> &steps, const QVariantMap &parameters,
              TsqlRunner::Outcome *outcome)
{
    for (const tsql::Step &step : steps) {
        QSqlQuery query(db);
        if (!query.prepare(step.sql)) {
            outcome->error = query.lastError().text() + QStringLiteral(" in: ") + step.sql;
            return false;
        }
        for (const QString &name : step.parameters) {
            if (!parameters.contains(name)) {
                outcome->error = QStringLiteral("no value for %1").arg(name);
                return false;
            }
            query.bindValue(name, parameters.value(name));
        }
        if (!query.exec()) {
            outcome->error = query.lastError().text();
            return false;
        }
        if (step.kind == tsql::Step::Kind::If) {
            // The condition holds only when a first row exists and its first value is 1. No row,
            // or any other value such as 0 or null, runs the else branch.
            const bool holds = query.next() && query.value(0).toInt() == 1;
            // Releases the condition query before the branch statements run on the same
            // connection.
            query.finish();
            if (!runSteps(db, holds ? step.thenSteps : step.elseSteps, parameters, outcome))
                return false;
            continue;
        }
        if (!step.returnsRows)
            continue;
        TsqlRunner::ResultSet result;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            result.columns.append(record.fieldName(i));
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < record.count(); ++i)
                row.append(query.value(i));
            result.rows.append(row);
        }
        // An error raised while stepping through rows only shows here, after next returns false.
        if (query.lastError().isValid()) {
            outcome->error = query.lastError().text();
            return false;
        }
        outcome->results.append(result);
    }
    return true;
}

} // namespace

TsqlRunner::Outcome TsqlRunner::run(const QString &tsql, const QVariantMap &parameters)
{
    Outcome outcome;
    const std::shared_ptr<const tsql::Batch> batch = tsql::translateCached(tsql, &outcome.error);
    // A failed translation leaves ok false, with the translator's message already in
    // outcome.error.
    if (!batch)
        return outcome;
    outcome.ok = runSteps(m_db, batch->steps, parameters, &outcome);
    return outcome;
}
