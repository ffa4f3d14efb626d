/*
 * Chooses the engine class for a login and keeps what every engine shares, the main connection
 * string and the data folder; the two file helpers look that Windows-text folder up through
 * HostPath and name each file with the engine's own databaseFileName.
 */
#include "core/db/DbEngine.h"

#include "core/db/ConnectionString.h"
#include "core/db/DbSite.h"
#include "core/db/EmbeddedEngine.h"
#include "core/db/SqlServerEngine.h"
#include "core/platform/HostPath.h"

#include <QDir>

DbEngine::DbEngine(const QString &mainConnectionString, const QString &dataFolder)
    : m_main(mainConnectionString)
    , m_dataFolder(dataFolder.trimmed().isEmpty() ? DbSite::dataFolder() : dataFolder)
{
}

std::unique_ptr<DbEngine> DbEngine::create(const QString &mainConnectionString, const QString &dataFolder)
{
    const ConnectionString cs(mainConnectionString);
    if (DbSite::isEmbedded() || DbSite::providerIsEmbedded(cs.provider()))
        return std::make_unique<EmbeddedEngine>(mainConnectionString, dataFolder);
    return std::make_unique<SqlServerEngine>(mainConnectionString, dataFolder);
}

bool DbEngine::databaseFileExists(const QString &name) const
{
    return HostPath::exists(HostPath::join(m_dataFolder, databaseFileName(name)));
}

QStringList DbEngine::yearlyDatabases() const
{
    const QString folder = HostPath::findExisting(m_dataFolder);
    if (folder.isEmpty())
        return {};
    // The suffix comes from the engine's own pattern: "YEAR_RT_*.sqlite" gives ".sqlite", so the
    // file "YEAR_RT_A.sqlite" is listed as "YEAR_RT_A".
    const QString pattern = databaseFileName(QStringLiteral("YEAR_RT_*"));
    const QString suffix = pattern.mid(pattern.lastIndexOf(QLatin1Char('.')));
    QStringList names;
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files)
        names.append(file.left(file.size() - suffix.size()));
    return names;
}
