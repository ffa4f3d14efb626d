#include "core/platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, RoundTripsHangulAndAscii)
{
    const QString text = QStringLiteral("확인 OK 123 약국");
    const QByteArray bytes = CodePage::toWindows949(text);
    // Hangul syllables are two bytes each in the code page.
    EXPECT_EQ(bytes.size(), 4 + 1 + 2 + 1 + 3 + 1 + 4);
    EXPECT_EQ(bytes.left(2), QByteArray("\xC8\xAE"));
    EXPECT_EQ(CodePage::fromWindows949(bytes), text);
}

TEST(CodePage, ExtendedHangulOfTheWindowsCodePage)
{
    // "똠" lies outside EUC-KR and inside the Windows extension.
    const QString text = QStringLiteral("똠");
    const QByteArray bytes = CodePage::toWindows949(text);
    EXPECT_EQ(bytes.size(), 2);
    EXPECT_EQ(CodePage::fromWindows949(bytes), text);
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(CodePage::toWindows949(QString::fromUtf8("a\u0101b😀c")), QByteArray("a?b?c"));
}

TEST(CodePage, InvalidBytesDecodeWithoutCrashing)
{
    // Undefined bytes and a lead byte cut off at the end of the block.
    const QString text = CodePage::fromWindows949(QByteArray("ab\xFF\xFF" "c\xC8", 6));
    EXPECT_TRUE(text.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(text.contains(QLatin1Char('c')));
    EXPECT_EQ(CodePage::fromWindows949(QByteArray()), QString());
}
