// Operators over columns whose declared types the schema tells, written as
// SQLite's own: each rewritten expression answers on every row exactly what
// the run-time functions answer (NULLs, texts, whole and decimal numbers),
// and what the schema does not tell stays with the run-time functions.
#include "core/db/TsqlBatch.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class TypedOperators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        ASSERT_TRUE(tsql::registerFunctions(db));
        ASSERT_EQ(sqlite3_exec(db, "ATTACH DATABASE ':memory:' AS RT_DRUG", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        exec("CREATE TABLE RT_DRUG.W (ID INT, N1 NUMERIC(12,2), N2 NUMERIC(15,0), I INT,"
             " S VARCHAR(40) COLLATE RTRIM, C CHAR(8) COLLATE RTRIM, D DATETIME)");
        exec("INSERT INTO RT_DRUG.W VALUES"
             " (1, 2, 10, 3, '감기약(10정)', '20260302', '2026-03-02 10:00:00.000'),"
             " (2, 1.5, -7, -4, 'Aspirin (100mg)', '20260305', NULL),"
             " (3, NULL, 5, NULL, NULL, NULL, NULL),"
             " (4, 0.25, NULL, 0, '', '2026', '2026-03-05'),"
             " (5, -3, 9007199254740, 2147483647, '소화제', '20261231  ', NULL),"
             " (6, 12.34, 2, 1, '(앞)뒤 ', '1', NULL)");
    }
    void TearDown() override { sqlite3_close(db); }

    void exec(const char *sql)
    {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // The SQLite text of a T-SQL SELECT, with or without the schema's types.
    QString written(const QString &tsql, bool typed)
    {
        const tsql::SqliteColumnTypes types(db);
        QString error;
        const auto batch = tsql::translate(tsql, &error, typed ? &types : nullptr);
        return batch ? batch->steps.first().sql : QStringLiteral("translation failed: ") + error;
    }

    // A SELECT of the expression on every row of the table, straight or,
    // when it names A, through a sub-select of all its columns as the stock
    // receipts read it; an expression with its own FROM as it stands.
    static QString selectOf(const QString &expression)
    {
        if (expression.contains(QLatin1String(" FROM ")))
            return QStringLiteral("SELECT ") + expression;
        if (expression.contains(QLatin1String("A.")))
            return QStringLiteral("SELECT %1 FROM (SELECT * FROM RT_DRUG..W WHERE ID > 0) AS A ORDER BY A.ID")
                .arg(expression);
        return QStringLiteral("SELECT %1 FROM RT_DRUG..W ORDER BY ID").arg(expression);
    }

    // Every row's first value as its type and text, or the error.
    QStringList rows(const QString &sqlite)
    {
        QStringList values;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sqlite.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {QStringLiteral("prepare failed: ") + QString::fromUtf8(sqlite3_errmsg(db))};
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const int type = sqlite3_column_type(statement, 0);
            const QString text = type == SQLITE_FLOAT
                ? QString::number(sqlite3_column_double(statement, 0), 'g', 17)
                : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            values << QStringLiteral("%1:%2").arg(type).arg(text);
        }
        if (rc != SQLITE_DONE)
            values << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return values;
    }

    sqlite3 *db = nullptr;
};

} // namespace

