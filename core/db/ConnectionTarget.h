#pragma once

#include <QString>
#include <QStringList>

// What a connection string opens, worked out from its provider and the
// site's setting (DbSite):
// - the embedded engine when the site runs it (any connection string), or
//   for the provider "SQLite": its data folder is the "Data Folder" keyword
//   (Windows text, "C:\RT4400V6\DATA" by default); the site's folder wins
//   when the site runs the embedded engine;
// - SQL Server through ODBC for the SQL Server providers, with this ODBC
//   connection string built from the ADO keywords:
//     "Data Source" (or Server, Address, Addr, Network Address) -> SERVER,
//     "Initial Catalog" (or Database) -> DATABASE,
//     "User ID" (or UID, User) -> UID, "Password" (or PWD) -> PWD,
//     "Integrated Security=SSPI" (or true/yes; or Trusted_Connection=yes)
//       -> Trusted_Connection=Yes,
//     "Initial File Name" (or AttachDBFileName) -> AttachDBFileName,
//     "Workstation ID" (or WSID) -> WSID, "Application Name" (or APP) -> APP;
//   the OLE DB-only keywords (Persist Security Info, Packet Size, Auto
//   Translate, Use Procedure for Prepare, Use Encryption for Data, Tag with
//   column collation when possible, ...) have no ODBC counterpart and are
//   left out.
class ConnectionTarget
{
public:
    enum class Engine { None, Embedded, SqlServer };

    static ConnectionTarget resolve(const QString &connectionString);

    Engine engine() const { return m_engine; }
    bool isValid() const { return m_engine != Engine::None; }
    // Why nothing can be opened (no provider, an unknown provider, a broken
    // string); never holds a value of the string.
    QString error() const { return m_error; }

    // Embedded: the data folder (Windows text) and the databases to attach.
    QString dataFolder() const { return m_dataFolder; }
    QStringList databases() const { return m_databases; }

    // SQL Server: the ODBC connection string (holds the password: never log it).
    QString odbcConnectionString() const { return m_odbc; }
    // The login's user, empty for integrated security and the embedded engine.
    QString user() const { return m_user; }
    // SQL Server: the server as the string names it ("SERVER\RT4405").
    QString server() const { return m_server; }
    // SQL Server: identifies the server that the target reaches (the ODBC
    // driver, the server, the site's ODBC options), whatever the login and
    // database: targets with the same one are answered by the same server.
    QString serverKey() const { return m_serverKey; }

    // Identifies the target: connection strings with the same key share one
    // connection. Holds the password: never log it.
    QString key() const;
    // A text for logs and errors, without any secret.
    QString description() const;

private:
    Engine m_engine = Engine::None;
    QString m_error;
    QString m_dataFolder;
    QStringList m_databases;
    QString m_odbc;
    QString m_user;
    QString m_server;
    QString m_serverKey;
    QString m_catalog;
};
