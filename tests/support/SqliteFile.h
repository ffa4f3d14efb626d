#pragma once

#include <QString>

// Looks at a database file straight through SQLite, beside the code under
// test: the first column of the first row of a statement, empty without a
// row (or when the file cannot be opened).
QString sqliteScalar(const QString &localFile, const QString &sql);