TEST_F(TypedOperators, NativeFormsAnswerAsTheRunTimeFunctionsOnEveryRow)
{
    struct Case
    {
        const char *expression;
        const char *native; // what the typed text holds in place of the run-time call
    };
    const Case cases[] = {
        {"N1 * N2", "(N1 * N2)"},
        {"A.N1 + A.N2", "(A.N1 + A.N2)"},
        {"N2 - I", "(N2 - I)"},
        {"I * 3 + N1", "((I * 3) + N1)"},
        {"- N2 + 1", "((- N2) + 1)"},
        {"S + '/' + C", "((S || '/') || C)"},
        {"SUBSTRING(C,3,2)+'/'+SUBSTRING(C,5,2)", "|| '/') ||"},
        {"CHARINDEX('(', S)", "instr(S, '(')"},
        {"CHARINDEX(' ', A.S) - 1", "(instr(A.S, ' ') - 1)"},
        {"CASE WHEN CHARINDEX('(',S) > 0 THEN LEFT(S,CHARINDEX('(',S)-1) ELSE S END", "(instr(S, '(') - 1)"},
    };
    for (const Case &c : cases) {
        const QString tsql = selectOf(QString::fromUtf8(c.expression));
        const QString typed = written(tsql, true);
        const QString untyped = written(tsql, false);
        EXPECT_TRUE(typed.contains(QString::fromUtf8(c.native)))
            << c.expression << ": " << typed.toStdString();
        EXPECT_FALSE(typed.contains(QLatin1String("tsql_add"))
                     || typed.contains(QLatin1String("tsql_subtract"))
                     || typed.contains(QLatin1String("tsql_multiply"))
                     || typed.contains(QLatin1String("tsql_charindex")))
            << typed.toStdString();
        EXPECT_TRUE(untyped.contains(QLatin1String("tsql_"))) << untyped.toStdString();
        const QStringList expected = rows(untyped);
        ASSERT_EQ(expected.size(), 6) << c.expression << ": " << expected.join(u'|').toStdString();
        EXPECT_EQ(rows(typed), expected) << c.expression;
    }
}

TEST_F(TypedOperators, WhatTheSchemaDoesNotTellStaysWithTheRunTimeFunctions)
{
    const struct
    {
        const char *expression;
        const char *runTime;
    } cases[] = {
        // Division fails on zero in SQL Server, where SQLite gives NULL.
        {"N1 / N2", "tsql_divide"},
        {"N2 % I", "tsql_modulo"},
        // A text beside a number is converted by the number's type.
        {"S + N1", "tsql_add"},
        {"C - I", "tsql_subtract"},
        // A date column is no number, whatever SQLite's affinity says.
        {"D + 1", "tsql_add"},
        // A parameter may be bound to a text.
        {"N1 + :value", "tsql_add"},
        // Letters compare without regard to case; an empty text is never
        // found; a start position is SQL Server's own.
        {"CHARINDEX('a', S)", "tsql_charindex"},
        {"CHARINDEX('', S)", "tsql_charindex"},
        {"CHARINDEX('(', S, 2)", "tsql_charindex"},
        // The column of a sub-select that computes it.
        {"X.V + 1 FROM (SELECT N1 * 2 AS V FROM RT_DRUG..W) AS X", "tsql_add"},
        // An unknown column of a known table.
        {"NOPE + 1", "tsql_add"},
        // Literals alone keep SQL Server's overflow error.
        {"9223372036854775807 + 1", "tsql_add"},
    };
    for (const auto &c : cases) {
        const QString tsql = selectOf(QString::fromUtf8(c.expression));
        EXPECT_TRUE(written(tsql, true).contains(QLatin1String(c.runTime)))
            << c.expression << ": " << written(tsql, true).toStdString();
    }
}

TEST_F(TypedOperators, ACachedTranslationFollowsTheSchemaItWasWrittenFor)
{
    const QString tsql = QStringLiteral("SELECT N1 + N2 FROM RT_DRUG..W WHERE ID = 1");
    const tsql::SqliteColumnTypes types(db);
    QString error;
    const auto typed = tsql::translateCached(tsql, &error, &types);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->steps.first().sql.contains(QLatin1String("(N1 + N2)")));
    EXPECT_EQ(tsql::translateCached(tsql, &error, &types), typed);
    // Without the types, or once the columns are texts, '+' decides by the
    // values again.
    EXPECT_TRUE(tsql::translateCached(tsql, &error)->steps.first().sql.contains(QLatin1String("tsql_add")));
    exec("DROP TABLE RT_DRUG.W");
    exec("CREATE TABLE RT_DRUG.W (ID INT, N1 VARCHAR(10), N2 VARCHAR(10))");
    exec("INSERT INTO RT_DRUG.W VALUES (1, '12', '34')");
    const auto again = tsql::translateCached(tsql, &error, &types);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->steps.first().sql.contains(QLatin1String("(N1 || N2)")))
        << again->steps.first().sql.toStdString();
    EXPECT_EQ(rows(again->steps.first().sql), QStringList{QStringLiteral("3:1234")});
}
