#pragma once

#include "core/db/TsqlColumnTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

// A T-SQL batch rewritten for the embedded engine: the statements to run in
// order, with the IF [NOT] EXISTS ... [ELSE ...] branches kept as steps, since
// SQLite has no control flow of its own.
namespace tsql {

struct Step
{
    enum class Kind {
        Statement, // run sql; returnsRows tells whether it yields a result set
        If         // run sql (a SELECT of one row, one column: 1 or 0), then
                   // the steps of the branch it chose
    };

    Kind kind = Kind::Statement;
    QString sql;            // SQLite text
    QStringList parameters; // names of the ":name" parameters sql uses, in order
                            // of first use, each once, with the colon (as
                            // QSqlQuery::bindValue takes them); bind by name
    bool returnsRows = false;
    QList<Step> thenSteps;
    QList<Step> elseSteps;
};

// A column type the rewriting relied on.
struct ColumnFact
{
    QString database;
    QString table;
    QString column;
    ValueType type = ValueType::Unknown;
};

struct Batch
{
    QList<Step> steps;
    // Whether it was written with column types, and what they told of the
    // columns the statements use: the text is right for a schema that tells
    // the same.
    bool typed = false;
    QList<ColumnFact> columnFacts;
};

// Parses and rewrites a batch. On a fault (a syntax error, or a construct the
// translation does not know) returns null and sets error to a text that
// names it; nothing is ever silently changed. With the column types of the
// connection it will run on, operators over columns whose types they tell
// are written as the engine's own (see TsqlSqliteWriter); without them every
// operator goes through the run-time functions.
std::shared_ptr<const Batch> translate(const QString &tsql, QString *error,
                                       const ColumnTypes *types = nullptr);

// As translate, from a cache keyed by the statement text; a cached batch
// whose column facts the given types no longer confirm is translated again.
std::shared_ptr<const Batch> translateCached(const QString &tsql, QString *error,
                                             const ColumnTypes *types = nullptr);

// Registers on one connection the functions the rewritten statements call
// (the run-time '+', CHARINDEX, LEFT, GETDATE in local time, ...).
// Returns false when SQLite refuses one of them.
bool registerFunctions(sqlite3 *db);

} // namespace tsql
