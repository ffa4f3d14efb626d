#pragma once

#include <QDate>
#include <QString>

// The host suite's INI file "RT4400V6.INI" of a demo workstation: the user
// section the login reads, [DATAPATH] naming the embedded engine with the
// server left empty (this PC), the per-user settings with the scan-image
// folder, the printers and both label-printer profiles. Windows text:
// windows-949, CRLF line ends.
class HostIniFile
{
public:
    static QString fileName();
    // The provider [DATAPATH] DBCONTYPE names: the embedded engine. Like the
    // host's own values ("SQLNCLI.1;") it carries the ';' that ends it in a
    // connection string.
    static QString embeddedProvider();

    // The scan-image folder the INI names (with the scanner input on, so
    // with a closing backslash once loaded): a scanned prescription lies in
    // this folder + INDATE + "\" + PRESERIAL + ".Jpg".
    static QString scanImageFolder();

    // The file's text (today is the user section's date).
    static QString text(const QDate &today);
    // Writes the text to path (folders made as needed); false with error set
    // when the text does not fit the code page or the file cannot be written.
    static bool write(const QString &path, const QDate &today, QString *error);
};
