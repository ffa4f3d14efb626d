#include "core/db/TsqlSqliteWriter.h"

#include "core/db/TsqlError.h"
#include "core/db/TsqlFunctions.h"

#include <sqlite3.h>

namespace tsql {

using namespace ast;

namespace {

// A name as SQLite reads it: plain when it is an ASCII identifier and no
// SQLite keyword, else in backquotes (never in double quotes, which SQLite
// would take for a string when no column of that name exists).
QString name(const QString &identifier)
{
    bool plain = !identifier.isEmpty();
    for (int i = 0; plain && i < identifier.size(); ++i) {
        const QChar c = identifier.at(i);
        plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'
                || (i > 0 && c >= u'0' && c <= u'9');
    }
    if (plain) {
        const QByteArray latin = identifier.toLatin1();
        plain = sqlite3_keyword_check(latin.constData(), int(latin.size())) == 0;
    }
    if (plain)
        return identifier;
    QString quoted = identifier;
    quoted.replace(u'`', QLatin1String("``"));
    return u'`' + quoted + u'`';
}

QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QLatin1String("''"));
    return u'\'' + quoted + u'\'';
}

[[noreturn]] void fail(const QString &message, int position)
{
    throw TsqlError{message, position};
}

bool isNumberOrNull(const Expr &e)
{
    return e.kind == Expr::Kind::Number || e.kind == Expr::Kind::Null;
}

bool isAggregateName(const QString &n)
{
    return n == QLatin1String("COUNT") || n == QLatin1String("SUM") || n == QLatin1String("MAX")
           || n == QLatin1String("MIN") || n == QLatin1String("AVG");
}

bool containsAggregate(const ExprPtr &e)
{
    if (!e)
        return false;
    if (e->kind == Expr::Kind::Function && isAggregateName(e->text))
        return true;
    for (const ExprPtr &arg : e->args)
        if (containsAggregate(arg))
            return true;
    for (const auto &when : e->whens)
        if (containsAggregate(when.first) || containsAggregate(when.second))
            return true;
    return containsAggregate(e->caseBase) || containsAggregate(e->elseExpr);
}

// A sub-select that cannot give more than one row: TOP 1 (or 0), or an
// aggregate without GROUP BY.
bool yieldsAtMostOneRow(const Query &q)
{
    if (q.branches.size() != 1)
        return false;
    const Select &s = *q.branches.first();
    if (s.top && s.top->kind == Expr::Kind::Number && (s.top->text == QLatin1String("1") || s.top->text == QLatin1String("0")))
        return true;
    if (!s.groupBy.isEmpty() || s.items.isEmpty())
        return false;
    for (const SelectItem &item : s.items)
        if (!containsAggregate(item.expr))
            return false;
    return true;
}

