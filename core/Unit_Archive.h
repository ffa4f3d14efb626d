#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The extraction of password-protected ZIP archives (".Jp_" scans of the
// scanner software, ".zip"), with classic PKWARE or AES encryption.
//
// What an archive says is not trusted: only regular files are taken, each by
// its base name (never a folder of the archive), and an entry whose name
// holds "..", begins at a root, names a drive or carries control characters
// is refused, as is a link or any other special file. An entry larger than
// the size limit, the entries past the total limit and archives of more
// entries than the count limit are refused too. Nothing is written but into
// a folder only this user may enter, and nothing there is replaced unless
// asked; the password is never logged.

// The limits a scan archive stays far below.
struct ArchiveLimits
{
    int maxEntries = 64;                 // entries of the archive
    int64_t maxEntryBytes = 64ll << 20;  // one unpacked file
    int64_t maxTotalBytes = 256ll << 20; // all unpacked files together
};

// Extracts every regular file of the archive into DestDir (a local path or
// a Windows path of a folder that only this user may enter, mode 0700: a
// QTemporaryDir) by its base name. An existing file is replaced when
// Overwrite is set and kept otherwise. The password is the 8-bit text the
// archive was packed with (windows-949 bytes).
// Returns the number of files written:
//  - 0 without a message when the archive's extension (from its last '.',
//    case ignored) is neither ".ZIP" nor ".JP_", when the archive cannot be
//    opened as one (missing, damaged, not a ZIP) or when DestDir is not a
//    private folder;
//  - otherwise, when no file was written (a wrong or missing password,
//    every entry refused), 0 after the message "압축해제를 실패했습니다.
//    자료를 확인하세요." (ShowUserMsg, icon 3).
int ExtractArchive(const QString &ArchivePath, const QString &DestDir, bool Overwrite,
                   const QByteArray &Password, const ArchiveLimits &Limits = {});

// Reads the one regular file of the archive whose base name is EntryName
// (case ignored; the first such entry) into Data, writing nothing anywhere,
// under the same rules and limits. Returns 1 when it was read, else 0 with
// the same message rules as ExtractArchive (no message for an extension
// other than ".ZIP" or ".JP_" or an archive that does not open).
int ExtractArchiveEntry(const QString &ArchivePath, const QString &EntryName, const QByteArray &Password,
                        QByteArray &Data, const ArchiveLimits &Limits = {});

// The base name an entry of an archive is taken by: empty when the name is
// refused (see above) or names a folder.
QString ArchiveEntryBaseName(const QString &EntryName);
