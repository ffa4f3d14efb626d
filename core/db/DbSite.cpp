/*
 * Keeps the process-wide database setting in one function-local static, and closes every shared
 * connection whenever a setting really changes, so that the next connectionFor opens with the new
 * setting. Provider texts are compared only after providerBase strips blanks, trailing ';', a
 * numeric version suffix and case.
 */
#include "core/db/DbSite.h"

#include "core/db/DbConnectionPool.h"

namespace {

struct SiteState
{
    bool embedded = false;
    QString dataFolder;
    // Starts as the five core databases, so an embedded site attaches them until the login sets
    // another list.
    QStringList attached = DbSite::coreDatabases();
    QString odbcDriver = QStringLiteral("FreeTDS");
    QString odbcOptions;
};

SiteState &state()
{
    static SiteState s;
    return s;
}

// Sets one setting; a change closes the shared connections, so that the
// next use opens them with the new setting.
template<typename T>
void change(T &setting, const T &value)
{
    // An equal value keeps the open connections; only a real change closes them.
    if (setting == value)
        return;
    setting = value;
    DbConnectionPool::closeAll();
}

// The provider name without blanks, its closing ';' and its version suffix.
QString providerBase(const QString &provider)
{
    QString p = provider.trimmed();
    while (p.endsWith(QLatin1Char(';')))
        p.chop(1);
    p = p.trimmed();
    // Only a numeric part after the last dot is cut: "sqlncli11.1;" becomes "SQLNCLI11", while
    // "SQLite.x" stays "SQLITE.X" and names neither engine; a dot at index 0 is kept.
    const qsizetype dot = p.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        bool isNumber = false;
        p.mid(dot + 1).toInt(&isNumber);
        if (isNumber)
            p.truncate(dot);
    }
    return p.toUpper();
}

} // namespace

QString DbSite::embeddedProvider()
{
    return QStringLiteral("SQLite");
}

bool DbSite::providerIsEmbedded(const QString &provider)
{
    return providerBase(provider) == QLatin1String("SQLITE");
}

bool DbSite::providerIsSqlServer(const QString &provider)
{
    static const QStringList known = {
        QStringLiteral("SQLOLEDB"),  QStringLiteral("SQLNCLI"),    QStringLiteral("SQLNCLI10"),
        QStringLiteral("SQLNCLI11"), QStringLiteral("MSOLEDBSQL"), QStringLiteral("MSOLEDBSQL19"),
    };
    return known.contains(providerBase(provider));
}

void DbSite::setEmbedded(const QString &dataFolder)
{
    SiteState &s = state();
    const QString folder = dataFolder.trimmed().isEmpty() ? defaultDataFolder() : dataFolder.trimmed();
    // Setting the same folder again closes nothing; a new folder, or switching from a non-embedded
    // site, closes the pool.
    if (s.embedded && s.dataFolder == folder)
        return;
    s.embedded = true;
    s.dataFolder = folder;
    DbConnectionPool::closeAll();
}

void DbSite::clearEmbedded()
{
    SiteState &s = state();
    if (!s.embedded)
        return;
    s.embedded = false;
    s.dataFolder.clear();
    DbConnectionPool::closeAll();
}

bool DbSite::isEmbedded()
{
    return state().embedded;
}

QString DbSite::dataFolder()
{
    const SiteState &s = state();
    // Outside the embedded site the folder field is cleared, so the default folder is reported.
    return s.embedded ? s.dataFolder : defaultDataFolder();
}

QString DbSite::defaultDataFolder()
{
    return QStringLiteral("C:\\RT4400V6\\DATA");
}

QStringList DbSite::coreDatabases()
{
    return {QStringLiteral("RT_BASE"), QStringLiteral("RT_PRES"), QStringLiteral("RT_DRUG"),
            QStringLiteral("RT_EDISEND"), QStringLiteral("RT_EDIRECE")};
}

QStringList DbSite::attachedDatabases()
{
    return state().attached;
}

void DbSite::setAttachedDatabases(const QStringList &names)
{
    change(state().attached, names);
}

QString DbSite::odbcDriver()
{
    return state().odbcDriver;
}

void DbSite::setOdbcDriver(const QString &driver)
{
    change(state().odbcDriver, driver);
}

QString DbSite::odbcOptions()
{
    return state().odbcOptions;
}

void DbSite::setOdbcOptions(const QString &options)
{
    change(state().odbcOptions, options);
}