// --- LEFT JOIN of a filtered table ----------------------------------------
//
// "LEFT JOIN (SELECT a, b FROM T WHERE w) AS X ON c" only picks columns of
// one table and filters its rows. SQLite may not flatten the right side of a
// LEFT JOIN in a DISTINCT query: it materialises the sub-select, reading
// all of T, and joins it through an index built for the statement. Written
// "LEFT JOIN T AS X ON c AND w" it finds the same rows, with the same
// columns, through T's own indexes.

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The column reference's qualifier names the sub-select's one table (or it
// has none).
bool namesTable(const Expr &column, const QString &table)
{
    return column.parts.size() == 1 || (column.parts.size() == 2 && sameName(column.parts.first(), table));
}

// A copy of the filter with its column references qualified by the outer
// alias; null when it holds what must stay inside a sub-select (a nested
// query, a reference to another table).
ExprPtr requalified(const ExprPtr &e, const QString &table, const QString &alias)
{
    if (!e)
        return e;
    switch (e->kind) {
    case Expr::Kind::Exists:
    case Expr::Kind::InQuery:
    case Expr::Kind::Subquery:
    case Expr::Kind::Star:
        return nullptr;
    default:
        break;
    }
    if (e->kind == Expr::Kind::Function && isAggregateName(e->text))
        return nullptr;
    auto copy = std::make_shared<Expr>(*e);
    if (e->kind == Expr::Kind::Column) {
        if (!namesTable(*e, table))
            return nullptr;
        copy->parts = {alias, e->parts.last()};
        return copy;
    }
    const auto part = [&](const ExprPtr &child, ExprPtr *target) {
        if (!child)
            return true;
        *target = requalified(child, table, alias);
        return bool(*target);
    };
    for (ExprPtr &arg : copy->args)
        if (!part(arg, &arg))
            return nullptr;
    for (auto &when : copy->whens)
        if (!part(when.first, &when.first) || !part(when.second, &when.second))
            return nullptr;
    if (!part(copy->caseBase, &copy->caseBase) || !part(copy->elseExpr, &copy->elseExpr)
        || !part(copy->style, &copy->style))
        return nullptr;
    return copy;
}

// The join written on the table itself, or the join as it is.
Join flattenedFilterJoin(const Join &join)
{
    if (join.type != Join::Type::Left || !join.source.query || join.source.alias.isEmpty() || !join.on)
        return join;
    const Query &q = *join.source.query;
    if (q.branches.size() != 1 || !q.orderBy.isEmpty())
        return join;
    const Select &s = *q.branches.first();
    if (s.distinct || s.top || !s.groupBy.isEmpty() || s.having || !s.orderBy.isEmpty()
        || s.from.size() != 1 || s.from.first().source.query)
        return join;
    const TableSource &table = s.from.first().source;
    const QString tableName = table.alias.isEmpty() ? table.name.table : table.alias;
    for (const SelectItem &item : s.items) {
        const Expr &e = *item.expr;
        const bool column = e.kind == Expr::Kind::Column && namesTable(e, tableName)
                            && (item.alias.isEmpty() || sameName(item.alias, e.parts.last()));
        const bool star = e.kind == Expr::Kind::Star && item.alias.isEmpty()
                          && (e.parts.isEmpty() || (e.parts.size() == 1 && sameName(e.parts.first(), tableName)));
        if (!column && !star)
            return join;
    }
    Join flat = join;
    flat.source = TableSource{table.name, nullptr, join.source.alias};
    if (s.where) {
        const ExprPtr filter = requalified(s.where, tableName, join.source.alias);
        if (!filter)
            return join;
        auto both = std::make_shared<Expr>();
        both->kind = Expr::Kind::And;
        both->position = join.on->position;
        both->args = {join.on, filter};
        flat.on = both;
    }
    return flat;
}

QList<Join> flattenedFilterJoins(const QList<Join> &joins)
{
    QList<Join> result;
    result.reserve(joins.size());
    for (const Join &join : joins)
        result.append(flattenedFilterJoin(join));
    return result;
}

bool isDateTimeSource(const Expr &e)
{
    if (e.kind == Expr::Kind::Function)
        return e.text == QLatin1String("GETDATE");
    return e.kind == Expr::Kind::Convert
           && (e.type.kind == DataType::Kind::DateTime || e.type.kind == DataType::Kind::Date);
}

// A number whatever the rows hold: a numeric literal, or a conversion to a
// numeric type.
bool isNumberSource(const Expr &e)
{
    if (e.kind == Expr::Kind::Negate)
        return isNumberSource(*e.args[0]);
    if (e.kind == Expr::Kind::Number)
        return true;
    return e.kind == Expr::Kind::Convert && e.type.kind != DataType::Kind::Text
           && e.type.kind != DataType::Kind::DateTime && e.type.kind != DataType::Kind::Date;
}

// Whether an expression always gives a text (or NULL): a text literal, the
// text functions LEFT, RIGHT and SUBSTRING, a conversion to a text type, or
// two of these joined by '+'. Two texts join with '+' exactly as with
// SQLite's own ||, NULL included.
bool isText(const Expr &e)
{
    switch (e.kind) {
    case Expr::Kind::String:
        return true;
    case Expr::Kind::Function:
        return e.text == QLatin1String("LEFT") || e.text == QLatin1String("RIGHT")
               || e.text == QLatin1String("SUBSTRING");
    case Expr::Kind::Convert:
        return e.type.kind == DataType::Kind::Text;
    case Expr::Kind::Arithmetic:
        return e.text == QLatin1String("+") && isText(*e.args[0]) && isText(*e.args[1]);
    default:
        return false;
    }
}

bool readsColumn(const Expr &e)
{
    if (e.kind == Expr::Kind::Column)
        return true;
    for (const ExprPtr &arg : e.args)
        if (arg && readsColumn(*arg))
            return true;
    return false;
}

// A text literal that no case folding changes or matches otherwise: not
// empty, ASCII without letters ("(", "-", " ", digits). CHARINDEX of it in a
// character column, which SQL Server counts in characters, is SQLite's
// instr: the same position, 0 when it is not there, NULL for NULL.
bool isCaseless(const Expr &e)
{
    if (e.kind != Expr::Kind::String || e.text.isEmpty())
        return false;
    for (const QChar c : e.text)
        if (c.unicode() >= 0x80 || c.isLetter())
            return false;
    return true;
}

struct FunctionMapping
{
    const char *tsqlName;
    int minArgs;
    int maxArgs;
    const char *sqliteName;
};

// The scalar functions the translation knows, and what they become. Those
// mapped to SQLite's own behave as T-SQL's do; the tsql_* ones are
// registered by registerFunctions().
const FunctionMapping *findFunction(const QString &tsqlName)
{
    static const FunctionMapping mappings[] = {
        {"CHARINDEX", 2, 3, "tsql_charindex"}, {"LEFT", 2, 2, "tsql_left"},
        {"RIGHT", 2, 2, "tsql_right"},         {"SUBSTRING", 3, 3, "tsql_substring"},
        {"LEN", 1, 1, "tsql_len"},             {"REPLACE", 3, 3, "tsql_replace"},
        {"UPPER", 1, 1, "tsql_upper"},         {"LOWER", 1, 1, "tsql_lower"},
        {"RTRIM", 1, 1, "tsql_rtrim"},         {"LTRIM", 1, 1, "tsql_ltrim"},
        {"ISNULL", 2, 2, "ifnull"},            {"COALESCE", 2, 100, "coalesce"},
        {"NULLIF", 2, 2, "nullif"},            {"ROUND", 2, 3, "tsql_round"},
        {"FLOOR", 1, 1, "tsql_floor"},         {"CEILING", 1, 1, "tsql_ceiling"},
        {"ABS", 1, 1, "tsql_abs"},             {"GETDATE", 0, 0, nullptr},
        {"COUNT", 1, 1, "count"},              {"SUM", 1, 1, "sum"},
        {"MAX", 1, 1, "max"},                  {"MIN", 1, 1, "min"},
        {"AVG", 1, 1, "tsql_avg"},
    };
    for (const FunctionMapping &mapping : mappings)
        if (tsqlName == QLatin1String(mapping.tsqlName))
            return &mapping;
    return nullptr;
}

const char *arithmeticFunction(const QString &op)
{
    if (op == QLatin1String("+"))
        return "tsql_add";
    if (op == QLatin1String("-"))
        return "tsql_subtract";
    if (op == QLatin1String("*"))
        return "tsql_multiply";
    if (op == QLatin1String("/"))
        return "tsql_divide";
    return "tsql_modulo";
}

} // namespace

