/*
 * Table test of FormatFloat pictures. It covers grouping with ',', optional '#' and forced '0'
 * digits, rounding to the picture's decimals, sign handling, and values too long for a fast path.
 */
#include "core/FormatFloat.h"

#include <gtest/gtest.h>

TEST(FormatFloat, PicturesOfTheForms)
{
    struct Case
    {
        const char *format;
        double value;
        const char *text;
    };
    // "#,###" with 0 gives empty text, because no digit is forced. -0.001 rounds to zero and loses
    // its sign. 999.999 rounds up into a new group, giving "1,000".
    const Case cases[] = {
        {"#,##0.##", 0, "0"},          {"#,##0.##", 1234, "1,234"},
        {"#,##0.##", 1234567.5, "1,234,567.5"}, {"#,##0.##", 0.125, "0.13"},
        {"#,##0.##", -3500, "-3,500"},   {"#,##0.##", -0.001, "0"},
        {"#,##0.##", 999.999, "1,000"},  {"#,###", 0, ""},
        {"#,###", 12500, "12,500"},      {"#,##0", 100, "100"},
        {"0.00", 2.5, "2.50"},           {"#,##0.##", 1e15, "1,000,000,000,000,000"},
        {"#,##0.##", -1234.5678, "-1,234.57"}, {"0000", 12, "0012"},
        {"#,##0.##", 123456.004, "123,456"}, {"#,##0", 1e20, "100,000,000,000,000,000,000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), c.value).toStdString(), c.text)
            << c.format << " " << c.value;
    // Beyond the fast form's buffer: all 301 digits, grouped.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0"), 1e300).remove(QLatin1Char(',')).size(), 301);
}
