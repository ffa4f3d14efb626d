/*
 * Splits T-SQL text into tokens: words, @variables, :parameters, numbers, string literals
 * (optionally N-prefixed), bracketed or double-quoted names, and one- or two-character symbols. A
 * private Scanner walks the text with a single position. Before each token it skips blanks and
 * both comment forms, and it records where the token starts. The list ends with a token that has
 * only its position set, at the end of the text. Text it cannot read throws TsqlError carrying the
 * offset where the problem begins.
 */
#include "core/db/TsqlTokenizer.h"

#include "core/db/TsqlError.h"

namespace tsql {

// Matches without regard to case, so "select" and "SELECT" both pass. Only Word tokens qualify, so
// a bracketed [select] never matches a keyword.
bool TsqlToken::isWord(const char *keyword) const
{
    return kind == Kind::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// Compares exactly, so "<>" and "!=" remain different symbols even though both are recognised.
bool TsqlToken::isSymbol(const char *symbol) const
{
    return kind == Kind::Symbol && text == QLatin1String(symbol);
}

namespace {

bool isWordStart(QChar c)
{
    // '#' may start a word, so a temporary-table name such as #t reads as one word; '@' is handled
    // by scanToken as the start of a variable.
    return c.isLetter() || c == u'_' || c == u'#';
}

bool isWordPart(QChar c)
{
    // Unlike the first character, later ones may also be digits, '@' or '$'.
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'@' || c == u'$';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

class Scanner
{
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    QList<TsqlToken> run()
    {
        QList<TsqlToken> tokens;
        for (;;) {
            skipBlanksAndComments();
            TsqlToken token;
            token.position = m_pos;
            // Reached only after trailing blanks and comments are skipped, so the final token's
            // position equals the text's length.
            if (m_pos >= m_text.size()) {
                tokens.append(token);
                return tokens;
            }
            scanToken(token);
            tokens.append(token);
        }
    }

private:
    QChar at(int offset = 0) const
    {
        const int i = m_pos + offset;
        // Reading past the end gives a null QChar, which equals none of the characters tested, so
        // lookahead such as at(1) needs no bounds check.
        return i < m_text.size() ? m_text.at(i) : QChar();
    }

    [[noreturn]] void fail(const QString &message, int position) const
    {
        throw TsqlError{message, position};
    }

    void skipBlanksAndComments()
    {
        while (m_pos < m_text.size()) {
            const QChar c = at();
            if (c.isSpace()) {
                ++m_pos;
            } else if (c == u'-' && at(1) == u'-') {
                // Stops before the newline; the outer loop then skips it as a blank.
                while (m_pos < m_text.size() && at() != u'\n')
                    ++m_pos;
            } else if (c == u'/' && at(1) == u'*') {
                // T-SQL block comments nest.
                const int start = m_pos;
                int depth = 0;
                do {
                    if (m_pos >= m_text.size())
                        fail(QStringLiteral("unterminated comment"), start);
                    if (at() == u'/' && at(1) == u'*') {
                        ++depth;
                        m_pos += 2;
                    } else if (at() == u'*' && at(1) == u'/') {
                        --depth;
                        m_pos += 2;
                    } else {
                        ++m_pos;
                    }
                } while (depth > 0);
            } else {
                return;
            }
        }
    }

    // Reads up to the closing quote; a doubled closing quote stands for one.
    QString quoted(QChar close, const QString &what)
    {
        const int start = m_pos;
        ++m_pos; // the opening quote
        QString value;
        for (;;) {
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unterminated %1").arg(what), start);
            const QChar c = at();
            if (c == close) {
                // A doubled quote stands for one quote character, so 'it''s' gives it's.
                if (at(1) == close) {
                    value += c;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return value;
            }
            value += c;
            ++m_pos;
        }
    }

    void scanNumber(TsqlToken &token)
    {
        const int start = m_pos;
        // Rejected before the digit loop, which would otherwise read "0" and leave "x..." as a
        // word.
        if (at() == u'0' && (at(1) == u'x' || at(1) == u'X'))
            fail(QStringLiteral("binary literals (0x...) are not supported"), start);
        bool integer = true;
        while (isDigit(at()))
            ++m_pos;
        if (at() == u'.') {
            integer = false;
            ++m_pos;
            while (isDigit(at()))
                ++m_pos;
        }
        // The 'e' counts as an exponent only if a digit, or a sign and then a digit, follows. "1e"
        // therefore gives the number 1 and then the word e, while "1.5e+3" is one non-integer
        // number.
        if ((at() == u'e' || at() == u'E')
            && (isDigit(at(1)) || ((at(1) == u'+' || at(1) == u'-') && isDigit(at(2))))) {
            integer = false;
            m_pos += 2;
            while (isDigit(at()))
                ++m_pos;
        }
        token.kind = TsqlToken::Kind::Number;
        token.text = m_text.mid(start, m_pos - start);
        token.integer = integer;
    }

    void scanToken(TsqlToken &token)
    {
        QChar c = at();
        // N counts as a prefix only before a quote; "Name" stays a word. The N is consumed and the
        // token is scanned as a string.
        if ((c == u'N' || c == u'n') && at(1) == u'\'') {
            ++m_pos;
            token.national = true;
            c = u'\'';
        }
        static const struct
        {
            char16_t open;
            char16_t close;
            TsqlToken::Kind kind;
            const char *what;
        } quotes[] = {{u'\'', u'\'', TsqlToken::Kind::String, "string literal"},
                      {u'[', u']', TsqlToken::Kind::QuotedName, "bracketed name"},
                      {u'"', u'"', TsqlToken::Kind::QuotedName, "quoted name"}};
        for (const auto &quote : quotes) {
            if (c == quote.open) {
                token.kind = quote.kind;
                token.text = quoted(quote.close, QLatin1String(quote.what));
                return;
            }
        }
        // ".5" is a number, but a dot not followed by a digit is the symbol ".", as in db.table.
        if (isDigit(c) || (c == u'.' && isDigit(at(1)))) {
            scanNumber(token);
            return;
        }
        if (isWordStart(c) || c == u'@') {
            const int start = m_pos;
            ++m_pos;
            while (m_pos < m_text.size() && isWordPart(at()))
                ++m_pos;
            token.text = m_text.mid(start, m_pos - start);
            token.kind = c == u'@' ? TsqlToken::Kind::Variable : TsqlToken::Kind::Word;
            return;
        }
        // The token's text keeps the colon, e.g. ":id".
        if (c == u':') {
            const int start = m_pos;
            ++m_pos;
            while (m_pos < m_text.size() && (at().isLetterOrNumber() || at() == u'_'))
                ++m_pos;
            if (m_pos == start + 1)
                fail(QStringLiteral("a ':' not followed by a parameter name"), start);
            token.kind = TsqlToken::Kind::Parameter;
            token.text = m_text.mid(start, m_pos - start);
            return;
        }
        if (c == u'$')
            fail(QStringLiteral("money literals ($...) are not supported"), m_pos);

        // These are tried before the single-character symbols, so "<=" is not split into "<" and
        // "=".
        static const char *const twoCharSymbols[] = {"<>", "!=", "<=", ">=", "!<", "!>"};
        for (const char *symbol : twoCharSymbols) {
            if (c == QLatin1Char(symbol[0]) && at(1) == QLatin1Char(symbol[1])) {
                token.kind = TsqlToken::Kind::Symbol;
                token.text = QString::fromLatin1(symbol);
                m_pos += 2;
                return;
            }
        }
        if (QStringLiteral("(),.;=<>+-*/%&|^~").contains(c)) {
            token.kind = TsqlToken::Kind::Symbol;
            token.text = c;
            ++m_pos;
            return;
        }
        fail(QStringLiteral("unexpected character '%1'").arg(c), m_pos);
    }

    // Held by reference, so the text must outlive the Scanner; tokenize uses a Scanner only within
    // one expression.
    const QString &m_text;
    int m_pos = 0;
};

} // namespace

QList<TsqlToken> TsqlTokenizer::tokenize(const QString &text)
{
    return Scanner(text).run();
}

} // namespace tsql
