// Setting.ini [FormSetting], the settings records and the start-up load as
// far as it runs without the host INI.
#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/host/SiteSetting.h"
#include "core/platform/CodePage.h"
#include "support/LogCapture.h"
#include "support/TempDrive.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The Setting.ini on the temporary drive that InitEnvironment reads and SaveFormSetting writes.
const char *const kSettingIni = "RT4400V6/Contents/TolvanePlus/Setting.ini";

class SettingTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        // TFormSetting is global, so each test starts from a fresh record; the values set differ
        // from the defaults, which shows whether a load or a reset has overwritten them.
        TFormSetting = TFormSettingRecord();
        TFormSetting.FontName = QStringLiteral("바탕");
        TFormSetting.FontSize = 12;
        TFormSetting.ScreenMode = 2;
        // Creates the program folder so a save has somewhere to write; the failure test removes it
        // again.
        drive.writeFile("RT4400V6/Contents/TolvanePlus/.keep", "");
    }
};

} // namespace

TEST_F(SettingTest, MissingFormSettingSectionGivesTheDefaults)
{
    // Only another section is present, so every [FormSetting] key falls back to its default.
    drive.writeFile(kSettingIni, "[GridSetting]\r\n1011013=80\r\n");
    // With HostDir cleared there is no host INI, so the start-up load stops with NoHostIni after
    // filling the form settings and HostDir's default.
    HostDir.clear();
    EXPECT_EQ(InitEnvironment(), EnvironmentResult::NoHostIni);
    EXPECT_EQ(TFormSetting.FontName, QStringLiteral("굴림"));
    EXPECT_EQ(TFormSetting.FontSize, 9);
    EXPECT_EQ(TFormSetting.ScreenMode, 1);
    EXPECT_EQ(TFormSetting.ScreenSize, 1);
    EXPECT_EQ(TFormSetting.CustomMode, 0);
    EXPECT_EQ(HostDir, QStringLiteral("C:\\RT4400V6"));
    EXPECT_TRUE(DbConnString.isEmpty());
}

TEST_F(SettingTest, StoredValuesAreReadAsTheyStand)
{
    // The file is written in Windows-949, the code page the load reads it in.
    drive.writeFile(kSettingIni, CodePage::toWindows949(QStringLiteral(
                                     "[FormSetting]\r\nFontName=돋움\r\nFontSize=12\r\nScreenMode=3\r\n"
                                     "ScreenSize=2\r\nCustomMode=2\r\nReload=0\r\nFontDisplay=1\r\n")));
    // These preset values differ from the file's 0 and 1, so a value that stays put shows the load
    // never wrote it.
    TFormSetting.Reload = 7;
    TFormSetting.FontDisplay = 5;
    InitEnvironment();
    EXPECT_EQ(TFormSetting.FontName, QStringLiteral("돋움"));
    EXPECT_EQ(TFormSetting.FontSize, 12);
    EXPECT_EQ(TFormSetting.ScreenMode, 3); // kept as read; the bar then opens no panel
    EXPECT_EQ(TFormSetting.ScreenSize, 2);
    EXPECT_EQ(TFormSetting.CustomMode, 2);
    // Reload and FontDisplay are not the start-up load's to fill.
    EXPECT_EQ(TFormSetting.Reload, 7);
    EXPECT_EQ(TFormSetting.FontDisplay, 5);
}

TEST_F(SettingTest, SaveWritesTheSevenKeysInOrder)
{
    TFormSetting.ScreenSize = 2;
    TFormSetting.CustomMode = 1;
    TFormSetting.Reload = 0;
    TFormSetting.FontDisplay = 1;
    ASSERT_TRUE(SaveFormSetting());
    // The exact text is checked, with CRLF line ends and the seven keys in a fixed order.
    EXPECT_EQ(CodePage::fromWindows949(drive.readFile(kSettingIni)),
              QStringLiteral("[FormSetting]\r\nFontName=바탕\r\nFontSize=12\r\nScreenMode=2\r\nScreenSize=2\r\n"
                             "CustomMode=1\r\nReload=0\r\nFontDisplay=1\r\n"));
}

