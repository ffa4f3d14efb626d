/*
 * Tells whether a column of an embedded connection holds numbers or texts, judged by its declared
 * type. columnType asks SQLite for the column's declared type and maps it through ofDeclaredType.
 * A missing connection, table, column or declared type gives Unknown.
 */
#include "core/db/TsqlColumnTypes.h"

#include <QStringList>

#include <sqlite3.h>

namespace tsql {

// Trace: "numeric(15, 2)" cuts to "numeric", upper-cased "NUMERIC", which is a number;
// "VARCHAR(20)" is a text; "DATETIME" and "" are Unknown. A type without '(' is kept whole.
ValueType SqliteColumnTypes::ofDeclaredType(const QString &declaredType)
{
    // The type's name without its length or precision: "NUMERIC(15,2)",
    // "VARCHAR(20)".
    const QString name = declaredType.section(u'(', 0, 0).trimmed().toUpper();
    static const QStringList numbers{
        QStringLiteral("INT"),      QStringLiteral("INTEGER"),   QStringLiteral("BIGINT"),
        QStringLiteral("SMALLINT"), QStringLiteral("TINYINT"),   QStringLiteral("NUMERIC"),
        QStringLiteral("DECIMAL"),  QStringLiteral("REAL"),      QStringLiteral("FLOAT"),
        QStringLiteral("MONEY"),    QStringLiteral("SMALLMONEY")};
    static const QStringList texts{QStringLiteral("CHAR"), QStringLiteral("VARCHAR"), QStringLiteral("TEXT")};
    if (numbers.contains(name))
        return ValueType::Number;
    if (texts.contains(name))
        return ValueType::Text;
    return ValueType::Unknown;
}

ValueType SqliteColumnTypes::columnType(const QString &database, const QString &table,
                                        const QString &column) const
{
    // With no connection, nothing can be asked, so every column is Unknown.
    if (!m_db)
        return ValueType::Unknown;
    const QByteArray databaseName = database.toUtf8();
    const QByteArray tableName = table.toUtf8();
    const QByteArray columnName = column.toUtf8();
    const char *declared = nullptr;
    // A null database name lets SQLite search the main, temp and attached databases for the table,
    // which is how a table named without a database is found.
    if (sqlite3_table_column_metadata(m_db, database.isEmpty() ? nullptr : databaseName.constData(),
                                      tableName.constData(), columnName.constData(), &declared, nullptr,
                                      nullptr, nullptr, nullptr)
            != SQLITE_OK
        || !declared)
        return ValueType::Unknown;
    return ofDeclaredType(QString::fromUtf8(declared));
}

} // namespace tsql
