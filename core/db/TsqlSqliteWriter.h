#pragma once

#include "core/db/TsqlAst.h"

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
class TsqlSqliteWriter
{
public:
    // A SELECT, INSERT, UPDATE or DELETE statement.
    QString statement(const ast::Statement &statement);
    // The one-row, one-column query of an IF: 1 when the condition holds.
    QString condition(const ast::Expr &condition);
    // The ":name" parameters written since the last call, each once, in
    // the order of their first use.
    QStringList takeParameters();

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
    bool needsBlankInsensitivity(const ast::Expr &a, const ast::Expr &b) const;
    bool needsBlankInsensitivity(const ast::Expr &a) const;
    void pushScope(const QList<ast::Join> &joins);

    QStringList m_parameters;
    // The FROM items in scope, innermost last: name (alias, else table) in
    // upper case -> whether it is a sub-select.
    QList<QHash<QString, bool>> m_scopes;
};

} // namespace tsql
