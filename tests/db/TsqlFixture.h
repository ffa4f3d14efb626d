#pragma once

#include "TsqlRunner.h"

#include <QSqlDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

struct sqlite3;

// Readable QString values in GoogleTest's messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// An embedded connection with RT_BASE, RT_PRES and RT_DRUG attached as
// in-memory databases holding the host tables the tests use (text columns
// COLLATE RTRIM, as in the embedded schema), and the T-SQL functions
// registered.
class TsqlDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQLite text as it stands (fixture rows); fails the test on error.
    void sqlite(const QString &sql);
    // Runs a T-SQL batch through the translator.
    TsqlRunner::Outcome run(const QString &tsql, const QVariantMap &parameters = {});
    // The first value of the first row of a plain SQLite query.
    QVariant value(const QString &sql);

    QSqlDatabase m_db;
    QString m_connection;
};

// The sqlite3 handle under a QSQLITE connection.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
