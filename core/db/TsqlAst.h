#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// The parse tree of a T-SQL batch, as far as the translator understands
// T-SQL: the parser builds it, the SQLite writer prints it.
namespace tsql::ast {

struct Expr;
struct Query;
struct Statement;
using ExprPtr = std::shared_ptr<Expr>;
using QueryPtr = std::shared_ptr<Query>;
using StatementPtr = std::shared_ptr<Statement>;

// The target type of CAST / CONVERT.
struct DataType
{
    enum class Kind { Text, Integer, Decimal, Float, Money, DateTime, Date };
    enum class TextKind { VarChar = 0, NVarChar = 1, Char = 2, NChar = 3 };

    Kind kind = Kind::Text;
    QString name;          // as written, upper case
    TextKind textKind = TextKind::VarChar;
    int length = 30;       // text: characters (bytes for VARCHAR/CHAR); -1 for MAX
    int bits = 32;         // integer: 8, 16, 32 or 64
    int precision = 18;    // decimal
    int scale = 0;         // decimal
};

struct Expr
{
    enum class Kind {
        Null,
        Number,    // text: the literal; integer tells its kind
        String,    // text: the value
        Parameter, // text: ":name"
        Column,    // parts: [database, table, column] with empty leading parts left out
        Star,      // parts: the qualifier (may be empty)
        Negate,    // args[0]
        Arithmetic,// text: + - * / %; args[0], args[1]
        Compare,   // text: = <> < > <= >=; args[0], args[1]
        And,       // args
        Or,        // args
        Not,       // args[0]
        IsNull,    // args[0]; negated for IS NOT NULL
        Between,   // args[0] BETWEEN args[1] AND args[2]; negated
        InList,    // args[0] IN (args[1..]); negated
        InQuery,   // args[0] IN (query); negated
        Like,      // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        Exists,    // EXISTS (query)
        Case,      // caseBase (may be null), whens, elseExpr (may be null)
        Function,  // text: the name in upper case; args; distinct / star for aggregates
        Convert,   // type, args[0], style (may be null)
        Subquery   // a scalar sub-select: query
    };

    Kind kind = Kind::Null;
    int position = -1;
    QString text;
    bool integer = false;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    QStringList parts;
    QList<ExprPtr> args;
    QueryPtr query;
    ExprPtr caseBase;
    QList<QPair<ExprPtr, ExprPtr>> whens;
    ExprPtr elseExpr;
    DataType type;
    ExprPtr style;
};

// A table as written: database (empty when not named) and table.
struct ObjectName
{
    QString database;
    QString table;
    int position = -1;
};

struct TableSource
{
    ObjectName name;   // when query is null
    QueryPtr query;    // a sub-select in FROM
    QString alias;
};

struct Join
{
    enum class Type { First, Comma, Inner, Left, Cross };
    Type type = Type::First;
    TableSource source;
    ExprPtr on;
};

struct SelectItem
{
    ExprPtr expr;
    QString alias; // empty when none
};

struct OrderItem
{
    ExprPtr expr;
    bool descending = false;
};

// One SELECT. orderBy is set here only for a parenthesised branch of a
// compound query; otherwise the query holds it.
struct Select
{
    bool distinct = false;
    ExprPtr top;
    QList<SelectItem> items;
    QList<Join> from;
    ExprPtr where;
    QList<ExprPtr> groupBy;
    ExprPtr having;
    QList<OrderItem> orderBy;
};

// One SELECT or a compound of several (UNION ALL ...), with the ORDER BY
// that applies to the whole.
struct Query
{
    QList<std::shared_ptr<Select>> branches;
    QStringList operators; // between branches: "UNION ALL", "UNION", "EXCEPT", "INTERSECT"
    QList<OrderItem> orderBy;
};

struct Statement
{
    enum class Kind { Select, Insert, Update, Delete, If, Block };

    Kind kind = Kind::Select;
    int position = -1;
    QueryPtr query;               // Select; the source of INSERT ... SELECT
    ObjectName target;            // Insert / Update / Delete
    QStringList columns;          // Insert column list; Update SET columns
    QList<QList<ExprPtr>> values; // Insert VALUES rows
    QList<ExprPtr> setValues;     // Update, one per column
    QList<Join> from;             // Update / Delete FROM
    ExprPtr where;
    ExprPtr condition;            // If
    QList<StatementPtr> thenBranch; // If; the statements of a Block
    QList<StatementPtr> elseBranch; // If
};

} // namespace tsql::ast
