/*
 * Tests how HostPath maps Windows-style paths onto the TempDrive fixture's folder. Drive C maps to
 * drive.root(), a UNC share maps under a sibling "unc" folder, another drive letter maps to a
 * sibling "drive_" folder, and a path without a drive only has its backslashes turned. The file
 * also covers joining two parts with one backslash, and a case-insensitive lookup that prefers the
 * name spelled exactly.
 */
#include "core/platform/HostPath.h"
#include "support/TempDrive.h"

#include <QDir>

#include <gtest/gtest.h>

using HostPathTest = TempDriveTest;

TEST_F(HostPathTest, MapsDriveShareAndLocalPaths)
{
    const QString c = drive.root();
    // cleanPath folds the "/.." so the expected text matches a path with no dot segments.
    const QString unc = QDir::cleanPath(c + QStringLiteral("/../unc"));
    struct Case { QString windows; QString local; };
    // The drive letter's case does not matter and a trailing separator is kept. "C:" and "C:\"
    // both give the root with no trailing slash.
    const Case cases[] = {
        {QStringLiteral("C:\\RT4400V6\\RT4400V6.INI"), c + QStringLiteral("/RT4400V6/RT4400V6.INI")},
        {QStringLiteral("c:\\RT4400V6\\DATA\\"), c + QStringLiteral("/RT4400V6/DATA/")},
        {QStringLiteral("C:\\"), c},
        {QStringLiteral("C:"), c},
        {QStringLiteral("\\\\SERVER\\RT4400V6\\DATA"), unc + QStringLiteral("/SERVER/RT4400V6/DATA")},
        {QStringLiteral("/tmp/x\\y"), QStringLiteral("/tmp/x/y")},
        {QStringLiteral("Temp\\a.txt"), QStringLiteral("Temp/a.txt")},
        {QStringLiteral("D:\\Scan"), QDir::cleanPath(c + QStringLiteral("/../drive_d")) + QStringLiteral("/Scan")},
    };
    for (const Case &k : cases)
        EXPECT_EQ(HostPath::toLocal(k.windows), k.local) << k.windows.toStdString();
}

TEST(HostPath, JoinsWithOneSeparator)
{
    // Exactly one backslash joins the parts, whatever separators they bring. An empty part yields
    // the other part unchanged, and a trailing separator on the second part is kept.
    EXPECT_EQ(HostPath::join("C:\\RT4400V6\\", "\\Temp"), QStringLiteral("C:\\RT4400V6\\Temp"));
    EXPECT_EQ(HostPath::join("C:\\RT4400V6", "Temp\\"), QStringLiteral("C:\\RT4400V6\\Temp\\"));
    EXPECT_EQ(HostPath::join("", "Temp"), QStringLiteral("Temp"));
    EXPECT_EQ(HostPath::join("C:\\A", ""), QStringLiteral("C:\\A"));
}

TEST_F(HostPathTest, FindsFilesCaseInsensitivelyPreferringTheExactName)
{
    ASSERT_TRUE(drive.writeFile("Scan/20261216/00012.jpg", "x"));
    // The result carries the name as it is on disk, not the case asked for.
    EXPECT_EQ(HostPath::findExisting("C:\\SCAN\\20261216\\00012.Jpg"),
              drive.path("Scan/20261216/00012.jpg"));
    // exists() accepts folders. A path that climbs out with ".." to a name that is not there is
    // false, and an empty path gives an empty result.
    EXPECT_TRUE(HostPath::exists("c:\\scan"));
    EXPECT_FALSE(HostPath::exists("C:\\Scan\\20261216\\00013.Jpg"));
    EXPECT_FALSE(HostPath::exists("C:\\Scan\\..\\..\\nothing"));
    EXPECT_EQ(HostPath::findExisting(""), QString());

    ASSERT_TRUE(drive.writeFile("Scan/A.JPG", "1"));
    ASSERT_TRUE(drive.writeFile("Scan/a.jpg", "2"));
    // With both A.JPG and a.jpg present, the exact-case match wins over the other spelling.
    EXPECT_EQ(HostPath::findExisting("C:\\Scan\\a.jpg"), drive.path("Scan/a.jpg"));
}
