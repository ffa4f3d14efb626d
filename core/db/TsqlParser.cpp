/*
 * Turns the tokens of one T-SQL batch into statement and expression trees, and throws a TsqlError
 * for any construct the embedded engine cannot run. TsqlParser is a recursive-descent parser that
 * keeps an index m_pos into the token list: peek() looks ahead without moving, next() consumes,
 * and both stop at the final token. Statements are chosen by their first word. Queries go
 * parseQuery → parseQueryTerm → parseSelect, and expressions follow the precedence chain parseExpr
 * → parseAnd → parseNot → parsePredicate → parseAdditive → parseMultiplicative → parseUnary →
 * parsePrimary. Errors are thrown, never returned: unexpected() reports a syntax error at the
 * current token and unsupported() names valid T-SQL that has no translation, so the first problem
 * ends the whole parse.
 */
#include "core/db/TsqlParser.h"

#include "core/db/TsqlError.h"

#include <QSet>

namespace tsql {

using namespace ast;
using Kind = TsqlToken::Kind;

namespace {

// SQL Server's reserved keywords: none of them can be an alias or a name
// without brackets, which is how the parser tells where a clause or a
// statement ends.
const QSet<QString> &reservedWords()
{
    // The set is built once, on the first call, because a function-local static is initialised a
    // single time; every later call returns that same set.
    static const QSet<QString> words = [] {
        const char *const list[] = {
            "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN",
            "BETWEEN", "BREAK", "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT",
            "CLOSE", "CLUSTERED", "COALESCE", "COLLATE", "COLUMN", "COMMIT", "COMPUTE",
            "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE", "CONVERT", "CREATE", "CROSS",
            "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
            "CURSOR", "DATABASE", "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY",
            "DESC", "DISK", "DISTINCT", "DISTRIBUTED", "DOUBLE", "DROP", "DUMP", "ELSE", "END",
            "ERRLVL", "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "EXTERNAL",
            "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN", "FREETEXT", "FREETEXTTABLE", "FROM",
            "FULL", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK", "IDENTITY",
            "IDENTITY_INSERT", "IDENTITYCOL", "IF", "IN", "INDEX", "INNER", "INSERT",
            "INTERSECT", "INTO", "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD",
            "MERGE", "NATIONAL", "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF",
            "OFF", "OFFSETS", "ON", "OPEN", "OPENDATASOURCE", "OPENQUERY", "OPENROWSET",
            "OPENXML", "OPTION", "OR", "ORDER", "OUTER", "OVER", "PERCENT", "PIVOT", "PLAN",
            "PRECISION", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "PUBLIC", "RAISERROR", "READ",
            "READTEXT", "RECONFIGURE", "REFERENCES", "REPLICATION", "RESTORE", "RESTRICT",
            "RETURN", "REVERT", "REVOKE", "RIGHT", "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL", "RULE",
            "SAVE", "SCHEMA", "SECURITYAUDIT", "SELECT", "SESSION_USER", "SET", "SETUSER",
            "SHUTDOWN", "SOME", "STATISTICS", "SYSTEM_USER", "TABLE", "TABLESAMPLE",
            "TEXTSIZE", "THEN", "TO", "TOP", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE",
            "TRY_CONVERT", "TSEQUAL", "UNION", "UNIQUE", "UNPIVOT", "UPDATE", "UPDATETEXT",
            "USE", "USER", "VALUES", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE",
            "WITH", "WITHIN", "WRITETEXT"};
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// Locking hints change nothing on the embedded engine, which has no row
// locks: they are dropped. Any other table hint is refused.
bool isLockingHint(const QString &word)
{
    static const QSet<QString> hints = {
        QStringLiteral("NOLOCK"),     QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"), QStringLiteral("HOLDLOCK"),
        QStringLiteral("ROWLOCK"),    QStringLiteral("PAGLOCK"),         QStringLiteral("TABLOCK"),
        QStringLiteral("TABLOCKX"),   QStringLiteral("UPDLOCK"),         QStringLiteral("XLOCK"),
        QStringLiteral("READPAST"),   QStringLiteral("NOWAIT")};
    // The word is upper-cased before the lookup, so "nolock" and "NoLock" match as well.
    return hints.contains(word.toUpper());
}

// Supplies the "found ..." half of a syntax error. Strings are cut to their first 20 characters so
// a long literal cannot flood the message, and quoted names are shown in brackets.
QString describe(const TsqlToken &token)
{
    switch (token.kind) {
    case Kind::End:
        return QStringLiteral("the end of the batch");
    case Kind::Word:
        return QStringLiteral("'%1'").arg(token.text);
    case Kind::QuotedName:
        return QStringLiteral("name [%1]").arg(token.text);
    case Kind::String:
        return QStringLiteral("string '%1'").arg(token.text.left(20));
    case Kind::Number:
    case Kind::Parameter:
    case Kind::Variable:
    case Kind::Symbol:
        return QStringLiteral("'%1'").arg(token.text);
    }
    // For a kind not listed above, the bare text is shown.
    return token.text;
}

// Creates a node that holds only its kind and source position; the callers fill in text, args and
// the other fields.
ExprPtr makeExpr(Expr::Kind kind, int position)
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->position = position;
    return e;
}

// An empty schema comes from the "DB..TABLE" form (see parseDottedName) and counts as dbo. The
// comparison ignores case, so "DBO" also passes.
bool isDbo(const QString &schema)
{
    return schema.isEmpty() || schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
}

} // namespace

// If the list does not already end with a Kind::End token, a default token is appended as the last
// element. peek() clamps to that element and next() never moves past it, so every loop that stops
// at Kind::End also ends on input that has no terminator.
TsqlParser::TsqlParser(QList<TsqlToken> tokens) : m_tokens(std::move(tokens))
{
    if (m_tokens.isEmpty() || m_tokens.last().kind != Kind::End)
        m_tokens.append(TsqlToken{});
}

// The word is upper-cased before the lookup, so "select" counts as reserved just as "SELECT" does.
bool TsqlParser::isReserved(const QString &word)
{
    return reservedWords().contains(word.toUpper());
}

// Any read past the end returns the last token; for example, peek(5) with two tokens left gives
// the end token. The list is never changed after construction, so references returned here stay
// valid after next(). Several methods rely on this when they keep a token and then consume it.
const TsqlToken &TsqlParser::peek(int ahead) const
{
    const int i = qMin(m_pos + ahead, int(m_tokens.size()) - 1);
    return m_tokens.at(i);
}

// Returns the current token and moves forward, except on the last token, which it returns again
// each time. At the end, next() therefore does nothing instead of reading out of range.
const TsqlToken &TsqlParser::next()
{
    const TsqlToken &token = peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return token;
}

bool TsqlParser::acceptWord(const char *keyword)
{
    if (!peek().isWord(keyword))
        return false;
    next();
    return true;
}

bool TsqlParser::acceptSymbol(const char *symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    next();
    return true;
}

// Both expect* methods throw through unexpected(), naming what was wanted, for example "expected
// ')' but found the end of the batch".
void TsqlParser::expectWord(const char *keyword)
{
    if (!acceptWord(keyword))
        unexpected(QString::fromLatin1(keyword));
}

void TsqlParser::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol))
        unexpected(QStringLiteral("'%1'").arg(QString::fromLatin1(symbol)));
}

