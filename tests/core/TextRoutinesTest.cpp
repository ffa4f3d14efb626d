/*
 * Pins down the text, number, date and age helpers with tables of inputs and expected outputs. The
 * tables cover how digits are filtered and parsed, how rounding drops small excesses, how padding
 * cuts, which eight-digit dates pass, and how an age comes from a resident number against a
 * reference date. Each row puts its input into the failure message, so a broken case names itself.
 * The counting-age expectations are computed from the current year, and the card masking cases
 * cover both the long format and the short one.
 */
#include "core/Unit_Common.h"
#include "core/platform/CardNumberMask.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// An input and its expected output, for the string tables below.
struct TextCase
{
    const char *input;
    const char *expected;
};

// Each character is XORed with the repeating key and written in decimal, all joined, then '^',
// then the digit count of each of those numbers. For example "123" with "AB" gives 112, 112 and
// 114, hence "112112114" and "333". An empty key gives an empty result, while empty text with a
// key gives just "^".
TEST(XorNumberEncode, WritesEachByteAndItsDigitCount)
{
    struct Case
    {
        const char *text;
        const char *key;
        const char *encoded;
    };
    const Case cases[] = {
        // '1' ^ 'A' = 0x31 ^ 0x41 = 112; '2' ^ 'B' = 112; '3' ^ 'A' = 114 (the key repeats).
        {"123", "AB", "112112114^333"},
        // A value 0 is "0" with length 1; 'A' ^ 'a' = 32.
        {"aA", "aa", "032^12"},
        // '\t' ^ 'x' = 113; '5' ^ '5' = 0.
        {"\t5", "x5", "1130^31"},
        {"", "KEY", "^"},
        {"123", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XorNumberEncode(QString::fromLatin1(c.text), QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.encoded))
            << c.text << " / " << c.key;
    // Only the low byte of a character counts: U+AC00 '가' is 0x00 there.
    EXPECT_EQ(XorNumberEncode(QStringLiteral("가"), QStringLiteral("A")), QStringLiteral("65^2"));
    // As many numbers as characters: the length part has one digit each.
    const QString encoded = XorNumberEncode(QStringLiteral("1234567890123"), QStringLiteral("K3y9Code2024x"));
    // section(..., 1) takes everything after the first '^', which is the part holding the lengths.
    EXPECT_EQ(encoded.section(QLatin1Char('^'), 1).size(), 13);
}

} // namespace