QStringList TsqlSqliteWriter::takeParameters()
{
    QStringList parameters;
    parameters.swap(m_parameters);
    return parameters;
}

// SQL Server ignores trailing blanks when it compares texts. A column of the
// embedded schema's tables carries COLLATE RTRIM and SQLite uses it for any
// comparison with the column (which keeps the column's index usable); any
// other comparison of texts (literals, parameters, expressions, columns of a
// sub-select, which may be computed) gets the collation written on it.
// Numbers compare alike under any collation.
bool TsqlSqliteWriter::isBaseColumn(const Expr &e) const
{
    if (e.kind != Expr::Kind::Column)
        return false;
    if (e.parts.size() < 2)
        return true;
    const QString qualifier = e.parts.at(e.parts.size() - 2).toUpper();
    for (int i = int(m_scopes.size()) - 1; i >= 0; --i) {
        const auto found = m_scopes.at(i).constFind(qualifier);
        if (found != m_scopes.at(i).constEnd())
            return !found.value()->query;
    }
    return true;
}

ValueType TsqlSqliteWriter::valueType(const Expr &e)
{
    switch (e.kind) {
    case Expr::Kind::Number: return ValueType::Number;
    case Expr::Kind::Negate:
        return valueType(*e.args[0]) == ValueType::Number ? ValueType::Number : ValueType::Unknown;
    case Expr::Kind::Column: return columnType(e);
    case Expr::Kind::Function:
        if (e.text == QLatin1String("CHARINDEX") || e.text == QLatin1String("LEN"))
            return ValueType::Number;
        return isText(e) ? ValueType::Text : ValueType::Unknown;
    case Expr::Kind::Arithmetic: {
        const ValueType a = valueType(*e.args[0]);
        if (a == ValueType::Unknown || a != valueType(*e.args[1]))
            return ValueType::Unknown;
        if (a == ValueType::Text)
            return e.text == QLatin1String("+") ? ValueType::Text : ValueType::Unknown;
        const bool exact =
            e.text == QLatin1String("+") || e.text == QLatin1String("-") || e.text == QLatin1String("*");
        return exact ? ValueType::Number : ValueType::Unknown;
    }
    default: return isText(e) ? ValueType::Text : ValueType::Unknown;
    }
}

