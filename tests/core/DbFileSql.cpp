/*
 * Reaches a test database file directly through SQLite, outside the code under test. fileOf maps a
 * Windows-style data folder to a local path with HostPath and names the file after the database
 * plus ".sqlite". exec runs text on that file, and scalar reads a single value from it.
 */
#include "DbFileSql.h"

#include "support/SqliteFile.h"
#include "core/platform/HostPath.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace DbFileSql {

QString fileOf(const QString &windowsFolder, const QString &database)
{
    return QDir(HostPath::toLocal(windowsFolder)).filePath(database + QStringLiteral(".sqlite"));
}

bool exec(const QString &windowsFolder, const QString &database, const QString &sql, QString *error)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(fileOf(windowsFolder, database));
    // The file is opened read-write without the create flag, so a missing database fails here and
    // no new file is made. The handle is closed even on failure, because SQLite can return one
    // that still needs closing.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        if (error)
            *error = QStringLiteral("cannot open ") + QString::fromUtf8(path);
        return false;
    }
    // Waits up to five seconds on a locked file instead of failing at once, which matters while
    // the code under test holds the database.
    sqlite3_busy_timeout(db, 5000);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

QString scalar(const QString &windowsFolder, const QString &database, const QString &sql)
{
    return sqliteScalar(fileOf(windowsFolder, database), sql);
}

} // namespace DbFileSql
