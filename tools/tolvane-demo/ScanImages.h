#pragma once

#include <QSqlDatabase>
#include <QString>

// The scanned paper prescriptions of the demo: one JPEG per prescription the
// scanner entered (ELECHK '3'), in the scan-image folder of the host INI as
// the scanner software stores them: folder + INDATE + "\" + PRESERIAL + ".Jpg".
class ScanImages
{
public:
    // Draws and writes the images of the prescriptions in the attached
    // databases; returns how many, or -1 with error set.
    static int write(QSqlDatabase &db, const QString &driveRoot, QString *error);
};
