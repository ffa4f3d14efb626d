/*
 * Thin QSqlQuery wrappers for the tests. sqlRows prepares the statement, binds the values in order
 * to its '?' placeholders, executes it and collects every row as a list of column values. sqlValue
 * takes the first column of the first row of that result. sqlRows, and sqlValue through it, record
 * a gtest failure for any prepare or exec error. sqlExec records nothing and only returns whether
 * the statement succeeded, so a test can expect a refusal such as a duplicate key.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>

// Small query helpers for the stand-in tests: every failure fails the test.
inline QList<QVariantList> sqlRows(QSqlDatabase &db, const QString &sql,
                                   const QVariantList &values = {})
{
    QSqlQuery query(db);
    EXPECT_TRUE(query.prepare(sql)) << sql.toStdString() << ": "
                                    << query.lastError().text().toStdString();
    for (const QVariant &value : values)
        query.addBindValue(value);
    QList<QVariantList> rows;
    if (!query.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return rows;
    }
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

inline QVariant sqlValue(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    const QList<QVariantList> rows = sqlRows(db, sql, values);
    // With no rows the result is an invalid QVariant, so a comparison with an expected value fails
    // rather than crashing.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

// Runs a statement and tells whether it succeeded (a refused key is a result).
inline bool sqlExec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    // A statement that cannot be prepared counts as refused, the same as one that fails to run.
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}
