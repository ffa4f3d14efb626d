#pragma once

#include "core/db/ConnectionTarget.h"

#include <QString>
#include <QStringList>

#include <memory>

// The operations that only a database server has, as the login needs them,
// each with a SQL Server form (the server's catalogue statements) and an
// embedded form (files of the data folder, ATTACH). The login creates the
// engine of its site with its main connection string and data folder.
class DbEngine
{
public:
    virtual ~DbEngine() = default;

    // The embedded engine when the site runs it (DbSite::isEmbedded) or the
    // string's provider is "SQLite"; SQL Server otherwise. dataFolder is
    // Windows text ("C:\RT4400V6\DATA", "\\SERVER\RT4400V6\DATA"); empty
    // gives DbSite::dataFolder().
    static std::unique_ptr<DbEngine> create(const QString &mainConnectionString,
                                            const QString &dataFolder = {});

    virtual ConnectionTarget::Engine kind() const = 0;
    QString mainConnectionString() const { return m_main; }
    QString dataFolder() const { return m_dataFolder; }

    // The file that holds a database: "RT_BASE.MDF" on SQL Server,
    // "RT_BASE.sqlite" on the embedded engine.
    virtual QString databaseFileName(const QString &name) const = 0;
    // Whether that file is in the data folder (names compared case-insensitively).
    bool databaseFileExists(const QString &name) const;
    // The names (without extension) of the yearly databases "YEAR_RT_*" whose
    // files are in the data folder, in name order.
    QStringList yearlyDatabases() const;

    // Whether a login with this connection string opens. SQL Server: the
    // string opens and runs "SELECT * FROM MASTER..SYSLOGINS WHERE NAME = "
    // + the quoted user. Embedded (no logins): the data folder and its
    // RT_BASE file exist and open.
    virtual bool loginProbe(const QString &connectionString, const QString &user, QString *error) = 0;

    // Whether the engine knows the database. SQL Server: a row of
    // MASTER..SYSDATABASES; embedded: one of the attached set.
    virtual bool databaseRegistered(const QString &name) = 0;
    // Makes the engine forget it. SQL Server: "DELETE FROM
    // MASTER..SYSDATABASES WHERE NAME = " + the quoted name; embedded: it
    // leaves the attached set.
    virtual bool forgetDatabase(const QString &name, QString *error) = 0;

    // Opens the database so that statements reach it. SQL Server: opens and
    // closes a connection with the given string (which names the database
    // file: the server attaches it). Embedded: the file "<name>.sqlite" of
    // the data folder opens (ATTACH with mode=rw, a missing file is an
    // error) and the name joins the attached set of every new connection; on
    // failure it leaves the set.
    virtual bool attachDatabase(const QString &name, const QString &connectionString, QString *error) = 0;
    // As attachDatabase, without changing the attached set on the embedded
    // engine (the yearly databases are only checked: SQLite attaches at most
    // 10 databases to a connection).
    virtual bool probeDatabase(const QString &name, const QString &connectionString, QString *error) = 0;

    // SQL Server: " ALTER DATABASE [name] SET MULTI_USER " on the main
    // connection. Embedded: nothing to do.
    virtual bool setMultiUser(const QString &name, QString *error) = 0;

protected:
    DbEngine(const QString &mainConnectionString, const QString &dataFolder);

private:
    QString m_main;
    QString m_dataFolder;
};
