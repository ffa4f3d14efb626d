#pragma once

#include <QString>
#include <QStringList>

// How this site reaches the host databases; one setting per process.
//
// A site runs on one engine. When the host INI's [DATAPATH] "DBCONTYPE"
// names the embedded engine, the login calls setEmbedded with the site's data
// folder: from then on every connection string of the process (whatever its
// provider, the display programs' fixed SQL Server string included) opens the
// embedded engine on that folder.
//
// The embedded engine attaches the same databases on every new connection:
// the five core ones unless the login decides otherwise.
//
// SQL Server is reached through ODBC with the driver named here (FreeTDS by
// default, as Debian's tdsodbc registers it); odbcOptions are further
// "key=value;" pairs appended to every ODBC connection string (empty by
// default; "ClientCharset=UTF-8;TDS_Version=7.4" for instance).
class DbSite
{
public:
    // The provider name of the embedded engine ("Provider=SQLite;...").
    static QString embeddedProvider();
    // Whether a provider text (a connection string's "Provider" value, or the
    // host INI's "DBCONTYPE" value, which carries its own ';') names the
    // embedded engine: "SQLite", "SQLite;", "sqlite.1", ...
    static bool providerIsEmbedded(const QString &provider);
    // Whether it names one of the SQL Server providers: SQLOLEDB, SQLNCLI,
    // SQLNCLI10, SQLNCLI11, MSOLEDBSQL, MSOLEDBSQL19, each also with a version
    // suffix (".1") and in any case.
    static bool providerIsSqlServer(const QString &provider);

    static void setEmbedded(const QString &dataFolder);
    static void clearEmbedded();
    static bool isEmbedded();
    // The site's data folder (Windows text); the default one when none is set.
    static QString dataFolder();
    // "C:\RT4400V6\DATA", where the host suite keeps its databases.
    static QString defaultDataFolder();

    // RT_BASE, RT_PRES, RT_DRUG, RT_EDISEND, RT_EDIRECE.
    static QStringList coreDatabases();
    static QStringList attachedDatabases();
    // Changing the set closes the shared connections, so that the next use
    // attaches the new set.
    static void setAttachedDatabases(const QStringList &names);

    static QString odbcDriver();
    static void setOdbcDriver(const QString &driver);
    static QString odbcOptions();
    static void setOdbcOptions(const QString &options);

    // How long a statement of the embedded engine waits in all for another
    // process's write lock before it fails. The writers beside a counter PC
    // (the displays' claims, the payment module's approval rows) hold their
    // lock for milliseconds; a writer that holds it longer makes a write of
    // the program fail after this time rather than keep the bar frozen.
    static constexpr int busyTimeoutMs = 5000;
    // How long a SQL Server login may take.
    static constexpr int loginTimeoutSeconds = 15;
};
