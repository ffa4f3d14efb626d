#include "display/DisplayFonts.h"

#include <QStringList>

QFont displayTextFont(int pixelSize)
{
    QFont font;
    // Windows names the face a family of its own; fontconfig files it as the
    // ExtraBold weight of NanumGothic.
    font.setFamilies({QStringLiteral("나눔고딕 ExtraBold"), QStringLiteral("NanumGothic ExtraBold"),
                      QStringLiteral("NanumGothic")});
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(pixelSize);
    return font;
}

QFont displayStatusFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}
