#pragma once

#include <QList>
#include <QString>

namespace tsql {

struct TsqlToken
{
    enum class Kind {
        End,        // after the last token
        Word,       // a plain identifier or keyword, as written
        QuotedName, // [name] or "name", without its quotes
        String,     // '...' or N'...', the value with doubled quotes undone
        Number,     // a numeric literal, as written
        Parameter,  // ":name", the colon included
        Variable,   // "@name"
        Symbol      // an operator or punctuation: ( ) , . ; = <> != < > <= >= !< !> + - * / % & | ^ ~
    };

    Kind kind = Kind::End;
    QString text;
    int position = 0;       // offset of the token's first character in the batch
    bool national = false;  // N'...'
    bool integer = false;   // a Number without '.' or exponent

    // True for a Word spelling the keyword (compared case-insensitively).
    bool isWord(const char *keyword) const;
    bool isSymbol(const char *symbol) const;
};

// Splits a batch into tokens, dropping blanks and comments ("--" to the end
// of the line and nested "/* */"). Throws TsqlError on text that forms no
// token: an unterminated string, quoted name or comment, a binary or money
// literal, a stray character.
class TsqlTokenizer
{
public:
    static QList<TsqlToken> tokenize(const QString &text);
};

} // namespace tsql