// Always throws. The position and the "found" text both come from the current token, so callers
// must not consume the offending token before calling this.
void TsqlParser::unexpected(const QString &expected) const
{
    throw TsqlError{QStringLiteral("syntax error: expected %1 but found %2").arg(expected, describe(peek())),
                    peek().position};
}

// Always throws. It is used for valid T-SQL that has no translation, and the caller supplies the
// position, usually the start of the construct.
void TsqlParser::unsupported(const QString &what, int position) const
{
    throw TsqlError{QStringLiteral("not supported on the embedded engine: %1").arg(what), position};
}

// --- statements -----------------------------------------------------------

QList<StatementPtr> TsqlParser::parseBatch()
{
    // Stray semicolons are skipped, and an empty batch gives an empty list.
    QList<StatementPtr> statements;
    while (peek().kind != Kind::End) {
        if (acceptSymbol(";"))
            continue;
        statements.append(parseStatement());
    }
    return statements;
}

StatementPtr TsqlParser::parseStatement()
{
    const TsqlToken &token = peek();
    StatementPtr statement;
    // A leading '(' can only begin a parenthesised query here, as in "(SELECT a FROM t) UNION
    // SELECT b FROM u".
    if (token.isWord("SELECT") || token.isSymbol("(")) {
        statement = std::make_shared<Statement>();
        statement->kind = Statement::Kind::Select;
        statement->position = token.position;
        statement->query = parseQuery();
    } else if (token.isWord("INSERT")) {
        statement = parseInsert();
    } else if (token.isWord("UPDATE")) {
        statement = parseUpdate();
    } else if (token.isWord("DELETE")) {
        statement = parseDelete();
    } else if (token.isWord("IF")) {
        statement = parseIf();
    } else if (token.isWord("BEGIN")) {
        // Looks one word past BEGIN so that transaction and TRY blocks are refused before
        // parseBlock could read them as a plain BEGIN ... END.
        const TsqlToken &after = peek(1);
        if (after.isWord("TRAN") || after.isWord("TRANSACTION") || after.isWord("DISTRIBUTED"))
            unsupported(QStringLiteral("transactions in a batch (BEGIN TRANSACTION)"), token.position);
        if (after.isWord("TRY"))
            unsupported(QStringLiteral("BEGIN TRY ... END TRY"), token.position);
        statement = parseBlock();
    } else if (token.isWord("WITH")) {
        unsupported(QStringLiteral("common table expressions (WITH ...)"), token.position);
    } else if (token.kind == Kind::Variable) {
        unsupported(QStringLiteral("variables (%1)").arg(token.text), token.position);
    } else if (token.kind == Kind::Word) {
        unsupported(QStringLiteral("the statement %1").arg(token.text.toUpper()), token.position);
    } else {
        unexpected(QStringLiteral("a statement"));
    }
    // Consumes one optional semicolon. Every branch above either set the statement or threw, so
    // the result is never null.
    acceptSymbol(";");
    return statement;
}

// Parses IF condition statement [ELSE statement], where each branch is a single statement and
// several need BEGIN ... END. The nested parseStatement of an inner IF takes any ELSE first, so in
// "IF a IF b x ELSE y" the ELSE belongs to the inner IF.
StatementPtr TsqlParser::parseIf()
{
    auto statement = std::make_shared<Statement>();
    statement->kind = Statement::Kind::If;
    statement->position = next().position;
    statement->condition = parseExpr();
    statement->thenBranch.append(parseStatement());
    if (acceptWord("ELSE"))
        statement->elseBranch.append(parseStatement());
    return statement;
}

// Collects the statements of BEGIN ... END into thenBranch, and nested blocks recurse through
// parseStatement. Reaching the end of the batch before END is a syntax error.
StatementPtr TsqlParser::parseBlock()
{
    auto statement = std::make_shared<Statement>();
    statement->kind = Statement::Kind::Block;
    statement->position = next().position;
    while (!peek().isWord("END")) {
        if (peek().kind == Kind::End)
            unexpected(QStringLiteral("END"));
        if (acceptSymbol(";"))
            continue;
        statement->thenBranch.append(parseStatement());
    }
    // Consumes the END that stopped the loop.
    next();
    return statement;
}

