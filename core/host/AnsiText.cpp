/*
 * Measures and cuts text by its windows-949 bytes through CodePage, and returns text decoded back
 * from those bytes.
 */
#include "core/host/AnsiText.h"

#include "core/platform/CodePage.h"

namespace AnsiText {

QString toAnsi(const QString &text)
{
    return CodePage::fromWindows949(CodePage::toWindows949(text));
}

QString left(const QString &text, int bytes)
{
    if (bytes <= 0)
        return QString();
    const QByteArray encoded = CodePage::toWindows949(text);
    if (encoded.size() <= bytes)
        return CodePage::fromWindows949(encoded);
    // A byte of 0x81 or above leads a two-byte character in windows-949.
    qsizetype end = 0;
    // For "가a" and 2 bytes, the lead byte gives width 2 and end becomes 2; 'a' would reach 3 and
    // stops the loop, leaving "가". With 1 byte the result is empty.
    while (end < encoded.size()) {
        const qsizetype width = static_cast<unsigned char>(encoded.at(end)) >= 0x81 ? 2 : 1;
        if (end + width > bytes)
            break;
        end += width;
    }
    return CodePage::fromWindows949(encoded.left(end));
}

int byteLength(const QString &text)
{
    return static_cast<int>(CodePage::toWindows949(text).size());
}

} // namespace AnsiText
