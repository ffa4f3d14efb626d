#pragma once

#include "core/db/TsqlAst.h"
#include "core/db/TsqlTokenizer.h"

#include <QList>

namespace tsql {

// Recursive-descent parser of a T-SQL batch into statements. T-SQL needs no
// separator between statements: each one ends where its grammar ends, and a
// ';' may follow it. Throws TsqlError on a syntax error or on a construct the
// translation does not carry (RIGHT JOIN, variables, transactions, ...),
// naming it.
class TsqlParser
{
public:
    explicit TsqlParser(QList<TsqlToken> tokens);

    QList<ast::StatementPtr> parseBatch();

    // True for a T-SQL reserved keyword (case-insensitive).
    static bool isReserved(const QString &word);

private:
    const TsqlToken &peek(int ahead = 0) const;
    const TsqlToken &next();
    bool acceptWord(const char *keyword);
    bool acceptSymbol(const char *symbol);
    void expectWord(const char *keyword);
    void expectSymbol(const char *symbol);
    [[noreturn]] void unexpected(const QString &expected) const;
    [[noreturn]] void unsupported(const QString &what, int position) const;

    ast::StatementPtr parseStatement();
    ast::StatementPtr parseIf();
    ast::StatementPtr parseBlock();
    ast::StatementPtr parseInsert();
    ast::StatementPtr parseUpdate();
    ast::StatementPtr parseDelete();
    void rejectTop(const char *verb);
    void parseChangedRows(ast::Statement *statement, const char *verb);

    ast::QueryPtr parseQuery();
    std::shared_ptr<ast::Select> parseQueryTerm();
    std::shared_ptr<ast::Select> parseSelect();
    ast::SelectItem parseSelectItem();
    QList<ast::OrderItem> parseOrderBy();
    QList<ast::Join> parseFromList();
    ast::TableSource parseTableSource();
    QString parseAlias();
    void skipTableHints();

    QStringList parseDottedName(bool *star);
    ast::ObjectName parseObjectName();
    QString parseColumnName();

    ast::ExprPtr parseExpr();
    ast::ExprPtr parseAnd();
    ast::ExprPtr parseNot();
    ast::ExprPtr parsePredicate();
    ast::ExprPtr parseAdditive();
    ast::ExprPtr parseMultiplicative();
    ast::ExprPtr parseUnary();
    ast::ExprPtr parsePrimary();
    ast::ExprPtr parseCase(int position);
    ast::ExprPtr parseFunction(const QString &name, int position);
    ast::ExprPtr parseNameExpr();
    ast::DataType parseType();
    ast::QueryPtr parseParenthesisedQuery();

    QList<TsqlToken> m_tokens;
    int m_pos = 0;
};

} // namespace tsql
