// The sex of a resident number as the labels (no digit: 0) and the guidance
// texts (no digit: 1) read it.
#include "panels/ResidentSex.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(ResidentSex, SeventhDigitOrTheDigitGiven)
{
    const struct
    {
        const char *number;
        int digitWhenNone;
        const char *sex;
    } cases[] = {
        {"8505051234567", 0, "남"},
        {"8505052234567", 1, "여"},
        {"0101013234567", 0, "남"},
        {"0101014234567", 1, "여"},
        {"8505059234567", 0, "남"},
        {"8505050234567", 1, "여"},
        // No 7th digit: too short, a letter, a blank, an empty number.
        {"850505", 0, "여"},
        {"850505", 1, "남"},
        {"850505X234567", 0, "여"},
        {"850505X234567", 1, "남"},
        {"850505 234567", 0, "여"},
        {"", 1, "남"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(residentSex(QString::fromLatin1(c.number), c.digitWhenNone), QString::fromUtf8(c.sex))
            << c.number << " / " << c.digitWhenNone;
}
