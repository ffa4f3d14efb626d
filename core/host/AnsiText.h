#pragma once

#include <QString>

// The host suite's fixed-capacity texts are single-byte Windows texts
// (windows-949): a Hangul syllable takes two bytes of the capacity, an ASCII
// character one.
namespace AnsiText {

// The text as single-byte text: characters the code page lacks become '?'.
QString toAnsi(const QString &text);

// The longest start of the single-byte text that fits in `bytes` bytes,
// without cutting a two-byte character in half. A capacity of 0 or less
// gives the empty text.
QString left(const QString &text, int bytes);

// The length of the text in bytes of the code page.
int byteLength(const QString &text);

} // namespace AnsiText
