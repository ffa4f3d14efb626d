#pragma once

#include <QString>

// SQLite text run on one database file of the embedded engine, beside the
// code under test (to arrange a test's rows or look at what it wrote).
namespace DbFileSql {

// The local file of a database in a data folder (Windows text).
QString fileOf(const QString &windowsFolder, const QString &database);
// Runs the text on the file; false with the reason on failure.
bool exec(const QString &windowsFolder, const QString &database, const QString &sql, QString *error = nullptr);
// The first column of the first row; empty without a row.
QString scalar(const QString &windowsFolder, const QString &database, const QString &sql);

} // namespace DbFileSql
