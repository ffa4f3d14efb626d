#include "core/platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Qt maps "CP949" and "EUC-KR" to IBM-949; the Windows code page is
// "windows-949" (through ICU).
static const char kName[] = "windows-949";

namespace CodePage {

QString fromWindows949(const QByteArray &bytes)
{
    QStringDecoder decoder(kName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray toWindows949(const QString &text)
{
    QStringEncoder encoder(kName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    // ICU substitutes '?' for a character the code page lacks.
    return encoder.encode(text);
}

} // namespace CodePage