StatementPtr TsqlParser::parseInsert()
{
    auto statement = std::make_shared<Statement>();
    statement->kind = Statement::Kind::Insert;
    statement->position = next().position;
    rejectTop("INSERT");
    acceptWord("INTO");
    statement->target = parseObjectName();
    // A '(' right after the table starts a column list unless SELECT or another '(' follows it; in
    // that case it starts a query source. Compare "INSERT t (a, b) VALUES ..." with "INSERT t
    // (SELECT ...)".
    if (peek().isSymbol("(") && !peek(1).isWord("SELECT") && !peek(1).isSymbol("(")) {
        next();
        do {
            statement->columns.append(parseColumnName());
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (peek().isWord("OUTPUT"))
        unsupported(QStringLiteral("INSERT ... OUTPUT"), peek().position);
    // Each VALUES row is stored as its own list, and rows are not checked against the column count
    // here.
    if (acceptWord("VALUES")) {
        do {
            expectSymbol("(");
            QList<ExprPtr> row;
            do {
                row.append(parseExpr());
            } while (acceptSymbol(","));
            expectSymbol(")");
            statement->values.append(row);
        } while (acceptSymbol(","));
    } else if (peek().isWord("SELECT") || peek().isSymbol("(")) {
        statement->query = parseQuery();
    } else if (peek().isWord("DEFAULT")) {
        unsupported(QStringLiteral("INSERT ... DEFAULT VALUES"), peek().position);
    } else if (peek().isWord("EXEC") || peek().isWord("EXECUTE")) {
        unsupported(QStringLiteral("INSERT ... EXEC"), peek().position);
    } else {
        unexpected(QStringLiteral("VALUES or SELECT"));
    }
    return statement;
}

StatementPtr TsqlParser::parseUpdate()
{
    auto statement = std::make_shared<Statement>();
    statement->kind = Statement::Kind::Update;
    statement->position = next().position;
    rejectTop("UPDATE");
    statement->target = parseObjectName();
    skipTableHints();
    expectWord("SET");
    do {
        if (peek().kind == Kind::Variable)
            unsupported(QStringLiteral("variables (%1)").arg(peek().text), peek().position);
        bool star = false;
        // Only the last part of each SET target is kept, so "SET t.a = 1" and "SET dbo.t.a = 1"
        // both store column a. Up to four parts are accepted; more are refused.
        const QStringList parts = parseDottedName(&star);
        if (star || parts.size() > 4 || parts.last().isEmpty())
            unexpected(QStringLiteral("a column name"));
        statement->columns.append(parts.last());
        if (!peek().isSymbol("=")) {
            // "+=" and similar operators arrive as a symbol followed by '=', so a symbol with '='
            // right after it is reported as a compound assignment rather than as a plain syntax
            // error.
            if (peek().kind == Kind::Symbol && peek(1).isSymbol("="))
                unsupported(QStringLiteral("compound assignment (%1=)").arg(peek().text), peek().position);
            unexpected(QStringLiteral("'='"));
        }
        next();
        statement->setValues.append(parseExpr());
    } while (acceptSymbol(","));
    parseChangedRows(statement.get(), "UPDATE");
    return statement;
}

StatementPtr TsqlParser::parseDelete()
{
    auto statement = std::make_shared<Statement>();
    statement->kind = Statement::Kind::Delete;
    statement->position = next().position;
    rejectTop("DELETE");
    acceptWord("FROM");
    statement->target = parseObjectName();
    skipTableHints();
    parseChangedRows(statement.get(), "DELETE");
    return statement;
}

// TOP directly after the verb is refused, which covers INSERT TOP, UPDATE TOP and DELETE TOP.
void TsqlParser::rejectTop(const char *verb)
{
    if (peek().isWord("TOP"))
        unsupported(QStringLiteral("%1 TOP").arg(QLatin1String(verb)), peek().position);
}

// The end of an UPDATE or DELETE: [FROM joins] [WHERE condition].
void TsqlParser::parseChangedRows(Statement *statement, const char *verb)
{
    // OUTPUT would come before FROM and WHERE, so it is checked first.
    if (peek().isWord("OUTPUT"))
        unsupported(QStringLiteral("%1 ... OUTPUT").arg(QLatin1String(verb)), peek().position);
    if (acceptWord("FROM"))
        statement->from = parseFromList();
    if (acceptWord("WHERE")) {
        // This is the cursor form "WHERE CURRENT OF name". CURRENT is reserved, so it could not
        // begin a column name anyway.
        if (peek().isWord("CURRENT"))
            unsupported(QStringLiteral("WHERE CURRENT OF"), peek().position);
        statement->where = parseExpr();
    }
}

// --- queries --------------------------------------------------------------

QueryPtr TsqlParser::parseQuery()
{
    // branches and operators run side by side: operators[i] joins branches[i] to branches[i+1], so
    // "A UNION ALL B EXCEPT C" gives three branches and two operators. An ORDER BY after the last
    // branch applies to the whole query.
    auto query = std::make_shared<Query>();
    query->branches.append(parseQueryTerm());
    for (;;) {
        QString op;
        if (acceptWord("UNION"))
            op = acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
        else if (acceptWord("EXCEPT"))
            op = QStringLiteral("EXCEPT");
        else if (acceptWord("INTERSECT"))
            op = QStringLiteral("INTERSECT");
        else
            break;
        query->operators.append(op);
        query->branches.append(parseQueryTerm());
    }
    if (peek().isWord("ORDER"))
        query->orderBy = parseOrderBy();
    if (peek().isWord("OPTION") || peek().isWord("FOR"))
        unsupported(QStringLiteral("query options (%1 ...)").arg(peek().text.toUpper()), peek().position);
    return query;
}

// A branch in parentheses must hold exactly one SELECT, and its own ORDER BY moves onto that
// SELECT. So in "(SELECT TOP 5 a FROM t ORDER BY a) UNION ...", the sort stays with its branch.
// Nested parentheses are unwrapped through the recursive parseQuery.
std::shared_ptr<Select> TsqlParser::parseQueryTerm()
{
    if (!peek().isSymbol("("))
        return parseSelect();
    const int position = next().position;
    QueryPtr inner = parseQuery();
    expectSymbol(")");
    if (inner->branches.size() != 1)
        unsupported(QStringLiteral("a parenthesised compound query as one branch of another"), position);
    std::shared_ptr<Select> select = inner->branches.first();
    if (!inner->orderBy.isEmpty())
        select->orderBy = inner->orderBy;
    return select;
}

std::shared_ptr<Select> TsqlParser::parseSelect()
{
    expectWord("SELECT");
    auto select = std::make_shared<Select>();
    // ALL is the default and leaves no mark. DISTINCT is looked for only when ALL is absent.
    if (!acceptWord("ALL"))
        select->distinct = acceptWord("DISTINCT");
    // TOP takes "(expression)", a bare number or a parameter. The bare forms go through
    // parsePrimary, which reads exactly one token, so "SELECT TOP 10 -x FROM t" keeps -x as the
    // first select item instead of reading 10 - x.
    if (peek().isWord("TOP")) {
        const int position = next().position;
        if (acceptSymbol("(")) {
            select->top = parseExpr();
            expectSymbol(")");
        } else if (peek().kind == Kind::Number || peek().kind == Kind::Parameter) {
            select->top = parsePrimary();
        } else {
            unexpected(QStringLiteral("the number of rows after TOP"));
        }
        // Only a literal count is checked, so TOP 2.5 is refused. A parameter or parenthesised
        // expression is left for run time.
        if (select->top->kind == Expr::Kind::Number && !select->top->integer)
            unsupported(QStringLiteral("a TOP count that is not a whole number"), position);
        if (peek().isWord("PERCENT"))
            unsupported(QStringLiteral("TOP ... PERCENT"), peek().position);
        if (peek().isWord("WITH") && peek(1).isWord("TIES"))
            unsupported(QStringLiteral("TOP ... WITH TIES"), peek().position);
    }
    do {
        select->items.append(parseSelectItem());
    } while (acceptSymbol(","));
    if (peek().isWord("INTO"))
        unsupported(QStringLiteral("SELECT ... INTO"), peek().position);
    if (acceptWord("FROM"))
        select->from = parseFromList();
    if (acceptWord("WHERE"))
        select->where = parseExpr();
    // GROUP BY items are read as plain expressions; ordinals and aliases get no special handling
    // here.
    if (peek().isWord("GROUP")) {
        next();
        expectWord("BY");
        if (peek().isWord("ALL"))
            unsupported(QStringLiteral("GROUP BY ALL"), peek().position);
        do {
            select->groupBy.append(parseExpr());
        } while (acceptSymbol(","));
        if (peek().isWord("WITH"))
            unsupported(QStringLiteral("GROUP BY ... WITH ROLLUP/CUBE"), peek().position);
    }
    if (acceptWord("HAVING"))
        select->having = parseExpr();
    return select;
}

SelectItem TsqlParser::parseSelectItem()
{
    SelectItem item;
    // A lone "*", or "t.*" returned from parseExpr as a Star node, takes no alias.
    if (peek().isSymbol("*")) {
        item.expr = makeExpr(Expr::Kind::Star, next().position);
        return item;
    }
    item.expr = parseExpr();
    if (item.expr->kind == Expr::Kind::Star)
        return item;
    item.alias = parseAlias();
    // "alias = expression" is T-SQL's other way of naming a column; a bare
    // comparison is no value in T-SQL, so the form cannot mean anything else.
    if (item.alias.isEmpty() && item.expr->kind == Expr::Kind::Compare && item.expr->text == QLatin1String("=")
        && item.expr->args[0]->kind == Expr::Kind::Column && item.expr->args[0]->parts.size() == 1) {
        // For example, "Total = price * qty" first parses as Compare(=, Column Total, price * qty)
        // and then becomes alias Total with expression price * qty. An explicit alias takes
        // priority: "x = y AS z" stays a comparison named z. A two-part left side such as "t.x =
        // y" also stays a comparison.
        item.alias = item.expr->args[0]->parts.first();
        item.expr = item.expr->args[1];
    }
    return item;
}

// [AS] alias, where T-SQL also takes a string literal as a column alias.
QString TsqlParser::parseAlias()
{
    // Without AS, a reserved word ends the item, so in "SELECT a FROM t" the word FROM is not read
    // as an alias. After AS, anything other than a name or a string is a syntax error. Bracketed
    // names and strings may hold reserved words, so "AS [FROM]" works.
    const bool hadAs = acceptWord("AS");
    const TsqlToken &token = peek();
    if (token.kind == Kind::QuotedName || token.kind == Kind::String
        || (token.kind == Kind::Word && !isReserved(token.text))) {
        next();
        return token.text;
    }
    if (hadAs)
        unexpected(QStringLiteral("an alias after AS"));
    return {};
}

QList<OrderItem> TsqlParser::parseOrderBy()
{
    // Each item is ascending unless DESC is given. OFFSET/FETCH paging after the list is refused.
    expectWord("ORDER");
    expectWord("BY");
    QList<OrderItem> items;
    do {
        OrderItem item;
        item.expr = parseExpr();
        if (acceptWord("DESC"))
            item.descending = true;
        else
            acceptWord("ASC");
        items.append(item);
    } while (acceptSymbol(","));
    if (peek().isWord("OFFSET"))
        unsupported(QStringLiteral("ORDER BY ... OFFSET"), peek().position);
    return items;
}

// The first entry holds only the leading source, and each later entry records how its source joins
// onto what came before. Comma and CROSS joins take no ON, while INNER and LEFT joins require one.
// The loop returns the list at the first token that does not start a join, such as WHERE or ')'.
QList<Join> TsqlParser::parseFromList()
{
    QList<Join> joins;
    Join first;
    first.source = parseTableSource();
    joins.append(first);
    for (;;) {
        Join join;
        const TsqlToken &token = peek();
        if (acceptSymbol(",")) {
            join.type = Join::Type::Comma;
        } else if (token.isWord("CROSS")) {
            // APPLY is checked before CROSS is consumed, so the error points at CROSS.
            if (peek(1).isWord("APPLY"))
                unsupported(QStringLiteral("CROSS APPLY"), token.position);
            next();
            expectWord("JOIN");
            join.type = Join::Type::Cross;
        } else if (token.isWord("OUTER") && peek(1).isWord("APPLY")) {
            unsupported(QStringLiteral("OUTER APPLY"), token.position);
        } else if (token.isWord("JOIN") || token.isWord("INNER")) {
            // "JOIN" alone and "INNER JOIN" both give an inner join. A word between INNER and
            // JOIN, such as LOOP or HASH, is a join hint.
            if (acceptWord("INNER") && !peek().isWord("JOIN"))
                unsupported(QStringLiteral("join hints (INNER %1 JOIN)").arg(peek().text.toUpper()), peek().position);
            expectWord("JOIN");
            join.type = Join::Type::Inner;
        } else if (token.isWord("LEFT")) {
            next();
            acceptWord("OUTER");
            // Handles LEFT [OUTER] JOIN. As with INNER, a word standing where JOIN should be is
            // treated as a join hint.
            if (!peek().isWord("JOIN"))
                unsupported(QStringLiteral("join hints (LEFT %1 JOIN)").arg(peek().text.toUpper()), peek().position);
            next();
            join.type = Join::Type::Left;
        } else if (token.isWord("RIGHT")) {
            unsupported(QStringLiteral("RIGHT JOIN (SQLite 3.40 has none; write it as a LEFT JOIN "
                                       "with the tables swapped)"),
                        token.position);
        } else if (token.isWord("FULL")) {
            unsupported(QStringLiteral("FULL JOIN"), token.position);
        } else {
            return joins;
        }
        join.source = parseTableSource();
        if (join.type == Join::Type::Inner || join.type == Join::Type::Left) {
            expectWord("ON");
            join.on = parseExpr();
        }
        joins.append(join);
    }
}

// A source is a parenthesised query or a table name, then optional hints, an alias and more hints.
// Both "t WITH (NOLOCK) a" and "t a WITH (NOLOCK)" are accepted. A '(' followed by neither SELECT
// nor '(' would be a parenthesised join.
TableSource TsqlParser::parseTableSource()
{
    TableSource source;
    if (peek().isSymbol("(")) {
        const int position = peek().position;
        if (!peek(1).isWord("SELECT") && !peek(1).isSymbol("("))
            unsupported(QStringLiteral("parenthesised joins in FROM"), position);
        source.query = parseParenthesisedQuery();
    } else if (peek().kind == Kind::Variable) {
        unsupported(QStringLiteral("table variables (%1)").arg(peek().text), peek().position);
    } else {
        source.name = parseObjectName();
        // A '(' directly after the table name is read as a call to a table-valued function.
        if (peek().isSymbol("("))
            unsupported(QStringLiteral("table-valued functions"), peek().position);
    }
    skipTableHints();
    source.alias = parseAlias();
    skipTableHints();
    return source;
}

// Two forms are recognised: "WITH (hint, ...)" and a bare "(hint)", which counts only when its
// first word is a locking hint so that other parentheses are left alone. Every listed hint must be
// a locking hint, and all of them are discarded. For example, "WITH (NOLOCK, INDEX(ix))" stops at
// INDEX as unsupported. With neither form present, nothing is consumed.
void TsqlParser::skipTableHints()
{
    const bool withKeyword = peek().isWord("WITH") && peek(1).isSymbol("(");
    const bool legacy = peek().isSymbol("(") && peek(1).kind == Kind::Word && isLockingHint(peek(1).text);
    if (!withKeyword && !legacy)
        return;
    if (withKeyword)
        next();
    expectSymbol("(");
    do {
        const TsqlToken &hint = peek();
        if (hint.kind != Kind::Word)
            unexpected(QStringLiteral("a table hint"));
        if (!isLockingHint(hint.text))
            unsupported(QStringLiteral("the table hint %1").arg(hint.text.toUpper()), hint.position);
        next();
    } while (acceptSymbol(","));
    expectSymbol(")");
}

QueryPtr TsqlParser::parseParenthesisedQuery()
{
    expectSymbol("(");
    QueryPtr query = parseQuery();
    expectSymbol(")");
    return query;
}

// --- names ----------------------------------------------------------------

// name ( '.' name? )* with T-SQL's empty parts ("RT_PRES..CD_MONITOR");
// a trailing ".*" sets star.
QStringList TsqlParser::parseDottedName(bool *star)
{
    QStringList parts;
    *star = false;
    const TsqlToken &first = peek();
    // Only the first part must be unreserved; a part after a dot may be any word.
    if (first.kind == Kind::QuotedName || (first.kind == Kind::Word && !isReserved(first.text)))
        parts.append(next().text);
    else
        unexpected(QStringLiteral("a name"));
    // Trace for "RT_PRES..CD_MONITOR": after RT_PRES the first '.' is consumed. The next token is
    // '.' again, so an empty part is added without consuming it. The next round consumes that '.'
    // and reads CD_MONITOR, giving ["RT_PRES", "", "CD_MONITOR"]. A name that ends in a bare '.'
    // is a syntax error.
    while (peek().isSymbol(".")) {
        next();
        const TsqlToken &token = peek();
        if (token.isSymbol(".")) {
            parts.append(QString());
        } else if (token.isSymbol("*")) {
            next();
            *star = true;
            break;
        } else if (token.kind == Kind::QuotedName || token.kind == Kind::Word) {
            parts.append(next().text);
        } else {
            unexpected(QStringLiteral("a name after '.'"));
        }
    }
    return parts;
}

// One part is a table, two parts are schema.table, and three are database.schema.table; the schema
// must be empty or dbo and is then dropped. "RT_PRES..CD_MONITOR" gives database RT_PRES and table
// CD_MONITOR, "dbo.T" gives table T with no database, and "sales.T" is refused.
ObjectName TsqlParser::parseObjectName()
{
    ObjectName name;
    name.position = peek().position;
    if (peek().kind == Kind::Variable)
        unsupported(QStringLiteral("table variables (%1)").arg(peek().text), peek().position);
    bool star = false;
    const QStringList parts = parseDottedName(&star);
    if (star || parts.last().isEmpty())
        unexpected(QStringLiteral("a table name"));
    // Four or more parts would be a server.database.schema.table name.
    if (parts.size() > 3)
        unsupported(QStringLiteral("linked-server names (%1)").arg(parts.join(u'.')), name.position);
    if (parts.size() >= 2 && !isDbo(parts.at(parts.size() - 2)))
        unsupported(QStringLiteral("the schema-qualified name %1 (write DATABASE..TABLE for a table of "
                                   "another database)")
                        .arg(parts.join(u'.')),
                    name.position);
    if (parts.size() == 2 && parts.first().isEmpty())
        unexpected(QStringLiteral("a table name"));
    name.table = parts.last();
    if (parts.size() == 3) {
        if (parts.first().isEmpty())
            unexpected(QStringLiteral("a database name"));
        name.database = parts.first();
    }
    return name;
}

// Takes exactly one token, unlike parseDottedName, so "INSERT t (x.y) ..." becomes a syntax error
// at the '.'.
QString TsqlParser::parseColumnName()
{
    const TsqlToken &token = peek();
    if (token.kind == Kind::QuotedName || (token.kind == Kind::Word && !isReserved(token.text)))
        return next().text;
    // unexpected() throws, so control never falls off the end of this method.
    unexpected(QStringLiteral("a column name"));
}

// --- expressions ----------------------------------------------------------

ExprPtr TsqlParser::parseExpr()
{
    // Precedence from loosest to tightest is OR, AND, NOT, predicates, + and -, then * / %, unary
    // operators and primaries. A chain of ORs becomes one Or node holding every operand, so "a OR
    // b OR c" has three args. A lone operand is returned without an Or node.
    ExprPtr left = parseAnd();
    if (!peek().isWord("OR"))
        return left;
    ExprPtr e = makeExpr(Expr::Kind::Or, left->position);
    e->args.append(left);
    while (acceptWord("OR"))
        e->args.append(parseAnd());
    return e;
}

ExprPtr TsqlParser::parseAnd()
{
    ExprPtr left = parseNot();
    if (!peek().isWord("AND"))
        return left;
    // AND groups the same n-ary way and binds tighter, so "a OR b AND c" becomes Or(a, And(b, c)).
    ExprPtr e = makeExpr(Expr::Kind::And, left->position);
    e->args.append(left);
    while (acceptWord("AND"))
        e->args.append(parseNot());
    return e;
}

ExprPtr TsqlParser::parseNot()
{
    // NOT recurses to its right, so "NOT NOT x" nests two Not nodes. It binds looser than a
    // comparison, so "NOT a = b" means Not(a = b).
    if (peek().isWord("NOT")) {
        ExprPtr e = makeExpr(Expr::Kind::Not, next().position);
        e->args.append(parseNot());
        return e;
    }
    return parsePredicate();
}

ExprPtr TsqlParser::parsePredicate()
{
    if (peek().isWord("EXISTS")) {
        ExprPtr e = makeExpr(Expr::Kind::Exists, next().position);
        e->query = parseParenthesisedQuery();
        return e;
    }
    ExprPtr left = parseAdditive();
    const TsqlToken &token = peek();
    // Only one comparison is taken, between two additive expressions. The spellings !=, !< and !>
    // are rewritten to <>, >= and <=, their equivalents, so later stages see only those operators.
    static const char *const comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    for (const char *op : comparisons) {
        if (!token.isSymbol(op))
            continue;
        next();
        if (peek().isWord("ALL") || peek().isWord("ANY") || peek().isWord("SOME"))
            unsupported(QStringLiteral("%1 (subquery) comparisons").arg(peek().text.toUpper()), peek().position);
        ExprPtr e = makeExpr(Expr::Kind::Compare, token.position);
        QString text = QString::fromLatin1(op);
        if (text == QLatin1String("!="))
            text = QStringLiteral("<>");
        else if (text == QLatin1String("!<"))
            text = QStringLiteral(">=");
        else if (text == QLatin1String("!>"))
            text = QStringLiteral("<=");
        e->text = text;
        e->args = {left, parseAdditive()};
        return e;
    }
    const int position = token.position;
    // NOT at this point negates only BETWEEN, IN or LIKE; any other NOT is left to the caller. The
    // node's position is that of NOT when present, otherwise that of the keyword.
    const bool negated = token.isWord("NOT")
                         && (peek(1).isWord("BETWEEN") || peek(1).isWord("IN") || peek(1).isWord("LIKE"));
    if (negated)
        next();
    // The bounds are additive expressions, so the AND between them is read as part of BETWEEN. "x
    // BETWEEN 1 AND 5 AND y = 2" therefore gives And(Between(x, 1, 5), y = 2).
    if (acceptWord("BETWEEN")) {
        ExprPtr e = makeExpr(Expr::Kind::Between, position);
        e->negated = negated;
        e->args.append(left);
        e->args.append(parseAdditive());
        expectWord("AND");
        e->args.append(parseAdditive());
        return e;
    }
    if (acceptWord("IN")) {
        if (!peek().isSymbol("("))
            unexpected(QStringLiteral("'(' after IN"));
        // "IN (SELECT ...)" is a subquery. Any other list holds expressions, with args[0] as the
        // tested value and the rest as the candidates.
        if (peek(1).isWord("SELECT")) {
            ExprPtr e = makeExpr(Expr::Kind::InQuery, position);
            e->negated = negated;
            e->args.append(left);
            e->query = parseParenthesisedQuery();
            return e;
        }
        next();
        ExprPtr e = makeExpr(Expr::Kind::InList, position);
        e->negated = negated;
        e->args.append(left);
        do {
            e->args.append(parseExpr());
        } while (acceptSymbol(","));
        expectSymbol(")");
        return e;
    }
    if (acceptWord("LIKE")) {
        ExprPtr e = makeExpr(Expr::Kind::Like, position);
        e->negated = negated;
        e->args.append(left);
        e->args.append(parseAdditive());
        // The ESCAPE character, if given, becomes the third argument.
        if (acceptWord("ESCAPE"))
            e->args.append(parseAdditive());
        return e;
    }
    // Handles IS [NOT] NULL. Its NOT follows IS and sets negated on this node.
    if (token.isWord("IS")) {
        next();
        ExprPtr e = makeExpr(Expr::Kind::IsNull, position);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->args.append(left);
        return e;
    }
    // When no predicate follows, the bare value is returned, as for a select item.
    return left;
}

// Builds a left-associative chain, so "a - b + c" becomes Arithmetic(+, Arithmetic(-, a, b), c).
// The operators & | ^ are refused wherever they would continue the chain.
ExprPtr TsqlParser::parseAdditive()
{
    ExprPtr left = parseMultiplicative();
    for (;;) {
        const TsqlToken &token = peek();
        if (token.isSymbol("&") || token.isSymbol("|") || token.isSymbol("^"))
            unsupported(QStringLiteral("the bitwise operator %1").arg(token.text), token.position);
        if (!token.isSymbol("+") && !token.isSymbol("-"))
            return left;
        next();
        ExprPtr e = makeExpr(Expr::Kind::Arithmetic, token.position);
        e->text = token.text;
        e->args = {left, parseMultiplicative()};
        left = e;
    }
}

// Folds operators left to right in the same way, one level tighter, so "a + b * c" means a + (b *
// c).
ExprPtr TsqlParser::parseMultiplicative()
{
    ExprPtr left = parseUnary();
    for (;;) {
        const TsqlToken &token = peek();
        if (!token.isSymbol("*") && !token.isSymbol("/") && !token.isSymbol("%"))
            return left;
        next();
        ExprPtr e = makeExpr(Expr::Kind::Arithmetic, token.position);
        e->text = token.text;
        e->args = {left, parseUnary()};
        left = e;
    }
}

ExprPtr TsqlParser::parseUnary()
{
    const TsqlToken &token = peek();
    if (token.isSymbol("~"))
        unsupported(QStringLiteral("the bitwise operator ~"), token.position);
    // A unary plus is dropped.
    if (token.isSymbol("+")) {
        next();
        return parseUnary();
    }
    if (token.isSymbol("-")) {
        next();
        ExprPtr operand = parseUnary();
        // A minus directly before a number literal is folded into it: "-5" becomes Number "-5",
        // positioned at the minus. Only one sign is folded, so "- -5" keeps a Negate node around
        // Number "-5". The minus binds tighter than *, so "-a * b" means (-a) * b.
        if (operand->kind == Expr::Kind::Number && !operand->text.startsWith(u'-')) {
            operand->text.prepend(u'-');
            operand->position = token.position;
            return operand;
        }
        ExprPtr e = makeExpr(Expr::Kind::Negate, token.position);
        e->args.append(operand);
        return e;
    }
    ExprPtr e = parsePrimary();
    if (peek().isWord("COLLATE"))
        unsupported(QStringLiteral("COLLATE"), peek().position);
    return e;
}

ExprPtr TsqlParser::parsePrimary()
{
    const TsqlToken &token = peek();
    switch (token.kind) {
    case Kind::Number: {
        ExprPtr e = makeExpr(Expr::Kind::Number, token.position);
        e->text = token.text;
        // Keeps the token's integer flag, which the TOP and data-type checks read.
        e->integer = token.integer;
        next();
        return e;
    }
    case Kind::String: {
        ExprPtr e = makeExpr(Expr::Kind::String, token.position);
        e->text = token.text;
        next();
        return e;
    }
    case Kind::Parameter: {
        ExprPtr e = makeExpr(Expr::Kind::Parameter, token.position);
        e->text = token.text;
        next();
        return e;
    }
    case Kind::Variable:
        // unsupported() throws, so this case never falls through into the next one.
        unsupported(QStringLiteral("variables (%1)").arg(token.text), token.position);
    case Kind::Symbol:
        // A '(' followed by SELECT starts a scalar subquery. Other parentheses only group and
        // leave no node, so "(a + b)" returns the Arithmetic node itself.
        if (token.isSymbol("(")) {
            if (peek(1).isWord("SELECT")) {
                ExprPtr e = makeExpr(Expr::Kind::Subquery, token.position);
                e->query = parseParenthesisedQuery();
                return e;
            }
            next();
            ExprPtr e = parseExpr();
            expectSymbol(")");
            return e;
        }
        unexpected(QStringLiteral("an expression"));
    case Kind::QuotedName:
        // A bracketed name is always read as a name, even [CASE] or [NULL].
        return parseNameExpr();
    case Kind::Word:
        break;
    case Kind::End:
        unexpected(QStringLiteral("an expression"));
    }

    // Keywords are compared upper-cased, so "null" and "Case" work.
    const QString word = token.text.toUpper();
    const int position = token.position;
    if (word == QLatin1String("NULL")) {
        next();
        return makeExpr(Expr::Kind::Null, position);
    }
    if (word == QLatin1String("CASE")) {
        next();
        return parseCase(position);
    }
    if (word == QLatin1String("EXISTS")) {
        next();
        ExprPtr e = makeExpr(Expr::Kind::Exists, position);
        e->query = parseParenthesisedQuery();
        return e;
    }
    // CAST(expr AS type) and CONVERT(type, expr [, style]) both give a Convert node with the value
    // in args[0]. Only CONVERT can carry a style, which is kept as an expression.
    if (word == QLatin1String("CAST") && peek(1).isSymbol("(")) {
        next();
        next();
        ExprPtr e = makeExpr(Expr::Kind::Convert, position);
        e->args.append(parseExpr());
        expectWord("AS");
        e->type = parseType();
        expectSymbol(")");
        return e;
    }
    if (word == QLatin1String("CONVERT") && peek(1).isSymbol("(")) {
        next();
        next();
        ExprPtr e = makeExpr(Expr::Kind::Convert, position);
        e->type = parseType();
        expectSymbol(",");
        e->args.append(parseExpr());
        if (acceptSymbol(","))
            e->style = parseExpr();
        expectSymbol(")");
        return e;
    }
    if (word == QLatin1String("TRY_CONVERT") || word == QLatin1String("TRY_CAST"))
        unsupported(word, position);
    // A word followed by '(' is a function call. This test comes before the reserved-word test, so
    // reserved names such as COALESCE, NULLIF, LEFT and RIGHT still work as functions. The name is
    // not checked against any list of functions here.
    if (peek(1).isSymbol("(")) {
        next();
        return parseFunction(word, position);
    }
    if (isReserved(word)) {
        // Niladic functions written without parentheses are refused by name. Any other reserved
        // word cannot start an expression.
        if (word == QLatin1String("CURRENT_TIMESTAMP") || word == QLatin1String("CURRENT_USER")
            || word == QLatin1String("SESSION_USER") || word == QLatin1String("SYSTEM_USER")
            || word == QLatin1String("USER"))
            unsupported(word, position);
        unexpected(QStringLiteral("an expression"));
    }
    // Any other unreserved word starts a column name, which may be dotted.
    return parseNameExpr();
}

// With an expression before the first WHEN, this is the simple form, which compares caseBase to
// each WHEN value; otherwise each WHEN is a condition. At least one WHEN is required, and elseExpr
// stays unset when there is no ELSE.
ExprPtr TsqlParser::parseCase(int position)
{
    ExprPtr e = makeExpr(Expr::Kind::Case, position);
    if (!peek().isWord("WHEN"))
        e->caseBase = parseExpr();
    if (!peek().isWord("WHEN"))
        unexpected(QStringLiteral("WHEN"));
    while (acceptWord("WHEN")) {
        ExprPtr when = parseExpr();
        expectWord("THEN");
        e->whens.append({when, parseExpr()});
    }
    if (acceptWord("ELSE"))
        e->elseExpr = parseExpr();
    expectWord("END");
    return e;
}

ExprPtr TsqlParser::parseFunction(const QString &name, int position)
{
    expectSymbol("(");
    ExprPtr e = makeExpr(Expr::Kind::Function, position);
    e->text = name;
    // COUNT(*) sets star and has no args, and "f()" has no args either. DISTINCT or ALL may come
    // before the arguments; ALL is consumed and leaves no mark.
    if (peek().isSymbol("*") && peek(1).isSymbol(")")) {
        next();
        e->star = true;
    } else if (!peek().isSymbol(")")) {
        if (acceptWord("DISTINCT"))
            e->distinct = true;
        else
            acceptWord("ALL");
        do {
            e->args.append(parseExpr());
        } while (acceptSymbol(","));
    }
    expectSymbol(")");
    if (peek().isWord("OVER"))
        unsupported(QStringLiteral("window functions (%1 ... OVER)").arg(name), peek().position);
    if (peek().isWord("WITHIN"))
        unsupported(QStringLiteral("%1 ... WITHIN GROUP").arg(name), peek().position);
    return e;
}

// Reached with a bracketed name or an unreserved word not followed by '('. So a dotted or
// bracketed name followed by '(', such as "dbo.f(x)", is reported as an unknown function.
ExprPtr TsqlParser::parseNameExpr()
{
    const int position = peek().position;
    bool star = false;
    QStringList parts = parseDottedName(&star);
    if (!star && peek().isSymbol("("))
        throw TsqlError{QStringLiteral("unknown function %1").arg(parts.join(u'.')), position};
    if (!star && parts.last().isEmpty())
        unexpected(QStringLiteral("a column name"));
    // schema.table.column and database.schema.table.column: the schema must be dbo.
    const int maxParts = star ? 3 : 4;
    if (parts.size() > maxParts)
        unsupported(QStringLiteral("the name %1").arg(parts.join(u'.')), position);
    // Examples: "dbo.t.c" has three parts, index 0 is dbo and is removed, leaving ["t", "c"].
    // "db..t.c" has four parts, and the empty schema at index 1 is removed, leaving ["db", "t",
    // "c"]. For "t.*" the index is -1 and nothing is removed.
    const int schemaIndex = parts.size() - (star ? 2 : 3);
    if (schemaIndex >= 0) {
        if (!isDbo(parts.at(schemaIndex)))
            unsupported(QStringLiteral("the schema-qualified name %1").arg(parts.join(u'.')), position);
        parts.removeAt(schemaIndex);
    }
    ExprPtr e = makeExpr(star ? Expr::Kind::Star : Expr::Kind::Column, position);
    e->parts = parts;
    return e;
}

// Reads a type name and its optional arguments, then checks them by type family. The name is
// stored upper-cased.
DataType TsqlParser::parseType()
{
    const TsqlToken &token = peek();
    if (token.kind != Kind::Word)
        unexpected(QStringLiteral("a data type"));
    DataType type;
    type.name = token.text.toUpper();
    const int position = token.position;
    next();

    // The optional "(n)", "(MAX)" or "(p, s)".
    QList<int> numbers;
    bool max = false;
    if (acceptSymbol("(")) {
        // Each argument must be MAX or an integer literal; 10.5 or an expression is a syntax
        // error. toInt() gives 0 for a literal too large for int, and the checks below then reject
        // it.
        do {
            if (acceptWord("MAX")) {
                max = true;
            } else if (peek().kind == Kind::Number && peek().integer) {
                numbers.append(next().text.toInt());
            } else {
                unexpected(QStringLiteral("a length"));
            }
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    // Throws, so it is used as a statement wherever the argument list does not fit the type.
    const auto badArguments = [&] {
        throw TsqlError{QStringLiteral("invalid length or precision for the data type %1").arg(type.name), position};
    };

    const QString &n = type.name;
    if (n == QLatin1String("VARCHAR") || n == QLatin1String("NVARCHAR") || n == QLatin1String("CHAR")
        || n == QLatin1String("NCHAR")) {
        type.kind = DataType::Kind::Text;
        // National types start with N and fixed-length types lack VAR, so NCHAR is national and
        // fixed while VARCHAR is neither.
        const bool national = n.startsWith(u'N');
        const bool fixed = !n.contains(QLatin1String("VAR"));
        type.textKind = fixed ? (national ? DataType::TextKind::NChar : DataType::TextKind::Char)
                              : (national ? DataType::TextKind::NVarChar : DataType::TextKind::VarChar);
        // MAX is allowed only for the VAR types, must stand alone, and is stored as length -1. An
        // explicit length must be 1..4000 for national types and 1..8000 otherwise, so
        // NVARCHAR(5000) is refused while VARCHAR(5000) passes. Two numbers are refused, and with
        // no arguments the length keeps its DataType default.
        if (max) {
            if (fixed || !numbers.isEmpty())
                badArguments();
            type.length = -1;
        } else if (numbers.size() == 1) {
            type.length = numbers.first();
            if (type.length < 1 || type.length > (national ? 4000 : 8000))
                badArguments();
        } else if (!numbers.isEmpty()) {
            badArguments();
        }
        return type;
    }
    // From here on, no type accepts MAX.
    if (max)
        badArguments();
    if (n == QLatin1String("INT") || n == QLatin1String("INTEGER") || n == QLatin1String("BIGINT")
        || n == QLatin1String("SMALLINT") || n == QLatin1String("TINYINT")) {
        if (!numbers.isEmpty())
            badArguments();
        type.kind = DataType::Kind::Integer;
        // Stores the width in bits: BIGINT 64, SMALLINT 16, TINYINT 8, and INT or INTEGER 32.
        type.bits = n == QLatin1String("BIGINT") ? 64 : n == QLatin1String("SMALLINT") ? 16
                                                  : n == QLatin1String("TINYINT")  ? 8
                                                                                   : 32;
        return type;
    }
    if (n == QLatin1String("NUMERIC") || n == QLatin1String("DECIMAL") || n == QLatin1String("DEC")) {
        type.kind = DataType::Kind::Decimal;
        // Takes zero, one or two numbers, precision then scale; missing values keep the DataType
        // defaults, which must pass the same checks. Precision must be 1..38 and scale
        // 0..precision, so DECIMAL(10, 2) passes and DECIMAL(5, 6) is refused.
        if (numbers.size() > 2)
            badArguments();
        if (!numbers.isEmpty())
            type.precision = numbers.at(0);
        if (numbers.size() == 2)
            type.scale = numbers.at(1);
        if (type.precision < 1 || type.precision > 38 || type.scale < 0 || type.scale > type.precision)
            badArguments();
        return type;
    }
    if (n == QLatin1String("FLOAT") || n == QLatin1String("REAL")) {
        // FLOAT(n) and REAL(n) are checked for n in 1..53, but n itself is not stored.
        if (numbers.size() > 1 || (numbers.size() == 1 && (numbers.first() < 1 || numbers.first() > 53)))
            badArguments();
        type.kind = DataType::Kind::Float;
        return type;
    }
    if (n == QLatin1String("MONEY") || n == QLatin1String("SMALLMONEY")) {
        if (!numbers.isEmpty())
            badArguments();
        type.kind = DataType::Kind::Money;
        return type;
    }
    if (n == QLatin1String("DATETIME") || n == QLatin1String("SMALLDATETIME") || n == QLatin1String("DATE")) {
        if (!numbers.isEmpty())
            badArguments();
        // SMALLDATETIME maps to DateTime just as DATETIME does, and DATE has its own kind.
        type.kind = n == QLatin1String("DATE") ? DataType::Kind::Date : DataType::Kind::DateTime;
        return type;
    }
    // Any other type name, including a valid SQL Server type not handled above, is refused.
    throw TsqlError{QStringLiteral("not supported on the embedded engine: the data type %1 in CAST/CONVERT").arg(n),
                    position};
}

} // namespace tsql
