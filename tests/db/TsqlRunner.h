#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Test-only: runs a translated T-SQL batch on an embedded connection the way
// the executor does: the steps in order, IF steps by their one-value query,
// parameters bound by name, stopping at the first failure.
class TsqlRunner
{
public:
    struct ResultSet
    {
        QStringList columns;
        QList<QVariantList> rows;
    };

    struct Outcome
    {
        bool ok = false;
        QString error;
        QList<ResultSet> results;

        // The rows of the last result set (empty when there is none).
        QList<QVariantList> rows() const { return results.isEmpty() ? QList<QVariantList>() : results.last().rows; }
        QStringList columns() const { return results.isEmpty() ? QStringList() : results.last().columns; }
    };

    explicit TsqlRunner(QSqlDatabase db) : m_db(db) {}

    Outcome run(const QString &tsql, const QVariantMap &parameters = {});

private:
    QSqlDatabase m_db;
};
