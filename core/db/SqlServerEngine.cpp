/*
 * Carries out DbEngine's operations against SQL Server through AdoConnection. Catalog queries and
 * catalog changes run on the pooled main connection. Login checks, attaching and probing a
 * database each open a throw-away connection with the connection string they are given. Every
 * operation reports failure as false, with the driver's or server's text put in error when error
 * is not null.
 */
#include "core/db/SqlServerEngine.h"

#include "core/db/AdoConnection.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/QueryRoutines.h"

namespace {

// Always returns false, so a caller can report and return in one statement; a null error just
// drops the text.
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Opens a connection of its own with the string, optionally runs a
// statement on it, and closes it.
bool openOwnConnection(const QString &connectionString, const QString &sql, QString *error)
{
    // Lives only for this call: the connection goes when the function returns, on success or
    // failure alike.
    AdoConnection connection;
    connection.setConnectionString(connectionString);
    if (!connection.open())
        return setError(error, connection.lastError());
    // With no statement, success means only that the login and the database open worked.
    if (!sql.isEmpty()) {
        const QueryResult result = connection.run(sql);
        if (!result.ok)
            return setError(error, result.error);
    }
    return true;
}

} // namespace

SqlServerEngine::SqlServerEngine(const QString &mainConnectionString, const QString &dataFolder)
    : DbEngine(mainConnectionString, dataFolder)
{
}

QString SqlServerEngine::databaseFileName(const QString &name) const
{
    return name + QStringLiteral(".MDF");
}

bool SqlServerEngine::runMain(const QString &sql, QString *error, bool *hasRows)
{
    QString failure;
    // The pooled connection is shared and is not owned here; the pool's failure text becomes this
    // call's error.
    AdoConnection *main = DbConnectionPool::connectionFor(mainConnectionString(), &failure);
    if (!main)
        return setError(error, failure);
    const QueryResult result = main->run(sql);
    if (!result.ok)
        return setError(error, result.error);
    // hasRows is written only on success, so on failure the caller's value stays as it was.
    if (hasRows)
        *hasRows = !result.rows.isEmpty();
    return true;
}

// Succeeds when the login works and the query runs; the rows are not looked at, so an empty result
// still counts as success.
bool SqlServerEngine::loginProbe(const QString &connectionString, const QString &user, QString *error)
{
    return openOwnConnection(connectionString,
                             QStringLiteral("SELECT * FROM MASTER..SYSLOGINS WHERE NAME = ") + QuotedStr(user),
                             error);
}

bool SqlServerEngine::databaseRegistered(const QString &name)
{
    bool hasRows = false;
    // True only when the query succeeds and finds a row; a failed query reads as not registered,
    // and its error is discarded.
    return runMain(QStringLiteral("SELECT NAME FROM MASTER..SYSDATABASES WHERE NAME = ") + QuotedStr(name) + QLatin1Char(' '),
                   nullptr, &hasRows)
           && hasRows;
}

bool SqlServerEngine::forgetDatabase(const QString &name, QString *error)
{
    return runMain(QStringLiteral("DELETE FROM MASTER..SYSDATABASES WHERE NAME = ") + QuotedStr(name) + QLatin1Char(' '),
                   error);
}

// The database name is unused: attaching is opening a connection whose string names the database.
bool SqlServerEngine::attachDatabase(const QString &, const QString &connectionString, QString *error)
{
    return openOwnConnection(connectionString, {}, error);
}

bool SqlServerEngine::probeDatabase(const QString &, const QString &connectionString, QString *error)
{
    return openOwnConnection(connectionString, {}, error);
}

bool SqlServerEngine::setMultiUser(const QString &name, QString *error)
{
    // A ']' inside the name is doubled, so the name cannot end the bracketed identifier early:
    // "a]b" becomes [a]]b].
    QString bracketed = name;
    bracketed.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return runMain(QStringLiteral(" ALTER DATABASE [") + bracketed + QStringLiteral("] SET MULTI_USER "), error);
}
