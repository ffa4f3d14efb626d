/*
 * Runs the host databases as SQLite files of the data folder. prepareConnection turns a fresh
 * connection into one with every listed file attached under its database name. openFiles runs it
 * on a throwaway in-memory connection only to check the files. The attached set itself lives in
 * DbSite, so attaching or forgetting a database here changes what every later shared connection
 * attaches.
 */
#include "core/db/EmbeddedEngine.h"

#include "core/db/ConnectionString.h"
#include "core/db/DbLog.h"
#include "core/db/DbSite.h"
#include "core/db/EmbeddedExecutor.h"
#include "core/db/TsqlBatch.h"
#include "core/platform/HostPath.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace {

QString quotedIdentifier(const QString &name)
{
    // Double quotes need no escaping here because prepareConnection only quotes names that passed
    // isValidDatabaseName.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

EmbeddedEngine::EmbeddedEngine(const QString &mainConnectionString, const QString &dataFolder)
    : DbEngine(mainConnectionString, dataFolder)
{
}

bool EmbeddedEngine::isValidDatabaseName(const QString &name)
{
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        // ASCII only: a letter outside A-Z and a-z, a blank or a '.' rejects the name, since it is
        // used as an unescaped identifier.
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

bool EmbeddedEngine::prepareConnection(sqlite3 *db, const QString &dataFolder, const QStringList &databases,
                                       QString *error)
{
    if (!db)
        return setError(error, QStringLiteral("the embedded engine did not open"));
    // Set first, so every statement this connection runs, the checks below included, waits up to
    // busyTimeoutMs for a lock.
    sqlite3_busy_timeout(db, DbSite::busyTimeoutMs);
    const QString folder = HostPath::findExisting(dataFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return setError(error, QStringLiteral("the data folder %1 does not exist").arg(dataFolder));
    for (const QString &name : databases) {
        if (!isValidDatabaseName(name))
            return setError(error, QStringLiteral("\"%1\" is not a database name").arg(name));
        const QString fileName = name + QStringLiteral(".sqlite");
        const QString file = HostPath::findExisting(HostPath::join(dataFolder, fileName));
        if (file.isEmpty())
            return setError(error, QStringLiteral("database %1: the file %2 is not in the data folder %3")
                                       .arg(name, fileName, dataFolder));
        // The absolute path is percent-encoded with '/' kept, so blanks, '?' or '#' cannot end the
        // path early; mode=rw opens the file read-write and never creates a missing one.
        const QString uri = QStringLiteral("file:")
                            + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/"))
                            + QStringLiteral("?mode=rw");
        QString failure;
        // The file goes in as a bound parameter; the alias cannot be bound, which is why the name
        // was validated first.
        if (!EmbeddedExecutor::exec(db, QStringLiteral("ATTACH DATABASE :file AS ") + quotedIdentifier(name),
                                    {{QStringLiteral("file"), uri}}, &failure))
            return setError(error, QStringLiteral("database %1 cannot be opened: %2").arg(name, failure));
        // Reading the schema tells a file that is not a database.
        if (!EmbeddedExecutor::exec(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quotedIdentifier(name)),
                                    {}, &failure))
            return setError(error, QStringLiteral("database %1 cannot be read: %2").arg(name, failure));
        // A file keeps its WAL journal once set; a file that cannot take it
        // now (another process holds it in another mode) still works.
        QVariant mode;
        const bool journal = EmbeddedExecutor::exec(
            db, QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(quotedIdentifier(name)), {}, &failure, &mode);
        if (!journal || mode.toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            qCWarning(lcDb).noquote() << "database" << name << "keeps its journal mode:"
                                      << (journal ? mode.toString() : failure);
    }
    if (!tsql::registerFunctions(db))
        return setError(error, QStringLiteral("the run-time functions of the statements cannot be registered"));
    return true;
}

QString EmbeddedEngine::databaseFileName(const QString &name) const
{
    return name + QStringLiteral(".sqlite");
}

bool EmbeddedEngine::openFiles(const QStringList &names, QString *error) const
{
    sqlite3 *db = nullptr;
    // The main database is in memory, so every host database is an attached schema;
    // SQLITE_OPEN_URI lets ATTACH take the file: URIs.
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                                   nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok)
        setError(error, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    else
        ok = prepareConnection(db, dataFolder(), names, error);
    // Closed on success too, since openFiles only proves the files open; close_v2 also accepts a
    // null handle.
    sqlite3_close_v2(db);
    return ok;
}

bool EmbeddedEngine::loginProbe(const QString &, const QString &, QString *error)
{
    // No logins exist, so the string and user are ignored and only RT_BASE must open.
    return openFiles({QStringLiteral("RT_BASE")}, error);
}

bool EmbeddedEngine::databaseRegistered(const QString &name)
{
    return DbSite::attachedDatabases().contains(name, Qt::CaseInsensitive);
}

bool EmbeddedEngine::forgetDatabase(const QString &name, QString *)
{
    QStringList attached = DbSite::attachedDatabases();
    attached.removeIf([&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    DbSite::setAttachedDatabases(attached);
    return true;
}

bool EmbeddedEngine::attachDatabase(const QString &name, const QString &, QString *error)
{
    if (!openFiles({name}, error)) {
        // A database that fails to open leaves the attached set, which closes the shared
        // connections if it was in it.
        forgetDatabase(name, nullptr);
        return false;
    }
    // Appended only once, compared case-insensitively; a real change closes the shared connections
    // so that they attach it.
    if (!databaseRegistered(name))
        DbSite::setAttachedDatabases(DbSite::attachedDatabases() << name);
    return true;
}

bool EmbeddedEngine::probeDatabase(const QString &name, const QString &, QString *error)
{
    return openFiles({name}, error);
}

bool EmbeddedEngine::setMultiUser(const QString &, QString *)
{
    return true;
}
