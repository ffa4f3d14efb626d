#pragma once

#include <QString>

// Files that hold secrets (the database logins) are used only when nobody
// but their owner can read them.
namespace PrivateFile {

// Whether the local file is a regular file (not a link), owned by the user
// of this process and without any permission for its group or for others
// (mode 0600 or 0400). When it is not, `why` says so (without its content).
bool isPrivate(const QString &localPath, QString *why = nullptr);

} // namespace PrivateFile