TEST_F(SettingTest, SaveWritesEveryKeyAndReportsAFailureOnce)
{
    // A font name the file's code page has no character for: that key is
    // lost, the six after it are written all the same.
    TFormSetting.FontName = QStringLiteral("굴림\U0001F600");
    TFormSetting.ScreenSize = 2;
    TFormSetting.CustomMode = 1;
    TFormSetting.Reload = 0;
    TFormSetting.FontDisplay = 1;
    {
        LogCapture log;
        EXPECT_FALSE(SaveFormSetting());
        const QStringList warnings = log.lines().filter(QStringLiteral("tolvane.setting"));
        // One warning names the lost key and no other.
        ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("FontName"))) << warnings[0].toStdString();
        EXPECT_FALSE(warnings[0].contains(QStringLiteral("FontSize"))) << warnings[0].toStdString();
    }
    EXPECT_EQ(CodePage::fromWindows949(drive.readFile(kSettingIni)),
              QStringLiteral("[FormSetting]\r\nFontSize=12\r\nScreenMode=2\r\nScreenSize=2\r\n"
                             "CustomMode=1\r\nReload=0\r\nFontDisplay=1\r\n"));

    // Without the program folder no key can be written: one warning for all seven.
    TFormSetting.FontName = QStringLiteral("굴림");
    // Without the folder every key fails, yet only one warning comes out, naming them all.
    ASSERT_TRUE(QDir(drive.path("RT4400V6/Contents/TolvanePlus")).removeRecursively());
    LogCapture log;
    EXPECT_FALSE(SaveFormSetting());
    const QStringList warnings = log.lines().filter(QStringLiteral("tolvane.setting"));
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("FontName")) && warnings[0].contains(QStringLiteral("FontDisplay")))
        << warnings[0].toStdString();
}

TEST_F(SettingTest, DefaultsLeaveReloadFontDisplayAndThePharmacyAlone)
{
    TFormSetting.ScreenSize = 2;
    TFormSetting.CustomMode = 2;
    TFormSetting.Reload = 0;
    TFormSetting.FontDisplay = 1;
    TPharmSetting.ISCODE = QStringLiteral("12345678");
    TPharmSetting.NAME = QStringLiteral("새봄약국");
    // Resets the five display fields and leaves Reload, FontDisplay and the pharmacy record alone.
    SetDefaultFormSetting();
    EXPECT_EQ(TFormSetting.ScreenMode, 1);
    EXPECT_EQ(TFormSetting.ScreenSize, 1);
    EXPECT_EQ(TFormSetting.CustomMode, 0);
    EXPECT_EQ(TFormSetting.FontSize, 9);
    EXPECT_EQ(TFormSetting.FontName, QStringLiteral("굴림"));
    EXPECT_EQ(TFormSetting.Reload, 0);
    EXPECT_EQ(TFormSetting.FontDisplay, 1);
    EXPECT_EQ(TPharmSetting.ISCODE, QStringLiteral("12345678"));
    EXPECT_EQ(TPharmSetting.NAME, QStringLiteral("새봄약국"));
    // TPharmSetting is global and the fixture does not reset it, so the test restores it for later
    // tests.
    TPharmSetting = TPharmSettingRecord();
}

TEST(SelectedInfo, ClearKeepsTheImageFolder)
{
    // Fills every field, so the check shows exactly which fields the clear empties.
    TSelectedInfo = {"P1", "C1", "20240105", "홍길동", "9001011234567", 42, "C:\\ZORN_PREOCR\\Image\\20240105"};
    ClearSelectedInfo();
    EXPECT_TRUE(TSelectedInfo.PRESERIAL.isEmpty());
    EXPECT_TRUE(TSelectedInfo.CUSCODE.isEmpty());
    EXPECT_TRUE(TSelectedInfo.INDATE.isEmpty());
    EXPECT_TRUE(TSelectedInfo.PANAME.isEmpty());
    EXPECT_TRUE(TSelectedInfo.PANUM.isEmpty());
    EXPECT_EQ(TSelectedInfo.DAY_SERIAL, 0);
    EXPECT_EQ(TSelectedInfo.IMAGE_DIR, QStringLiteral("C:\\ZORN_PREOCR\\Image\\20240105"));
    // Restores the global for later tests.
    TSelectedInfo = TSelectedInfoRecord();
}

TEST_F(SettingTest, SiteSettingsComeFromTheirSectionWithThePortDefault)
{
    // Before any [SiteSetting] section exists, the host is empty and the port falls back to 8090.
    EXPECT_TRUE(SiteSetting::serviceHost().isEmpty());
    EXPECT_EQ(SiteSetting::downloadPort(), 8090);
    drive.writeFile(kSettingIni, CodePage::toWindows949(QStringLiteral(
                                     "[SiteSetting]\r\nServiceHost= web.example:8080 \r\nDownloadHost=dl.example\r\n"
                                     "DownloadPort=9000\r\nSupportTel=1588-0000\r\n")));
    // The spaces around the value are trimmed.
    EXPECT_EQ(SiteSetting::serviceHost(), QStringLiteral("web.example:8080"));
    EXPECT_EQ(SiteSetting::downloadHost(), QStringLiteral("dl.example"));
    EXPECT_EQ(SiteSetting::downloadPort(), 9000);
    EXPECT_EQ(SiteSetting::supportTelephone(), QStringLiteral("1588-0000"));
}
