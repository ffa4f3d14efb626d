/*
 * Reads one value from a database file through the SQLite C interface, apart from the connections
 * of the code under test.
 */
#include "support/SqliteFile.h"

#include <QFile>

#include <sqlite3.h>

QString sqliteScalar(const QString &localFile, const QString &sql, SqliteOpen mode)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(localFile);
    QString value;
    // The file is opened without SQLITE_OPEN_CREATE, so a missing file is not created and gives an
    // empty value.
    if (sqlite3_open_v2(path.constData(), &db, mode == SqliteOpen::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // Close runs even after a failed open, because sqlite3_open_v2 may still hand back a handle;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return value;
}
