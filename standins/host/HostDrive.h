#pragma once

#include <QDateTime>
#include <QString>

// The host suite's part of a workstation's drive "C:\": the host folder
// "C:\RT4400V6" with its INI file, its Temp and backup folders, and the data
// folder "C:\RT4400V6\DATA" with the embedded databases.
class HostDrive
{
public:
    // Windows paths of the layout.
    static QString hostFolder();    // "C:\RT4400V6"
    static QString dataFolder();    // "C:\RT4400V6\DATA"
    static QString iniFile();       // "C:\RT4400V6\RT4400V6.INI"
    static QString programFolder(); // "C:\RT4400V6\Contents\TolvanePlus\"

    // The local path below driveRoot (the folder that stands for "C:\") of a
    // Windows path on drive C.
    static QString localPath(const QString &driveRoot, const QString &windowsPath);

    // Lays the host's part out below driveRoot: folders, host INI, databases
    // (with the demo content when asked, relative to now). Refuses to replace
    // existing databases; false with error set on a failure.
    static bool layOut(const QString &driveRoot, bool withDemo, const QDateTime &now,
                       QString *error);
};