TEST(TextRoutines, OnlyNumberStrKeepsDigitsDashesAndPoints)
{
    // Only ASCII digits, '-' and '.' survive, and a result with nothing left becomes "0".
    const TextCase cases[] = {
        {"", "0"},          {"abc", "0"},        {"2024/01/05", "20240105"},
        {"010-1234", "010-1234"}, {"1,234원", "1234"}, {"12.5kg", "12.5"},
        {"-", "-"},         {"１２", "0"}, // full-width digits are not digits here
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(OnlyNumberStr(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
}

// The cases show that symbols, spaces and grouping commas are dropped before parsing. A leftover
// that is not one number, such as "1-2", "1.2.3" or a lone "-", gives 0.
TEST(TextRoutines, NumberStrToFloatReadsWhatIsLeftOrGivesZero)
{
    const struct
    {
        const char *input;
        double expected;
    } cases[] = {
        {"", 0},          {"12.5kg", 12.5}, {"-3", -3},    {"1,234원", 1234}, {"1-2", 0},
        {"1.2.3", 0},     {"-", 0},         {"abc", 0},    {"₩ 50,000", 50000}, {".5", 0.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(NumberStrToFloat(QString::fromUtf8(c.input)), c.expected) << c.input;
}

// Rounds up at the given decimal place unless the excess is at most a tenth of that place's unit.
// At 0 digits 10.1 stays 10 and 10.11 becomes 11. At 2 digits 1.2309 is over by 0.09 of a unit and
// stays 1.23, while 1.2311 is over by 0.11 and becomes 1.24. A negative digit count acts like 0.
TEST(TextRoutines, RoundUpAtDropsAtMostATenthOfTheUnit)
{
    const struct
    {
        int digits;
        double x;
        double expected;
    } cases[] = {
        {0, 10.05, 10}, {0, 10.2, 11}, {1, 1.23, 1.3},  {0, 10, 10},      {0, 10.1, 10},
        {0, 10.11, 11}, {-2, 10.2, 11}, {2, 1.2309, 1.23}, {2, 1.2311, 1.24}, {0, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RoundUpAt(c.digits, c.x), c.expected) << c.digits << " " << c.x;

    // The VAT of an over-the-counter amount: A - RoundUpAt(0, A / 1.1).
    EXPECT_DOUBLE_EQ(11000 - RoundUpAt(0, 11000 / 1.1), 1000);
    // 1000 / 1.1 is 909.09..., an excess of 0.09 that is dropped, so the net is 909 and the tax
    // 91.
    EXPECT_DOUBLE_EQ(1000 - RoundUpAt(0, 1000 / 1.1), 91);
}

// PadLeftStr keeps the rightmost characters when the text is longer than the width, and RightChars
// returns the whole text when it is shorter. A width of zero or below gives an empty string in
// both.
TEST(TextRoutines, PadLeftStrAndRightChars)
{
    EXPECT_EQ(PadLeftStr("7", "0", 3), "007");
    EXPECT_EQ(PadLeftStr("12345", "0", 3), "345");
    EXPECT_EQ(PadLeftStr("", "0", 2), "00");
    EXPECT_EQ(PadLeftStr("7", "0", 0), "");
    EXPECT_EQ(PadLeftStr("7", "0", -1), "");

    EXPECT_EQ(RightChars("abc", 5), "abc");
    EXPECT_EQ(RightChars("abcdef", 2), "ef");
    EXPECT_EQ(RightChars("abc", 0), "");
    EXPECT_EQ(RightChars("abc", -1), "");
}

// Blank or all-space text counts as valid. Otherwise the text must be eight digits forming a real
// date with a year from 1800 through 2200, and the leap rule skips 2100 but not 2000.
TEST(DateRoutines, IsValidYmd)
{
    const struct
    {
        const char *input;
        bool valid;
    } cases[] = {
        {"20240229", true},  {"20000229", true},  {"21000229", false}, {"17991231", false},
        {"18000101", true},  {"22001231", true},  {"22010101", false}, {"", true},
        {"   ", true},       {"2024013", false},  {"20241301", false}, {"20240431", false},
        {"20240001", false}, {"20240100", false}, {"2024AB01", false}, {"abcdefgh", false},
        {"2024-1-1", false}, {"20230229", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidYmd(c.input), c.valid) << c.input;
}

// Gives the signed days from the first date to the second. If either side is empty, blank or no
// real date the result is 0, even for the blanks that IsValidYmd accepts.
TEST(DateRoutines, DaysBetweenYmdGivesZeroInsteadOfRaising)
{
    const struct
    {
        const char *from;
        const char *to;
        int days;
    } cases[] = {
        {"20240101", "20240301", 60}, {"20240301", "20240101", -60}, {"20231231", "20240101", 1},
        {"", "20240101", 0},          {" ", "20240101", 0},          {"20240101", "", 0},
        {"20241340", "20240101", 0},  {"abcdefgh", "20240101", 0},   {"2024", "20240101", 0},
        {"20230229", "20230301", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DaysBetweenYmd(c.from, c.to), c.days) << c.from << " " << c.to;
}

// The result replaces the input text: months under one year, weeks under one month, and empty for
// a birth on or after the reference. The seventh character picks the century: 0 and 9 mean the
// 1800s; 1, 2, 5, 6 and a dash the 1900s; 3, 4, 7 and 8 the 2000s. For example 9003161234567 is
// born on 1990-03-16, one day short of 36 years on 2026-03-15, so the result is 35세.
TEST(AgeRoutines, CalcPatientAgeAtTheFifteenthOfMarch2026)
{
    const struct
    {
        const char *residentNo;
        const char *age;
    } cases[] = {
        {"9003161234567", "35세"},   // one day before the birthday
        {"9003151234567", "36세"},   // the birthday today
        {"9003142234567", "36세"},
        {"2601103234567", "2월"},    // under one year
        {"2503163234567", "11월"},   // one day short of a year
        {"2603013234567", "2주"},    // under one month
        {"2603124234567", "0주"},    // the first week of life
        {"2603153234567", ""},       // born today: no age
        {"2603163234567", ""},       // born after the reference date
        {"260315323456", ""},        // fewer than 13 digits
        {"abc", ""},
        {"", ""},
        {"9903150234567", "127세"},  // "0": born in the 1800s
        {"9903159234567", "127세"},  // "9": born in the 1800s
        {"0503155234567", "121세"},  // "5", "6": born in the 1900s
        {"0503157234567", "21세"},   // "7", "8": born in the 2000s
        {"0503168234567", "20세"},
        {"900316-1234567", "35세"},  // the dash is the seventh character: 1900s
        {"050316-3234567", "120세"},
        {"9013401234567", "36세"},   // an impossible birth date: the years only
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.residentNo);
        CalcPatientAge(text, "20260315");
        EXPECT_EQ(text, QString::fromUtf8(c.age)) << c.residentNo;
    }
}

// A reference that is not eight digits forming a real date clears the text to a null string,
// whatever the birth date.
TEST(AgeRoutines, CalcPatientAgeGivesNoAgeAtAReferenceThatIsNotADate)
{
    for (const char *ref : {"", " ", "2026031", "20261340", "abcdefgh", "2026031 "}) {
        QString text = QStringLiteral("9003161234567");
        CalcPatientAge(text, ref);
        EXPECT_EQ(text, QString()) << ref;
    }
}

TEST(AgeRoutines, GetCountingAgeCountsTheYearOfBirthAsOne)
{
    // The expected values depend on the year the test runs in, so they are computed here.
    const int year = QDate::currentDate().year();
    const struct
    {
        const char *residentNo;
        int birthYear; // 0: the result is "0"
    } cases[] = {
        {"0503153234567", 2005}, {"9003151234567", 1990}, {"0503159234567", 1805},
        {"0503150234567", 1805}, {"050315", 1805},        {"0503155234567", 1905},
        {"0503158234567", 2005}, {"05031", 1805},         {" 0503153234567", 0},
        {"-0503153234567", 0},   {"x", 0},                {"", 0},
        {"ab03153234567", 0},    {"9903154234567", 2099},
    };
    for (const auto &c : cases) {
        // A birth year after the current one, such as 2099, gives "0", as does text starting with
        // a non-digit. Short text with no seventh character counts as the 1800s.
        const QString expected =
            c.birthYear == 0 || c.birthYear > year ? QStringLiteral("0")
                                                   : QString::number(year - c.birthYear + 1);
        EXPECT_EQ(GetCountingAge(c.residentNo), expected) << c.residentNo;
    }
}

// A card number shows its first six and last four digits in groups of four, with every other digit
// starred and input dashes ignored. With 19 digits, the fourth group holds starred digits before
// the last four run on. Shorter numbers lose their dashes and show only the last four, three
// digits stay as they are, and dashes alone give an empty string.
TEST(CardNumberMask, ShowsTheFirstSixAndLastFourOfACardAndTheLastFourOfAShorterNumber)
{
    const struct
    {
        const char *number;
        const char *shown;
    } cases[] = {
        {"9410-1234-5678-1234", "9410-12**-****-1234"},
        {"9410123456781234", "9410-12**-****-1234"},
        {"9410-1234-5678-1234567", "9410-12**-****-***4-567"},
        {"94101234567812345678", "9410-12**-****-****-5678"},
        {"010-1234-5678", "*******5678"},
        {"9001012345678", "*********5678"},
        {"123", "123"},
        {"", ""},
        {"--", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(maskedCardNumber(QString::fromLatin1(c.number)), QString::fromLatin1(c.shown)) << c.number;
}
