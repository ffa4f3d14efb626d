#pragma once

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

struct Batch
{
    QList<Step> steps;
};

// Parses and rewrites a batch. On a fault (a syntax error, or a construct the
// translation does not know) returns null and sets error to a text that
// names it; nothing is ever silently changed.
std::shared_ptr<const Batch> translate(const QString &tsql, QString *error);

// As translate, from a cache keyed by the statement text.
std::shared_ptr<const Batch> translateCached(const QString &tsql, QString *error);

// Registers on one connection the functions the rewritten statements call
// (the run-time '+', CHARINDEX, LEFT, GETDATE in local time, ...).
// Returns false when SQLite refuses one of them.
bool registerFunctions(sqlite3 *db);

} // namespace tsql
