/*
 * Parses a keyword=value connection string into ordered entries, answers lookups on them, masks
 * password values inside any text, and quotes values for ODBC strings. The constructor walks the
 * text pair by pair, reading keywords itself and values through readValue. maskSecrets scans on
 * its own and finds where values end with valueEnd, so it also works on texts that do not parse.
 * Parsing stops at the first broken pair and leaves the error text set.
 */
#include "core/db/ConnectionString.h"

namespace {

const QLatin1StringView kMask("*****");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
           || c == QLatin1Char('\n');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

void skipBlanks(const QString &text, qsizetype &pos)
{
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
}

// Reads a value that starts at pos (after the blanks that follow '='):
// quoted, braced or plain. Leaves pos on the ';' that ends it (or the end).
// Returns false when a quote or brace is not closed, or text follows it.
bool readValue(const QString &text, qsizetype &pos, QString *value)
{
    value->clear();
    if (pos >= text.size())
        return true;
    const QChar first = text.at(pos);
    // Example: 'a''b' reads as a'b and {x}}y} as x}y. After the closing quote only blanks may come
    // before ';', so 'abc' x fails.
    if (first == QLatin1Char('"') || first == QLatin1Char('\'') || first == QLatin1Char('{')) {
        const QChar close = first == QLatin1Char('{') ? QLatin1Char('}') : first;
        ++pos;
        for (;;) {
            if (pos >= text.size())
                return false;
            const QChar c = text.at(pos);
            if (c == close) {
                if (pos + 1 < text.size() && text.at(pos + 1) == close) {
                    value->append(close);
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            value->append(c);
            ++pos;
        }
        skipBlanks(text, pos);
        return pos >= text.size() || text.at(pos) == QLatin1Char(';');
    }
    const qsizetype start = pos;
    while (pos < text.size() && text.at(pos) != QLatin1Char(';'))
        ++pos;
    *value = text.mid(start, pos - start).trimmed();
    return true;
}

// Where a value that starts at pos ends, for masking: after its closing quote
// or brace (the end of the text when it is not closed), or at the ';' after it.
qsizetype valueEnd(const QString &text, qsizetype pos)
{
    if (pos >= text.size())
        return pos;
    const QChar first = text.at(pos);
    if (first == QLatin1Char('"') || first == QLatin1Char('\'') || first == QLatin1Char('{')) {
        const QChar close = first == QLatin1Char('{') ? QLatin1Char('}') : first;
        // An unclosed quote masks everything to the end of the text. A doubled closing character
        // is stepped over as part of the value.
        for (++pos; pos < text.size(); ++pos) {
            if (text.at(pos) != close)
                continue;
            if (pos + 1 < text.size() && text.at(pos + 1) == close) {
                ++pos;
                continue;
            }
            return pos + 1;
        }
        return text.size();
    }
    while (pos < text.size() && text.at(pos) != QLatin1Char(';'))
        ++pos;
    return pos;
}

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ConnectionString::ConnectionString(const QString &text)
{
    qsizetype pos = 0;
    int pair = 0;
    while (pos < text.size()) {
        skipBlanks(text, pos);
        if (pos >= text.size())
            break;
        // Empty pairs such as ";;" are skipped and not counted, so the pair number in the errors
        // counts only non-empty pairs.
        if (text.at(pos) == QLatin1Char(';')) {
            ++pos;
            continue;
        }
        ++pair;
        QString key;
        bool haveEquals = false;
        while (pos < text.size()) {
            const QChar c = text.at(pos);
            if (c == QLatin1Char('=')) {
                // A doubled '=' belongs to the keyword: "a==b=c" gives keyword "a=b" and value
                // "c".
                if (pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('=')) {
                    key.append(c);
                    pos += 2;
                    continue;
                }
                haveEquals = true;
                ++pos;
                break;
            }
            // A ';' before any '=' ends the pair without one, which sets the error below.
            if (c == QLatin1Char(';'))
                break;
            key.append(c);
            ++pos;
        }
        // The error texts name the pair by its number only: a broken pair may
        // be the piece of a password after a stray ';'.
        if (!haveEquals) {
            m_error = QStringLiteral("pair %1 of the connection string has no '='").arg(pair);
            return;
        }
        key = key.trimmed();
        if (key.isEmpty()) {
            m_error = QStringLiteral("pair %1 of the connection string has no keyword").arg(pair);
            return;
        }
        skipBlanks(text, pos);
        QString value;
        if (!readValue(text, pos, &value)) {
            m_error = QStringLiteral("the value of \"%1\" in the connection string is not closed "
                                     "properly")
                          .arg(key);
            return;
        }
        // Entries read before an error stay in the list, but isValid() is false from then on.
        m_entries.append({key, value});
    }
}

bool ConnectionString::contains(const QStringList &keys) const
{
    for (const Entry &e : m_entries)
        for (const QString &k : keys)
            if (sameKey(e.key, k))
                return true;
    return false;
}

QString ConnectionString::value(const QStringList &keys) const
{
    // Only a lookup of "Provider" alone returns the first match. Any other lookup keeps
    // overwriting found, so with keys {User ID, UID} the text "UID=a;User ID=b" gives b.
    const bool firstWins = keys.size() == 1 && sameKey(keys.first(), QStringLiteral("Provider"));
    QString found;
    for (const Entry &e : m_entries) {
        for (const QString &k : keys) {
            if (!sameKey(e.key, k))
                continue;
            if (firstWins)
                return e.value;
            found = e.value;
        }
    }
    return found;
}

QString ConnectionString::maskSecrets(const QString &text)
{
    static const QLatin1StringView keywords[] = {QLatin1StringView("password"),
                                                 QLatin1StringView("pwd")};
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        bool masked = false;
        // A keyword counts only at the start of a word: "MyPassword=x" stays as it is, since 'y'
        // comes before it.
        if (pos == 0 || !isWordChar(text.at(pos - 1))) {
            for (const QLatin1StringView &word : keywords) {
                if (text.size() - pos < word.size()
                    || QStringView(text).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
                    continue;
                qsizetype p = pos + word.size();
                skipBlanks(text, p);
                // Requires '=' after optional blanks and rejects "==", which the parser treats as
                // part of a keyword.
                if (p >= text.size() || text.at(p) != QLatin1Char('=')
                    || (p + 1 < text.size() && text.at(p + 1) == QLatin1Char('=')))
                    continue;
                ++p;
                skipBlanks(text, p);
                p = valueEnd(text, p);
                // The keyword keeps its written case, and the blanks around '=' are dropped. For a
                // plain value everything up to ';' or the end is replaced, so "pwd = abc for x"
                // becomes "pwd=*****".
                out.append(text.mid(pos, word.size()));
                out.append(QLatin1Char('='));
                out.append(kMask);
                pos = p;
                masked = true;
                break;
            }
        }
        if (!masked) {
            out.append(text.at(pos));
            ++pos;
        }
    }
    return out;
}

QString ConnectionString::odbcValue(const QString &value)
{
    // Example: "a;b" gives "{a;b}", "x}y" gives "{x}}y}" and " lead" gives "{ lead}"; an empty
    // value stays empty.
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('}'))
                             || value.contains(QLatin1Char('{'))
                             || (!value.isEmpty()
                                 && (isBlank(value.front()) || isBlank(value.back())));
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}
