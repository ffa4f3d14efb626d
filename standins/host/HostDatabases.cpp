/*
 * Builds the host suite's SQLite database files and attaches them to connections. Each database
 * name maps to a schema resource, and the yearly names share one. create() makes the core files
 * plus the two yearly files for the given date, in that order. It checks the whole set before it
 * writes anything, and it removes every file it has started when any step fails. When demo content
 * is asked for, the core files are attached to an in-memory connection and filled there.
 */
#include "standins/host/HostDatabases.h"

#include "standins/host/HostDemoContent.h"
#include "standins/host/ScopedConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// Used only by create(), which logs each failure message as a warning.
Q_LOGGING_CATEGORY(lcHostDatabases, "tolvane.standins.host")

namespace {

// The yearly databases share one schema file.
const char *const kYearlyPrefix = "YEAR_RT_";

// Yearly names match by prefix alone, so any "YEAR_RT_" name gets the shared YEAR_RT.sql. Any
// other name outside the core list gets an empty path, which schema() turns into an empty schema.
QString schemaResource(const QString &databaseName)
{
    if (databaseName.startsWith(QLatin1String(kYearlyPrefix)))
        return QStringLiteral(":/host/schema/YEAR_RT.sql");
    if (!HostDatabases::coreDatabaseNames().contains(databaseName))
        return {};
    return QStringLiteral(":/host/schema/%1.sql").arg(databaseName);
}

// Core names come first and yearly names last; create() makes the files in this order and
// fileNames() lists them in it.
QStringList databaseNames(const QDate &today)
{
    return HostDatabases::coreDatabaseNames() + HostDatabases::yearlyDatabaseNames(today);
}

// The files SQLite keeps beside a database in WAL mode.
QStringList filesOf(const QString &path)
{
    // The list holds the database file itself followed by its two WAL companions, so callers check
    // or remove all three together.
    return {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

// Companions that were never written simply fail to be removed; the result of each removal is
// ignored.
void removeFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        for (const QString &file : filesOf(path))
            QFile::remove(file);
}

// error must point at a string, because it is written without a check. On failure the file stays
// where it is and create() removes it.
bool createFile(const QString &path, const QString &schema, QString *error)
{
    ScopedConnection connection(path);
    if (!connection.isOpen()) {
        *error = connection.lastError();
        return false;
    }
    // A new file is made in one go and removed when that fails, so it need
    // not wait for the disk at each step.
    if (!connection.exec(QStringLiteral("PRAGMA synchronous=OFF"), error))
        return false;
    // WAL: the main program and a display program write the same files.
    QString mode;
    {
        // The query lives in its own block, so it is gone before the schema script runs on the
        // same connection.
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()) {
            *error = query.lastError().text();
            return false;
        }
        mode = query.value(0).toString();
    }
    // SQLite keeps its old journal mode, and reports it, when it cannot switch to WAL, so the
    // answer is checked instead of trusting the exec.
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("journal mode stays %1").arg(mode);
        return false;
    }
    // One transaction: each statement on its own would wait for the disk.
    return connection.execScript(QStringLiteral("BEGIN;\n") + schema + QStringLiteral("\nCOMMIT;"),
                                 error);
}

} // namespace

QString HostDatabases::fileExtension()
{
    return QStringLiteral(".sqlite");
}

QStringList HostDatabases::coreDatabaseNames()
{
    return {QStringLiteral("RT_BASE"), QStringLiteral("RT_PRES"), QStringLiteral("RT_DRUG"),
            QStringLiteral("RT_EDISEND"), QStringLiteral("RT_EDIRECE")};
}

// For the year 2026 this gives the year minus two and the year minus one, each appended to the
// prefix.
QStringList HostDatabases::yearlyDatabaseNames(const QDate &today)
{
    const int year = today.year();
    return {QLatin1String(kYearlyPrefix) + QString::number(year - 2),
            QLatin1String(kYearlyPrefix) + QString::number(year - 1)};
}

