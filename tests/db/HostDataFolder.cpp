/*
 * Builds a folder of SQLite files for the database tests. The folder is named by a Windows-style
 * path, and HostPath maps that path to a local directory. create makes the directory and then, for
 * each schema entry in order, creates "<name>.sqlite" in WAL mode with that entry's tables. exec,
 * tryExec and scalar each run text on one file chosen by name. connectionString gives the code
 * under test the same Windows path, so both sides reach the same files.
 */
#include "HostDataFolder.h"

#include "support/SqliteFile.h"
#include "core/db/DbSite.h"
#include "core/platform/HostPath.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

// Each row pairs a database name with the statements create runs on it. An empty statement text
// still creates the file and sets WAL mode, so the last two files exist but hold no tables.
const char *const kSchema[][2] = {
    {"RT_BASE",
     "CREATE TABLE APT_PHARM (NAME VARCHAR, ISCODE VARCHAR, TEL VARCHAR);"
     "CREATE TABLE PHARM_OPTION (OP_NAME VARCHAR, OP_RESULT VARCHAR);"
     "CREATE TABLE CD_BASE (CD_DT_APPL CHAR(8) PRIMARY KEY, CD_SE_BASE INTEGER, CD_SE_SERIAL INTEGER,"
     " OPENTIME CHAR(4));"
     "CREATE TABLE CD_PERSON (CUSCODE VARCHAR, CUSACT CHAR(1), PANAME VARCHAR, PANUM CHAR(13),"
     " CUSETC VARCHAR);"},
    {"RT_PRES",
     "CREATE TABLE CD_MONITOR (INDATE CHAR(8), PRESERIAL VARCHAR, PANAME VARCHAR, CFLAG CHAR(1),"
     " STATE_TIME CHAR(8), FORMNAME VARCHAR);"
     "CREATE INDEX IX_CD_MONITOR_PRESERIAL ON CD_MONITOR (PRESERIAL);"},
    {"RT_DRUG",
     "CREATE TABLE CD_LABEL (LB_DRUGCODE VARCHAR PRIMARY KEY, LB_DRUG VARCHAR, LB_SAVE VARCHAR);"},
    {"RT_EDISEND", ""},
    {"RT_EDIRECE", ""},
};

// Writes text to *error only when a pointer was given. It always returns false, so callers can
// write "return fail(...)" or "ok || fail(...)".
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

HostDataFolder::HostDataFolder(const QString &windowsFolder)
    : m_windows(windowsFolder)
{
}

QString HostDataFolder::localPath() const
{
    // The local directory is worked out again from the stored Windows path on every call; it is
    // not kept as a field.
    return HostPath::toLocal(m_windows);
}

QString HostDataFolder::filePath(const QString &database) const
{
    // For example, filePath("RT_PRES") is "<local folder>/RT_PRES.sqlite". QDir supplies the
    // separator.
    return QDir(localPath()).filePath(database + QStringLiteral(".sqlite"));
}

QString HostDataFolder::connectionString() const
{
    // The Windows form goes into the string, not the local one, so the code under test has to do
    // its own path mapping.
    return QStringLiteral("Provider=SQLite;Data Folder=") + m_windows;
}

bool HostDataFolder::create(QString *error)
{
    // mkpath also succeeds when the directory already exists. A second create on filled files
    // still returns false, because the CREATE TABLE statements then fail with SQLite's "already
    // exists" message.
    if (!QDir().mkpath(localPath()))
        return fail(error, QStringLiteral("cannot make ") + localPath());
    for (const auto &entry : kSchema) {
        const QString database = QString::fromLatin1(entry[0]);
        if (!exec(database, QStringLiteral("PRAGMA journal_mode = WAL;") + QString::fromLatin1(entry[1]), error))
            return false;
    }
    return true;
}

bool HostDataFolder::exec(const QString &database, const QString &sql, QString *error) const
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(filePath(database));
    // sqlite3_open_v2 can return a handle even when it fails, so the handle is closed before
    // returning.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return fail(error, QStringLiteral("cannot open ") + filePath(database));
    }
    // With a busy timeout, exec waits for a lock held by another connection instead of failing at
    // once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, DbSite::busyTimeoutMs);
    char *message = nullptr;
    // sqlite3_exec runs each statement of the text in turn and stops at the first error. SQLite
    // allocates the message, and it must be released with sqlite3_free.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The message is copied into a QString before it is freed two lines below.
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    // On success, *error is left untouched.
    return rc == SQLITE_OK || fail(error, text);
}

QString HostDataFolder::scalar(const QString &database, const QString &sql) const
{
    return sqliteScalar(filePath(database), sql, SqliteOpen::ReadWrite);
}

int HostDataFolder::tryExec(const QString &database, const QString &sql) const
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(filePath(database));
    // There is no SQLITE_OPEN_CREATE here, so a missing file is reported as a failure instead of
    // being created. With no busy timeout set, a locked file returns SQLITE_BUSY at once.
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // rc is the open result when opening failed; otherwise it is the result of running the
    // statements.
    return rc;
}
