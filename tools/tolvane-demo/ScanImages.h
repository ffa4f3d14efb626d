#pragma once

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The scanned paper prescriptions of the demo, for the prescriptions the
// scanner entered (ELECHK '3'), in the scan-image folder of the host INI as
// the scanner software stores them: folder + INDATE + "\" + PRESERIAL, either
// a plain JPEG ".Jpg" or the JPEG packed in an archive ".Jp_" with the
// scanner's password. Of today's scans the first is plain, the second packed
// and the third was never stored (the viewer finds none); the earlier days'
// are plain and packed by turns.
class ScanImages
{
public:
    // Draws and writes the images of the prescriptions in the attached
    // databases; returns how many files were written, or -1 with error set.
    static int write(QSqlDatabase &db, const QString &driveRoot, const QDate &today,
                     const QByteArray &password, QString *error);
};
