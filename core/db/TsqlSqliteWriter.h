#pragma once

#include "core/db/TsqlAst.h"
#include "core/db/TsqlBatch.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tsql {

// Prints parse trees back as SQLite SQL for the embedded engine: T-SQL's
// operators and functions become the registered tsql_* functions (or
// SQLite's own where they behave alike), TOP becomes LIMIT (inside a
// sub-select where SQLite wants it there), db..table becomes db.table and
// UPDATE/DELETE with a join become a rowid match. Throws TsqlError on what
// it does not know (an unknown function, a wrong argument count).
//
// With the column types of the connection, '+', '-' and '*' between values
// that are numbers whatever the rows hold (numeric columns, number literals,
// CHARINDEX and LEN) are SQLite's own operators, and '+' between texts
// (character columns, text literals, LEFT, RIGHT, SUBSTRING) is SQLite's
// ||, and CHARINDEX of a literal without letters in a character column is
// SQLite's instr: they answer as SQL Server does for every value such a
// column can hold there, NULL included, without a call into the run-time
// functions. (A whole number past 64 bits becomes a real number here where
// the run-time '+' fails; the host's numeric columns hold far less.)
class TsqlSqliteWriter
{
public:
    explicit TsqlSqliteWriter(const ColumnTypes *types = nullptr) : m_types(types) { }

    // A SELECT, INSERT, UPDATE or DELETE statement.
    QString statement(const ast::Statement &statement);
    // The one-row, one-column query of an IF: 1 when the condition holds.
    QString condition(const ast::Expr &condition);
    // The ":name" parameters written since the last call, each once, in
    // the order of their first use.
    QStringList takeParameters();
    // Every column type the written texts relied on.
    const QList<ColumnFact> &columnFacts() const { return m_facts; }

private:
    QString query(const ast::Query &query, const QString &firstAlias = QString());
    QString select(const ast::Select &select, const QString &firstAlias);
    // outputs: the select whose list names the result's columns; null for a
    // compound query.
    QString orderBy(const QList<ast::OrderItem> &items, const ast::Select *outputs);
    QString orderTerm(const ast::Expr &e, const ast::Select *outputs);
    QString limit(const ast::ExprPtr &top);
    QString from(const QList<ast::Join> &joins);
    QString tableSource(const ast::TableSource &source);
    QString objectName(const ast::ObjectName &name);
    QString insert(const ast::Statement &statement);
    QString update(const ast::Statement &statement);
    QString remove(const ast::Statement &statement);
    QString joinedRows(const ast::Statement &statement, QString *targetTable);
    QString where(const ast::ExprPtr &condition);

    QString expr(const ast::Expr &e);
    QString list(const QList<ast::ExprPtr> &items);
    QString comparand(const ast::Expr &e, bool blankInsensitive);
    QString function(const ast::Expr &e);
    QString convert(const ast::Expr &e);
    QString scalarSubquery(const ast::Expr &e);
    bool isBaseColumn(const ast::Expr &e) const;
    // What an expression gives whatever the rows hold, as far as it is known.
    ValueType valueType(const ast::Expr &e);
    ValueType columnType(const ast::Expr &column);
    ValueType sourceColumnType(const ast::TableSource &source, const QString &column);
    bool needsBlankInsensitivity(const ast::Expr &a, const ast::Expr &b) const;
    bool needsBlankInsensitivity(const ast::Expr &a) const;
    void pushScope(const QList<ast::Join> &joins);

    QStringList m_parameters;
    // The FROM items in scope, innermost last: name (alias, else table) in
    // upper case -> the item.
    QList<QHash<QString, const ast::TableSource *>> m_scopes;
    const ColumnTypes *m_types;
    QList<ColumnFact> m_facts;
};

} // namespace tsql