QStringList HostDatabases::fileNames(const QDate &today)
{
    QStringList names;
    for (const QString &name : databaseNames(today))
        names << name + fileExtension();
    return names;
}

// An empty result means either an unknown name or a resource that cannot be opened; create()
// treats both as "no schema".
QString HostDatabases::schema(const QString &databaseName)
{
    const QString resource = schemaResource(databaseName);
    if (resource.isEmpty())
        return {};
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool HostDatabases::attach(QSqlDatabase &db, const QString &dataFolder, const QStringList &names,
                           QString *error)
{
    // The name becomes the schema alias inside the SQL text, where it cannot be bound, so only
    // plain identifiers pass: "RT_BASE" does, while a name containing a blank or a dash is
    // refused.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString &name : names) {
        if (!identifier.match(name).hasMatch()) {
            if (error)
                *error = QStringLiteral("%1 is not a database name").arg(name);
            return false;
        }
        const QString path = QDir(dataFolder).filePath(name + fileExtension());
        if (!QFileInfo::exists(path)) {
            if (error)
                *error = QStringLiteral("%1 is missing").arg(path);
            return false;
        }
        QSqlQuery query(db);
        // Only the path is bound; the alias is formatted into the statement after the identifier
        // check.
        query.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name));
        query.addBindValue(path);
        // Processing stops at the first failure, and the names before it stay attached to db.
        if (!query.exec()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, query.lastError().text());
            return false;
        }
    }
    return true;
}

bool HostDatabases::create(const QString &dataFolder, bool withDemo, QString *error)
{
    return create(dataFolder, withDemo, QDateTime::currentDateTime(), error);
}

bool HostDatabases::create(const QString &dataFolder, bool withDemo, const QDateTime &now,
                           QString *error)
{
    QString message;
    // The lambda sets *error only when a pointer was given, always logs, and returns false so that
    // each failure can be a single return.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        qCWarning(lcHostDatabases).noquote() << text;
        return false;
    };

    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(dataFolder))
        return fail(QStringLiteral("cannot create the data folder %1").arg(dataFolder));
    const QDir dir(dataFolder);
    const QStringList names = databaseNames(now.date());
    // Every target file and its companions are checked before anything is made, so a refusal
    // leaves the folder exactly as it was.
    for (const QString &name : names) {
        for (const QString &file : filesOf(dir.filePath(name + fileExtension()))) {
            if (QFileInfo::exists(file))
                return fail(QStringLiteral("%1 exists already").arg(file));
        }
    }

    QStringList made;
    for (const QString &name : names) {
        const QString path = dir.filePath(name + fileExtension());
        const QString text = schema(name);
        // The path is recorded before createFile runs, so a file left half-made by a failure is
        // removed along with the earlier ones.
        made << path;
        if (text.isEmpty() || !createFile(path, text, &message)) {
            removeFiles(made);
            return fail(QStringLiteral("%1: %2").arg(path, text.isEmpty() ? QStringLiteral("no schema")
                                                                         : message));
        }
    }

    if (withDemo) {
        // Only the core files are attached, so the yearly databases stay empty; the demo writes
        // through schema-qualified names such as RT_BASE.CD_PERSON.
        ScopedConnection connection(QStringLiteral(":memory:"));
        bool ok = connection.isOpen();
        if (!ok)
            message = connection.lastError();
        ok = ok && attach(connection.database(), dataFolder, coreDatabaseNames(), &message);
        // Each attached schema gets the same unsynchronised writes as a freshly made file, for the
        // same reason.
        for (const QString &name : coreDatabaseNames()) {
            if (ok)
                ok = connection.exec(QStringLiteral("PRAGMA %1.synchronous=OFF").arg(name),
                                     &message);
        }
        if (ok)
            ok = HostDemoContent::fill(connection.database(), now, &message);
        if (!ok) {
            // The connection is closed first, so it no longer has the files open when they are
            // removed.
            connection.database().close();
            removeFiles(made);
            return fail(QStringLiteral("demo content: %1").arg(message));
        }
    }
    return true;
}
