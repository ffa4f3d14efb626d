/*
 * Maps the host's Windows layout, whose paths all derive from hostFolder, onto a local folder that
 * stands for drive C, and builds that layout there. layOut makes the Temp and backup folders, then
 * the databases, then the INI file, and stops at the first failure.
 */
#include "standins/host/HostDrive.h"

#include "standins/host/HostDatabases.h"
#include "standins/host/HostIniFile.h"

#include <QDir>

QString HostDrive::hostFolder()
{
    return QStringLiteral("C:\\RT4400V6");
}

QString HostDrive::dataFolder()
{
    return hostFolder() + QStringLiteral("\\DATA");
}

QString HostDrive::iniFile()
{
    return hostFolder() + QLatin1Char('\\') + HostIniFile::fileName();
}

QString HostDrive::programFolder()
{
    return hostFolder() + QStringLiteral("\\Contents\\TolvanePlus\\");
}

QString HostDrive::localPath(const QString &driveRoot, const QString &windowsPath)
{
    QString relative = windowsPath;
    if (relative.startsWith(QLatin1String("C:"), Qt::CaseInsensitive))
        relative.remove(0, 2);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading slashes must go, because QDir::filePath returns an absolute name unchanged and the
    // result would leave driveRoot; for example "C:\RT4400V6\DATA" under "/d" becomes
    // "/d/RT4400V6/DATA".
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return QDir::cleanPath(QDir(driveRoot).filePath(relative));
}

bool HostDrive::layOut(const QString &driveRoot, bool withDemo, const QDateTime &now,
                       QString *error)
{
    QString message;
    for (const QString &folder : {hostFolder() + QStringLiteral("\\Temp"),
                                  hostFolder() + QStringLiteral("\\DATA_BACKUP")}) {
        if (!QDir().mkpath(localPath(driveRoot, folder))) {
            if (error)
                *error = QStringLiteral("cannot create %1").arg(localPath(driveRoot, folder));
            return false;
        }
    }
    // Short-circuit: the INI is written only after the databases succeed, and both report through
    // message.
    if (!HostDatabases::create(localPath(driveRoot, dataFolder()), withDemo, now, &message)
        || !HostIniFile::write(localPath(driveRoot, iniFile()), now.date(), &message)) {
        if (error)
            *error = message;
        return false;
    }
    return true;
}
