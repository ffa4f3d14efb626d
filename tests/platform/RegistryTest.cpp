/*
 * Tests Registry, which keeps Windows-style registry keys in one INI file per root key under the
 * test drive's registry folder. Keys become sections and values become name=value lines. Strings
 * are written quoted and integers in a dword: hex form, and each kind reads back only as itself.
 * The tests check missing keys and values, the exact bytes of a written file, and hand-written
 * files in the Windows-949 code page. In those files key paths and value names match ignoring case
 * and trailing backslashes.
 */
#include "core/platform/CodePage.h"
#include "core/platform/Registry.h"

#include "support/TempDrive.h"

#include <gtest/gtest.h>

namespace {

using Root = Registry::RootKey;

// Ends in a backslash, which the key path ignores.
const QString kVoiceKey = QStringLiteral("SOFTWARE\\Quellmark\\Update\\");

class RegistryTest : public TempDriveTest
{
};

TEST_F(RegistryTest, MissingFileKeyOrValueReadsAsNone)
{
    EXPECT_FALSE(Registry::keyExists(Root::HKEY_CURRENT_USER, kVoiceKey));
    // A fresh drive has no registry file, so every lookup reads as none.
    EXPECT_FALSE(Registry::readString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("path")));
    EXPECT_FALSE(Registry::readInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("path")));

    ASSERT_TRUE(Registry::writeString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("path"), QStringLiteral("C:\\Voice")));
    EXPECT_TRUE(Registry::keyExists(Root::HKEY_CURRENT_USER, kVoiceKey));
    EXPECT_FALSE(Registry::readString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("other")));
    // Only the exact section counts: a parent key does not hold its child's values, and an empty
    // key path finds nothing.
    EXPECT_FALSE(Registry::readString(Root::HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Quellmark"), QStringLiteral("path")));
    EXPECT_FALSE(Registry::readString(Root::HKEY_CURRENT_USER, QString(), QStringLiteral("path")));
    // Another root key is another file.
    EXPECT_FALSE(Registry::readString(Root::HKEY_LOCAL_MACHINE, kVoiceKey, QStringLiteral("path")));
}

TEST_F(RegistryTest, StringsAndIntegersAreTwoKinds)
{
    ASSERT_TRUE(Registry::writeString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("path"),
                                      QStringLiteral(" C:\\음성 안내\\ ")));
    // Integers are stored as 32-bit hex: 31 becomes dword:0000001f and -1 becomes dword:ffffffff,
    // as the file check below shows.
    ASSERT_TRUE(Registry::writeInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Count"), 31));
    ASSERT_TRUE(Registry::writeInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Minus"), -1));

    EXPECT_EQ(Registry::readString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("path")),
              QStringLiteral(" C:\\음성 안내\\ "));
    EXPECT_EQ(Registry::readInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Count")), 31);
    EXPECT_EQ(Registry::readInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Minus")), -1);
    // A value of the other kind is none.
    EXPECT_FALSE(Registry::readInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("path")));
    EXPECT_FALSE(Registry::readString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Count")));
    // A string cannot pass for an integer.
    EXPECT_FALSE(Registry::writeString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("x"), QStringLiteral("DWORD:1")));

    // The spaces around the path survive inside the quotes, lines end in CR LF, the written file
    // is UTF-8, and the key's trailing backslash is left out of the section name.
    EXPECT_EQ(drive.readFile(QStringLiteral("registry/HKEY_CURRENT_USER.ini")),
              QByteArray("\xEF\xBB\xBF[SOFTWARE\\Quellmark\\Update]\r\npath=\"") + QStringLiteral(" C:\\음성 안내\\ ").toUtf8()
                  + "\"\r\nCount=dword:0000001f\r\nMinus=dword:ffffffff\r\n");
}

TEST_F(RegistryTest, KeyPathsAndNamesIgnoreCaseAndTrailingBackslashes)
{
    // A file as written by hand, in the code page, with a trailing backslash.
    ASSERT_TRUE(drive.writeFile(QStringLiteral("registry/HKEY_CURRENT_USER.ini"),
                                CodePage::toWindows949(QStringLiteral("[Software\\QUELLMARK\\Update\\]\r\n"
                                                                      "Path=C:\\음성\r\n"
                                                                      "Size=DWORD:0000000A\r\n"
                                                                      "Bad=dword:xyz\r\n"
                                                                      "Long=dword:123456789\r\n"))));
    // Three spellings of the key, differing in case and trailing backslashes, all find the
    // hand-written section.
    for (const QString &key : {kVoiceKey, QStringLiteral("software\\quellmark\\update"),
                               QStringLiteral("SOFTWARE\\Quellmark\\Update\\\\")}) {
        // The unquoted value in the code page reads back as the same text, and DWORD:0000000A
        // reads as 10.
        EXPECT_EQ(Registry::readString(Root::HKEY_CURRENT_USER, key, QStringLiteral("path")), QStringLiteral("C:\\음성"))
            << key.toStdString();
        EXPECT_EQ(Registry::readInteger(Root::HKEY_CURRENT_USER, key, QStringLiteral("SIZE")), 10);
    }
    // Malformed hex and a value of more than 32 bits are no integers. Bad is no string either,
    // since its dword: prefix marks it as an integer.
    EXPECT_FALSE(Registry::readInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Bad")));
    EXPECT_FALSE(Registry::readInteger(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Long")));
    EXPECT_FALSE(Registry::readString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Bad")));

    // A write goes to the section that is there.
    ASSERT_TRUE(Registry::writeString(Root::HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Quellmark\\Update"),
                                      QStringLiteral("path"), QStringLiteral("D:\\Voice")));
    EXPECT_EQ(Registry::readString(Root::HKEY_CURRENT_USER, kVoiceKey, QStringLiteral("Path")), QStringLiteral("D:\\Voice"));
    // The existing section header and the value's spelling Path are kept; only the value is
    // replaced, now quoted.
    EXPECT_TRUE(drive.readFile(QStringLiteral("registry/HKEY_CURRENT_USER.ini")).startsWith("[Software\\QUELLMARK\\Update\\]\r\nPath=\"D:\\Voice\"\r\n"));
}

} // namespace
