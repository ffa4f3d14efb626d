/*
 * Turns a connection string into the engine a statement runs on. That is either the embedded
 * engine with a data folder and its attached databases, or SQL Server reached through an ODBC
 * connection string built from the OLE DB keywords and their synonyms. resolve() fills every field
 * in one pass. It records an error text instead of an engine when the text is empty, does not
 * parse, or names no usable provider. key() and description() only read what resolve() stored.
 */
#include "core/db/ConnectionTarget.h"

#include "core/db/ConnectionString.h"
#include "core/db/DbSite.h"

namespace {

bool isTrue(const QString &value)
{
    // Only "SSPI", "true" and "yes" count, in any case; "1" or "false" read as not integrated.
    const QString v = value.trimmed();
    return v.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0
           || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
           || v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

void addOdbc(QString &out, const QString &key, const QString &value)
{
    out += key + QLatin1Char('=') + ConnectionString::odbcValue(value) + QLatin1Char(';');
}

} // namespace

ConnectionTarget ConnectionTarget::resolve(const QString &connectionString)
{
    ConnectionTarget t;
    if (connectionString.trimmed().isEmpty()) {
        t.m_error = QStringLiteral("no connection string");
        return t;
    }
    const ConnectionString cs(connectionString);
    if (!cs.isValid()) {
        t.m_error = cs.error();
        return t;
    }
    const QString provider = cs.provider();
    // The process-wide embedded setting wins over the provider, so an embedded site needs no
    // provider keyword at all. The folder then comes from the site, not from "Data Folder".
    if (DbSite::isEmbedded() || DbSite::providerIsEmbedded(provider)) {
        t.m_engine = Engine::Embedded;
        t.m_dataFolder = DbSite::isEmbedded() ? DbSite::dataFolder()
                                              : cs.value(QStringLiteral("Data Folder"));
        if (t.m_dataFolder.trimmed().isEmpty())
            t.m_dataFolder = DbSite::defaultDataFolder();
        t.m_databases = DbSite::attachedDatabases();
        return t;
    }
    if (provider.isEmpty()) {
        t.m_error = QStringLiteral("the connection string names no provider");
        return t;
    }
    if (!DbSite::providerIsSqlServer(provider)) {
        t.m_error = QStringLiteral("unknown provider \"%1\"").arg(provider);
        return t;
    }

    t.m_engine = Engine::SqlServer;
    // Each of these lookups takes the last synonym given, so "Server=a;Data Source=b" gives b.
    t.m_server = cs.value({QStringLiteral("Data Source"), QStringLiteral("Server"),
                           QStringLiteral("Address"), QStringLiteral("Addr"),
                           QStringLiteral("Network Address")});
    t.m_catalog = cs.value({QStringLiteral("Initial Catalog"), QStringLiteral("Database")});
    const bool integrated = isTrue(cs.value(QStringLiteral("Integrated Security")))
                            || isTrue(cs.value(QStringLiteral("Trusted_Connection")));
    // With integrated security no user is read, which leaves m_user empty, and description() then
    // reports integrated security.
    if (!integrated)
        t.m_user = cs.value({QStringLiteral("User ID"), QStringLiteral("UID"), QStringLiteral("User")});

    QString odbc;
    addOdbc(odbc, QStringLiteral("DRIVER"), DbSite::odbcDriver());
    addOdbc(odbc, QStringLiteral("SERVER"), t.m_server);
    if (!t.m_catalog.isEmpty())
        addOdbc(odbc, QStringLiteral("DATABASE"), t.m_catalog);
    if (integrated) {
        addOdbc(odbc, QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"));
    } else {
        // UID and PWD are written even when empty, unlike the optional keywords below, which
        // appear only when given.
        addOdbc(odbc, QStringLiteral("UID"), t.m_user);
        addOdbc(odbc, QStringLiteral("PWD"),
                cs.value({QStringLiteral("Password"), QStringLiteral("PWD")}));
    }
    const QString file = cs.value({QStringLiteral("Initial File Name"), QStringLiteral("AttachDBFileName")});
    if (!file.isEmpty())
        addOdbc(odbc, QStringLiteral("AttachDBFileName"), file);
    const QString workstation = cs.value({QStringLiteral("Workstation ID"), QStringLiteral("WSID")});
    if (!workstation.isEmpty())
        addOdbc(odbc, QStringLiteral("WSID"), workstation);
    const QString app = cs.value({QStringLiteral("Application Name"), QStringLiteral("APP")});
    if (!app.isEmpty())
        addOdbc(odbc, QStringLiteral("APP"), app);
    QString options = DbSite::odbcOptions().trimmed();
    if (!options.isEmpty()) {
        // Adding the ';' makes the site options end like every pair that addOdbc writes, and gives
        // them one form inside serverKey.
        if (!options.endsWith(QLatin1Char(';')))
            options += QLatin1Char(';');
        odbc += options;
    }
    t.m_odbc = odbc;
    // Built from the driver, the trimmed and case-folded server, and the options only. Targets
    // that differ in database, login or the case of the server name therefore share it: "HOST" and
    // " host " give the same server part.
    t.m_serverKey = DbSite::odbcDriver() + QLatin1Char('|') + t.m_server.trimmed().toCaseFolded()
                    + QLatin1Char('|') + options;
    return t;
}

QString ConnectionTarget::key() const
{
    switch (m_engine) {
    case Engine::Embedded:
        return QStringLiteral("embedded|") + m_dataFolder + QLatin1Char('|')
               + m_databases.join(QLatin1Char(','));
    case Engine::SqlServer:
        // The whole ODBC string, password included, so each distinct database or login gets its
        // own key.
        return QStringLiteral("odbc|") + m_odbc;
    case Engine::None:
        break;
    }
    return {};
}

QString ConnectionTarget::description() const
{
    switch (m_engine) {
    case Engine::Embedded:
        return QStringLiteral("embedded engine on %1").arg(m_dataFolder);
    case Engine::SqlServer:
        return m_user.isEmpty() ? QStringLiteral("SQL Server %1 (integrated security)").arg(m_server)
                                : QStringLiteral("SQL Server %1 as %2").arg(m_server, m_user);
    case Engine::None:
        break;
    }
    return QStringLiteral("no engine (%1)").arg(m_error);
}