// The column's declared type, through the FROM item it names (or the one
// item in scope when it names none).
ValueType TsqlSqliteWriter::columnType(const Expr &column)
{
    if (!m_types || m_scopes.isEmpty() || column.parts.size() > 2)
        return ValueType::Unknown;
    const QString name = column.parts.last();
    if (column.parts.size() == 1) {
        const QHash<QString, const TableSource *> &innermost = m_scopes.last();
        return innermost.size() == 1 ? sourceColumnType(*innermost.begin().value(), name)
                                     : ValueType::Unknown;
    }
    const QString qualifier = column.parts.first().toUpper();
    for (int i = int(m_scopes.size()) - 1; i >= 0; --i) {
        const auto found = m_scopes.at(i).constFind(qualifier);
        if (found != m_scopes.at(i).constEnd())
            return sourceColumnType(*found.value(), name);
    }
    return ValueType::Unknown;
}

// A table's column as its schema declares it; a sub-select's when it passes
// a column of its one table on unchanged (SELECT * or the plain column).
ValueType TsqlSqliteWriter::sourceColumnType(const TableSource &source, const QString &column)
{
    if (source.query) {
        const Query &q = *source.query;
        if (q.branches.size() != 1)
            return ValueType::Unknown;
        const Select &s = *q.branches.first();
        if (s.from.size() != 1 || s.from.first().source.query || !s.groupBy.isEmpty())
            return ValueType::Unknown;
        for (const SelectItem &item : s.items) {
            const Expr &e = *item.expr;
            const bool passed = (e.kind == Expr::Kind::Star && e.parts.size() <= 1)
                || (e.kind == Expr::Kind::Column && e.parts.size() <= 2
                    && sameName(item.alias.isEmpty() ? e.parts.last() : item.alias, column)
                    && sameName(e.parts.last(), column));
            if (passed)
                return sourceColumnType(s.from.first().source, column);
        }
        return ValueType::Unknown;
    }
    ColumnFact fact{source.name.database, source.name.table, column, ValueType::Unknown};
    fact.type = m_types->columnType(fact.database, fact.table, fact.column);
    m_facts.append(fact);
    return fact.type;
}

bool TsqlSqliteWriter::needsBlankInsensitivity(const Expr &a) const
{
    return !isBaseColumn(a) && !isNumberOrNull(a);
}

bool TsqlSqliteWriter::needsBlankInsensitivity(const Expr &a, const Expr &b) const
{
    return needsBlankInsensitivity(a) && needsBlankInsensitivity(b);
}

void TsqlSqliteWriter::pushScope(const QList<Join> &joins)
{
    QHash<QString, const TableSource *> scope;
    for (const Join &join : joins) {
        const TableSource &source = join.source;
        scope.insert((source.alias.isEmpty() ? source.name.table : source.alias).toUpper(), &source);
    }
    m_scopes.append(scope);
}

QString TsqlSqliteWriter::statement(const Statement &s)
{
    switch (s.kind) {
    case Statement::Kind::Select:
        return query(*s.query);
    case Statement::Kind::Insert:
        return insert(s);
    case Statement::Kind::Update:
        return update(s);
    case Statement::Kind::Delete:
        return remove(s);
    case Statement::Kind::If:
    case Statement::Kind::Block:
        break;
    }
    fail(QStringLiteral("internal error: a control statement written as SQL"), s.position);
}

QString TsqlSqliteWriter::condition(const Expr &c)
{
    return QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END").arg(expr(c));
}

// --- queries --------------------------------------------------------------

QString TsqlSqliteWriter::query(const Query &q, const QString &firstAlias)
{
    // SQLite takes ORDER BY and LIMIT only at the end of a compound query;
    // a branch with its own TOP or ORDER BY becomes a sub-select.
    const auto branch = [&](const Select &s, const QString &alias, bool wrap) {
        const QString core = select(s, alias) + orderBy(s.orderBy, &s) + limit(s.top);
        return wrap ? QStringLiteral("SELECT * FROM (%1)").arg(core) : core;
    };
    if (q.branches.size() == 1) {
        const Select &s = *q.branches.first();
        if (q.orderBy.isEmpty())
            return branch(s, firstAlias, false);
        if (s.orderBy.isEmpty())
            return select(s, firstAlias) + orderBy(q.orderBy, &s) + limit(s.top);
        return branch(s, firstAlias, true) + orderBy(q.orderBy, &s);
    }
    QString text;
    for (int i = 0; i < q.branches.size(); ++i) {
        const Select &s = *q.branches.at(i);
        if (i > 0)
            text += u' ' + q.operators.at(i - 1) + u' ';
        text += branch(s, i == 0 ? firstAlias : QString(), s.top || !s.orderBy.isEmpty());
    }
    return text + orderBy(q.orderBy, nullptr);
}

