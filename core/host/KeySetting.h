#pragma once

#include <QString>

// The keys of the site, kept out of the program: the password the scanner
// software packs scanned prescriptions with, and the key of the number
// encoding in the web ordering service's addresses.
//
// The file is ProgramDir + "Keys.ini" (Windows text; windows-949 like the
// other INI files):
//
//   [ScanArchive]
//   Password=the scanner software's archive password (15 characters)
//   [NumberEncoding]
//   Key=the number-encoding key (13 letters and digits)
//
// It holds secrets: it is used only when nobody but its owner can read it (a
// regular file of this user with mode 0600 or 0400). A file open to its
// group or to others, a link or another user's file is refused with a
// warning in the log (its path and why, never its content), and every key
// then reads empty, as it does when the file or the key is missing. No value
// of it is ever logged or shown.
namespace KeySetting {

inline const QString kFileName = QStringLiteral("Keys.ini");
inline const QString kArchiveSection = QStringLiteral("ScanArchive");
inline const QString kArchivePasswordKey = QStringLiteral("Password");
inline const QString kEncodingSection = QStringLiteral("NumberEncoding");
inline const QString kEncodingKeyKey = QStringLiteral("Key");

// ProgramDir + "Keys.ini".
QString defaultFileName();

// The archive password of packed scans; empty when it is not set.
QString scanArchivePassword(const QString &fileName = defaultFileName());
// The number-encoding key; empty when it is not set.
QString numberEncodingKey(const QString &fileName = defaultFileName());

} // namespace KeySetting
