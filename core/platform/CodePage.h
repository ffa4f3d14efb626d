#pragma once

#include <QByteArray>
#include <QString>

// The host suite's single-byte Korean Windows text (code page 949).
namespace CodePage {

// Decodes windows-949 bytes; a lead byte without its trail byte is dropped.
QString fromWindows949(const QByteArray &bytes);
// Encodes to windows-949; characters the code page lacks become '?'.
QByteArray toWindows949(const QString &text);

} // namespace CodePage
