#pragma once

#include <QString>

// Looks at a database file straight through SQLite, beside the code under
// test: the first column of the first row of a statement, empty without a
// row (or when the file cannot be opened). A statement that writes (a
// checkpoint, say) needs the file opened for writing.
enum class SqliteOpen { ReadOnly, ReadWrite };
QString sqliteScalar(const QString &localFile, const QString &sql, SqliteOpen mode = SqliteOpen::ReadOnly);
