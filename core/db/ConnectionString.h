#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An ADO connection string ("Provider=SQLOLEDB.1;User ID=sa;Password=...;
// Data Source=HOST\RT4405") read by the rules of OLE DB:
// - "keyword=value" pairs separated by ';'; empty pairs are skipped;
// - keywords are compared case-insensitively, blanks around keywords and
//   values are dropped, "==" inside a keyword stands for one '=';
// - a value may be quoted with '"' or '\'' (the quote doubled inside stands
//   for itself) or, as in ODBC, with braces ('}}' inside stands for '}'),
//   which keeps ';' and outer blanks in the value;
// - a keyword given more than once: the last value counts, except for
//   "Provider", where the first one does.
// A text that breaks these rules (a pair without '=', an unclosed quote) is
// not valid; error() then says where, without quoting any value.
class ConnectionString
{
public:
    struct Entry
    {
        QString key;
        QString value;
    };

    ConnectionString() = default;
    explicit ConnectionString(const QString &text);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // The pairs in the order written (repeats kept).
    const QList<Entry> &entries() const { return m_entries; }

    // Whether one of the keywords is given.
    bool contains(const QStringList &keys) const;
    bool contains(const QString &key) const { return contains(QStringList{key}); }
    // The value of the keyword, or of the last given of several synonyms
    // ("User ID", "UID"); "Provider" gives its first occurrence. Empty when
    // none is given.
    QString value(const QStringList &keys) const;
    QString value(const QString &key) const { return value(QStringList{key}); }

    QString provider() const { return value(QStringLiteral("Provider")); }

    // The text with the value of every password keyword ("Password", "PWD",
    // quoted or not) replaced by "*****". Works on any text that may hold a
    // connection string, such as an error message.
    static QString maskSecrets(const QString &text);

    // A value as an ODBC connection string carries it: in braces, with '}'
    // doubled, when it holds ';', a brace or blanks at either end.
    static QString odbcValue(const QString &value);

private:
    QList<Entry> m_entries;
    QString m_error;
};