QString TsqlSqliteWriter::select(const Select &s, const QString &firstAlias)
{
    const QList<Join> joins = flattenedFilterJoins(s.from);
    pushScope(joins);
    QString text = QStringLiteral("SELECT ");
    if (s.distinct)
        text += QStringLiteral("DISTINCT ");
    for (int i = 0; i < s.items.size(); ++i) {
        const SelectItem &item = s.items.at(i);
        if (i > 0)
            text += QStringLiteral(", ");
        text += expr(*item.expr);
        const QString alias = i == 0 && !firstAlias.isEmpty() ? firstAlias : item.alias;
        if (!alias.isEmpty())
            text += QStringLiteral(" AS ") + name(alias);
    }
    if (!joins.isEmpty())
        text += QStringLiteral(" FROM ") + from(joins);
    text += where(s.where);
    if (!s.groupBy.isEmpty())
        text += QStringLiteral(" GROUP BY ") + list(s.groupBy);
    if (s.having)
        text += QStringLiteral(" HAVING ") + expr(*s.having);
    m_scopes.removeLast();
    return text;
}

QString TsqlSqliteWriter::orderBy(const QList<OrderItem> &items, const Select *outputs)
{
    if (items.isEmpty())
        return {};
    QStringList terms;
    for (const OrderItem &item : items)
        terms.append(orderTerm(*item.expr, outputs) + (item.descending ? QStringLiteral(" DESC") : QString()));
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// SQL Server looks a name of the ORDER BY up in the select list first, where
// a column is named by its alias or, without one, by its own name. SQLite
// looks at the aliases and then at the tables, where the name may be
// ambiguous (two joined tables have it) or another table's column. A name
// that only one plain column of the list carries is written as that
// column's number.
QString TsqlSqliteWriter::orderTerm(const Expr &e, const Select *outputs)
{
    if (!outputs || e.kind != Expr::Kind::Column || e.parts.size() != 1)
        return expr(e);
    const QString &wanted = e.parts.first();
    int found = -1;
    for (int i = 0; i < outputs->items.size(); ++i) {
        const SelectItem &item = outputs->items.at(i);
        if (!item.alias.isEmpty()) {
            if (sameName(item.alias, wanted))
                return expr(e);
            continue;
        }
        if (item.expr->kind == Expr::Kind::Column && sameName(item.expr->parts.last(), wanted)) {
            if (found >= 0)
                return expr(e);
            found = i;
        }
    }
    return found >= 0 ? QString::number(found + 1) : expr(e);
}

QString TsqlSqliteWriter::limit(const ExprPtr &top)
{
    return top ? QStringLiteral(" LIMIT ") + expr(*top) : QString();
}

QString TsqlSqliteWriter::from(const QList<Join> &joins)
{
    QString text;
    for (const Join &join : joins) {
        switch (join.type) {
        case Join::Type::First:
            break;
        case Join::Type::Comma:
            text += QStringLiteral(", ");
            break;
        case Join::Type::Inner:
            text += QStringLiteral(" INNER JOIN ");
            break;
        case Join::Type::Left:
            text += QStringLiteral(" LEFT JOIN ");
            break;
        case Join::Type::Cross:
            text += QStringLiteral(" CROSS JOIN ");
            break;
        }
        text += tableSource(join.source);
        if (join.on)
            text += QStringLiteral(" ON ") + expr(*join.on);
    }
    return text;
}

QString TsqlSqliteWriter::tableSource(const TableSource &source)
{
    QString text = source.query ? u'(' + query(*source.query) + u')' : objectName(source.name);
    if (!source.alias.isEmpty())
        text += QStringLiteral(" AS ") + name(source.alias);
    return text;
}

QString TsqlSqliteWriter::objectName(const ObjectName &n)
{
    return n.database.isEmpty() ? name(n.table) : name(n.database) + u'.' + name(n.table);
}

// --- data changes ---------------------------------------------------------

QString TsqlSqliteWriter::insert(const Statement &s)
{
    QString text = QStringLiteral("INSERT INTO ") + objectName(s.target);
    if (!s.columns.isEmpty()) {
        QStringList names;
        for (const QString &column : s.columns)
            names.append(name(column));
        text += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')';
    }
    if (s.query)
        return text + u' ' + query(*s.query);
    QStringList rows;
    for (const QList<ExprPtr> &row : s.values)
        rows.append(u'(' + list(row) + u')');
    return text + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
}

// T-SQL's UPDATE/DELETE ... FROM joins the target with other tables; the
// target is either one of the FROM items (by alias, or by its unaliased
// name) or, when none matches, a table joined to them. The rows to change
// are found by a sub-select over that join and matched by rowid, which keeps
// T-SQL's semantics for every join kind (SQLite's own UPDATE FROM cannot
// refer to the target in an ON clause).
QString TsqlSqliteWriter::joinedRows(const Statement &s, QString *targetTable)
{
    int match = -1;
    for (int i = 0; i < s.from.size() && match < 0; ++i) {
        const TableSource &source = s.from.at(i).source;
        if (source.alias.isEmpty()) {
            if (!source.query && source.name.table.compare(s.target.table, Qt::CaseInsensitive) == 0
                && (s.target.database.isEmpty()
                    || source.name.database.compare(s.target.database, Qt::CaseInsensitive) == 0))
                match = i;
        } else if (s.target.database.isEmpty()
                   && source.alias.compare(s.target.table, Qt::CaseInsensitive) == 0) {
            match = i;
        }
    }
    QString rowid;
    QString source;
    if (match >= 0) {
        const TableSource &target = s.from.at(match).source;
        if (target.query)
            fail(QStringLiteral("not supported on the embedded engine: changing the rows of a sub-select"),
                 s.target.position);
        *targetTable = objectName(target.name);
        rowid = (target.alias.isEmpty() ? objectName(target.name) : name(target.alias)) + QStringLiteral(".rowid");
        source = from(s.from);
    } else {
        *targetTable = objectName(s.target);
        rowid = *targetTable + QStringLiteral(".rowid");
        source = *targetTable + QStringLiteral(", ") + from(s.from);
    }

    // The sub-select: the target's rowid, for an UPDATE also the new values,
    // written where the FROM items are in scope.
    pushScope(s.from);
    QStringList columns{rowid};
    if (s.kind == Statement::Kind::Update) {
        columns.first() += QStringLiteral(" AS tsql_rowid");
        for (int i = 0; i < s.setValues.size(); ++i)
            columns.append(expr(*s.setValues.at(i)) + QStringLiteral(" AS tsql_value%1").arg(i));
    }
    const QString rows = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                         + source + where(s.where);
    m_scopes.removeLast();
    return rows;
}

QString TsqlSqliteWriter::where(const ExprPtr &condition)
{
    return condition ? QStringLiteral(" WHERE ") + expr(*condition) : QString();
}

QString TsqlSqliteWriter::update(const Statement &s)
{
    if (s.from.isEmpty()) {
        QStringList assignments;
        for (int i = 0; i < s.columns.size(); ++i)
            assignments.append(name(s.columns.at(i)) + QStringLiteral(" = ") + expr(*s.setValues.at(i)));
        return QStringLiteral("UPDATE ") + objectName(s.target) + QStringLiteral(" SET ")
               + assignments.join(QStringLiteral(", ")) + where(s.where);
    }
    QString targetTable;
    const QString rows = joinedRows(s, &targetTable);
    QStringList assignments;
    for (int i = 0; i < s.columns.size(); ++i)
        assignments.append(name(s.columns.at(i)) + QStringLiteral(" = tsql_source.tsql_value%1").arg(i));
    return QStringLiteral("UPDATE %1 AS tsql_target SET %2 FROM (%3) AS tsql_source "
                          "WHERE tsql_target.rowid = tsql_source.tsql_rowid")
        .arg(targetTable, assignments.join(QStringLiteral(", ")), rows);
}

QString TsqlSqliteWriter::remove(const Statement &s)
{
    if (s.from.isEmpty())
        return QStringLiteral("DELETE FROM ") + objectName(s.target) + where(s.where);
    QString targetTable;
    const QString rows = joinedRows(s, &targetTable);
    return QStringLiteral("DELETE FROM %1 WHERE rowid IN (%2)").arg(targetTable, rows);
}

// --- expressions ----------------------------------------------------------

QString TsqlSqliteWriter::list(const QList<ExprPtr> &items)
{
    QStringList texts;
    for (const ExprPtr &item : items)
        texts.append(expr(*item));
    return texts.join(QStringLiteral(", "));
}

QString TsqlSqliteWriter::comparand(const Expr &e, bool blankInsensitive)
{
    const QString text = expr(e);
    return blankInsensitive ? text + QStringLiteral(" COLLATE RTRIM") : text;
}

QString TsqlSqliteWriter::expr(const Expr &e)
{
    const QString notText = e.negated ? QStringLiteral("NOT ") : QString();
    switch (e.kind) {
    case Expr::Kind::Null:
        return QStringLiteral("NULL");
    case Expr::Kind::Number:
        return e.text;
    case Expr::Kind::String:
        return literal(e.text);
    case Expr::Kind::Parameter:
        if (!m_parameters.contains(e.text))
            m_parameters.append(e.text);
        return e.text;
    case Expr::Kind::Column: {
        QStringList names;
        for (const QString &part : e.parts)
            names.append(name(part));
        return names.join(u'.');
    }
    case Expr::Kind::Star: {
        QStringList names;
        for (const QString &part : e.parts)
            names.append(name(part));
        names.append(QStringLiteral("*"));
        return names.join(u'.');
    }
    case Expr::Kind::Negate:
        return QStringLiteral("(- %1)").arg(expr(*e.args[0]));
    case Expr::Kind::Arithmetic:
        switch (valueType(e)) {
        case ValueType::Text: return QStringLiteral("(%1 || %2)").arg(expr(*e.args[0]), expr(*e.args[1]));
        case ValueType::Number:
            // Literals alone keep SQL Server's overflow error.
            if (readsColumn(e))
                return QStringLiteral("(%1 %2 %3)").arg(expr(*e.args[0]), e.text, expr(*e.args[1]));
            break;
        case ValueType::Unknown: break;
        }
        return QStringLiteral("%1(%2, %3)")
            .arg(QLatin1String(arithmeticFunction(e.text)), expr(*e.args[0]), expr(*e.args[1]));
    case Expr::Kind::Compare: {
        const bool rtrim = needsBlankInsensitivity(*e.args[0], *e.args[1]);
        return QStringLiteral("(%1 %2 %3)").arg(comparand(*e.args[0], rtrim), e.text, expr(*e.args[1]));
    }
    case Expr::Kind::And:
    case Expr::Kind::Or: {
        QStringList terms;
        for (const ExprPtr &arg : e.args)
            terms.append(expr(*arg));
        return u'(' + terms.join(e.kind == Expr::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
    }
    case Expr::Kind::Not:
        return QStringLiteral("(NOT %1)").arg(expr(*e.args[0]));
    case Expr::Kind::IsNull:
        return QStringLiteral("(%1 IS %2NULL)").arg(expr(*e.args[0]), notText);
    case Expr::Kind::Between: {
        const Expr &x = *e.args[0];
        const bool rtrim = needsBlankInsensitivity(x) && !(isNumberOrNull(*e.args[1]) && isNumberOrNull(*e.args[2]));
        return QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
            .arg(comparand(x, rtrim), notText, expr(*e.args[1]), expr(*e.args[2]));
    }
    case Expr::Kind::InList: {
        const Expr &x = *e.args[0];
        bool allNumbers = true;
        for (int i = 1; i < e.args.size(); ++i)
            allNumbers = allNumbers && isNumberOrNull(*e.args[i]);
        const bool rtrim = needsBlankInsensitivity(x) && !allNumbers;
        return QStringLiteral("(%1 %2IN (%3))").arg(comparand(x, rtrim), notText, list(e.args.mid(1)));
    }
    case Expr::Kind::InQuery: {
        const Expr &x = *e.args[0];
        return QStringLiteral("(%1 %2IN (%3))")
            .arg(comparand(x, needsBlankInsensitivity(x)), notText, query(*e.query));
    }
    case Expr::Kind::Like: {
        QString call = QStringLiteral("tsql_like(") + list(e.args) + u')';
        return e.negated ? QStringLiteral("(NOT %1)").arg(call) : call;
    }
    case Expr::Kind::Exists:
        return QStringLiteral("EXISTS (%1)").arg(query(*e.query));
    case Expr::Kind::Case: {
        QString text = QStringLiteral("CASE");
        if (e.caseBase) {
            text += u' ' + comparand(*e.caseBase, needsBlankInsensitivity(*e.caseBase));
        }
        for (const auto &when : e.whens)
            text += QStringLiteral(" WHEN %1 THEN %2").arg(expr(*when.first), expr(*when.second));
        if (e.elseExpr)
            text += QStringLiteral(" ELSE ") + expr(*e.elseExpr);
        return text + QStringLiteral(" END");
    }
    case Expr::Kind::Function:
        return function(e);
    case Expr::Kind::Convert:
        return convert(e);
    case Expr::Kind::Subquery:
        return scalarSubquery(e);
    }
    fail(QStringLiteral("internal error: an expression of unknown kind"), e.position);
}

QString TsqlSqliteWriter::function(const Expr &e)
{
    const FunctionMapping *mapping = findFunction(e.text);
    if (!mapping)
        fail(QStringLiteral("unknown function %1").arg(e.text), e.position);
    const bool aggregate = isAggregateName(e.text);
    if (e.star && e.text != QLatin1String("COUNT"))
        fail(QStringLiteral("%1(*) is not valid; only COUNT(*) is").arg(e.text), e.position);
    if (e.distinct && !aggregate)
        fail(QStringLiteral("DISTINCT is valid only in an aggregate, not in %1").arg(e.text), e.position);
    const int count = e.star ? 1 : int(e.args.size());
    if (count < mapping->minArgs || count > mapping->maxArgs) {
        const QString expected = mapping->minArgs == mapping->maxArgs
                                     ? QString::number(mapping->minArgs)
                                     : QStringLiteral("%1 to %2").arg(mapping->minArgs).arg(mapping->maxArgs);
        fail(QStringLiteral("the function %1 takes %2 argument(s), not %3")
                 .arg(e.text, expected, QString::number(count)),
             e.position);
    }
    if (e.text == QLatin1String("GETDATE"))
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
    if (e.text == QLatin1String("CHARINDEX") && e.args.size() == 2 && isCaseless(*e.args[0])
        && e.args[1]->kind == Expr::Kind::Column && valueType(*e.args[1]) == ValueType::Text)
        return QStringLiteral("instr(%1, %2)").arg(expr(*e.args[1]), expr(*e.args[0]));
    const QString sqliteName = QLatin1String(mapping->sqliteName);
    if (e.star)
        return sqliteName + QStringLiteral("(*)");
    return sqliteName + u'(' + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + list(e.args) + u')';
}

QString TsqlSqliteWriter::convert(const Expr &e)
{
    const Expr &source = *e.args[0];
    const QString value = expr(source);
    const DataType &type = e.type;
    switch (type.kind) {
    case DataType::Kind::Text: {
        const bool dateTime = isDateTimeSource(source);
        if (e.style && e.style->kind == Expr::Kind::Number && dateTime && !isDateStyle(e.style->text.toInt()))
            fail(QStringLiteral("not supported on the embedded engine: the date style %1 in CONVERT")
                     .arg(e.style->text),
                 e.style->position);
        if (e.style && e.style->kind == Expr::Kind::Number && isNumberSource(source) && e.style->text.toInt() != 0)
            fail(QStringLiteral("not supported on the embedded engine: the style %1 in CONVERT of a number")
                     .arg(e.style->text),
                 e.style->position);
        return QStringLiteral("tsql_text(%1, %2, %3, %4, %5)")
            .arg(value, QString::number(type.length), QString::number(int(type.textKind)),
                 e.style ? expr(*e.style) : QStringLiteral("NULL"), QString::number(dateTime ? 1 : 0));
    }
    case DataType::Kind::Integer:
        return QStringLiteral("tsql_int(%1, %2)").arg(value, QString::number(type.bits));
    case DataType::Kind::Decimal:
        return QStringLiteral("tsql_decimal(%1, %2, %3)")
            .arg(value, QString::number(type.precision), QString::number(type.scale));
    case DataType::Kind::Float:
        return QStringLiteral("tsql_float(%1)").arg(value);
    case DataType::Kind::Money:
        return QStringLiteral("tsql_money(%1)").arg(value);
    case DataType::Kind::DateTime:
    case DataType::Kind::Date:
        return QStringLiteral("tsql_datetime(%1, %2)")
            .arg(value, QString::number(type.kind == DataType::Kind::Date ? 1 : 0));
    }
    fail(QStringLiteral("internal error: a conversion of unknown kind"), e.position);
}

// T-SQL fails a statement whose sub-select used as a value returns more than
// one row; SQLite would quietly take the first. Unless the sub-select cannot
// give more than one row, it is read through tsql_single over its first two
// rows, which raises SQL Server's error.
QString TsqlSqliteWriter::scalarSubquery(const Expr &e)
{
    const Query &q = *e.query;
    const Select &first = *q.branches.first();
    if (first.items.size() != 1)
        fail(QStringLiteral("a sub-select used as a value must select exactly one column"), e.position);
    if (yieldsAtMostOneRow(q) || first.items.first().expr->kind == Expr::Kind::Star)
        return u'(' + query(q) + u')';
    return QStringLiteral("(SELECT tsql_single(COUNT(*), MAX(tsql_value)) FROM "
                          "(SELECT tsql_value FROM (%1) LIMIT 2))")
        .arg(query(q, QStringLiteral("tsql_value")));
}

} // namespace tsql
