#pragma once

#include <QString>

// Windows paths as the host suite writes them ("C:\RT4400V6\...",
// "\\server\share\...") mapped to local folders. Code keeps the Windows text
// of a path and maps it only where it touches the file system.
//
// - "X:\" is the folder named by TOLVANE_DRIVE_X; drive C defaults to
//   ~/.local/share/tolvane/drive_c, another drive to "drive_x" beside drive C.
// - "\\server\share\rest" is <drive C>/../unc/server/share/rest.
// - A path already local (starting with '/') and a relative path keep their
//   text, with backslashes turned into slashes.
namespace HostPath {

// Local folder of the root of a drive letter ('C' unless given).
QString driveRoot(QChar letter = QLatin1Char('C'));
// Local folder under which "\\server\..." paths lie.
QString uncRoot();

// Local path for a Windows path (see above). The case of every name is kept.
QString toLocal(const QString &windowsPath);

// Joins two pieces of a Windows path with exactly one backslash between them.
QString join(const QString &left, const QString &right);

// The local path of an existing file or folder whose names match those of
// the Windows path case-insensitively (the exact name wins); empty when none.
QString findExisting(const QString &windowsPath);

// Whether findExisting finds the path.
bool exists(const QString &windowsPath);

} // namespace HostPath
