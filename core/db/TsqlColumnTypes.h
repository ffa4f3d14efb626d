#pragma once

#include <QString>

struct sqlite3;

namespace tsql {

// What a column holds whatever its rows: numbers (a numeric or integer
// column of the host, never a text), texts (a character column), or not
// known (a column the schema does not tell, or one of another type).
enum class ValueType { Unknown, Number, Text };

// The declared types of the tables a statement reads, as far as the
// translation uses them to write T-SQL's operators as the engine's own.
class ColumnTypes
{
public:
    virtual ~ColumnTypes() = default;
    // database is empty for a table named without one.
    virtual ValueType columnType(const QString &database, const QString &table,
                                 const QString &column) const = 0;
};

// The declared types of the tables of one embedded connection (its attached
// databases).
class SqliteColumnTypes : public ColumnTypes
{
public:
    explicit SqliteColumnTypes(sqlite3 *db) : m_db(db) { }
    ValueType columnType(const QString &database, const QString &table, const QString &column) const override;

    // The kind of value a column of that declared type holds: the host's
    // numeric and integer types are numbers, its character types texts; any
    // other (dates, pictures, no type) is not known.
    static ValueType ofDeclaredType(const QString &declaredType);

private:
    sqlite3 *m_db;
};

} // namespace tsql
