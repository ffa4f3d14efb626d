#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Lays out a demo drive "C:\" in a folder: the host's part (host INI, data
// folder with the demo databases), the program folder with the programs and
// stand-in modules of the build linked in, the site's keys (Keys.ini, made
// new for each layout: the archive password the demo's scanner packs with,
// the number-encoding key) and the scanned prescriptions.
class DemoDriveLayout
{
public:
    DemoDriveLayout(const QString &driveRoot, const QString &binFolder, QTextStream &out);

    // Exit status: 0 done, 1 refused or failed (a message on err).
    int run(bool force, const QDateTime &now, QTextStream &err);

private:
    bool clearPrevious(QString *error);
    bool linkBuild(QString *error);
    bool registerVoiceAnnouncer(QString *error);
    bool writeKeys(QString *error);
    int countToday(const QDateTime &now, int *scans, QString *error);

    QString m_root;
    QString m_bin;
    QByteArray m_archivePassword;
    QTextStream &m_out;
};
