#pragma once

#include <QString>

class QLoggingCategory;

// Files that hold secrets (the database logins, the keys) are used only when
// nobody but their owner can read them, and what is unpacked from a
// protected archive goes only into a folder nobody else can enter.
namespace PrivateFile {

// Whether the local file is a regular file (not a link), owned by the user
// of this process and without any permission for its group or for others
// (mode 0600 or 0400). When it is not, `why` says so (without its content).
bool isPrivate(const QString &localPath, QString *why = nullptr);

// The local path of the file of secrets at the Windows path, found as
// HostPath::findExisting finds it, when it may be used; empty when there is
// none (an information in the log) or when it is not private (a warning with
// its path and why, never its content). `what` names the file in the log
// ("login list").
QString findPrivate(const QString &windowsPath, const QLoggingCategory &category, const char *what);

// Whether the local folder is a folder (not a link) owned by the user of
// this process and closed to its group and to others (mode 0700, as
// QTemporaryDir makes it). When it is not, `why` says so.
bool isPrivateFolder(const QString &localPath, QString *why = nullptr);

} // namespace PrivateFile
