#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// ZIP archives as the scanner software packs a scanned prescription (the
// ".Jp_" file: the JPEG under its own name, with the classic PKWARE
// encryption), and, for tests, archives of any content: names that leave
// the folder, links, folders.
namespace ScanArchive {

struct Entry
{
    enum class Kind { File, Link, Folder };
    QByteArray name; // as stored (UTF-8, or any bytes)
    QByteArray data; // a link's target
    Kind kind = Kind::File;
};

// Writes the archive at the local path (replacing a file there), every
// entry deflated and, with a password, encrypted with the classic method.
bool write(const QString &path, const QList<Entry> &entries, const QByteArray &password, QString *error);

// The scanner software's archive of one scan: "<serial>.Jpg" inside.
bool packScan(const QString &path, const QString &serial, const QByteArray &jpeg, const QByteArray &password,
              QString *error);

} // namespace ScanArchive
