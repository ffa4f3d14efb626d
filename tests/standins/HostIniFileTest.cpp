// The host INI of the demo: windows-949 Windows text naming the embedded
// engine, this PC as the server, the scan folder and both label printers.
#include "core/platform/CodePage.h"
#include "core/platform/IniFile.h"
#include "standins/host/HostDrive.h"
#include "standins/host/HostIniFile.h"
#include "support/HostDriveTest.h"

#include <QFileInfo>
#include <QStringList>

namespace {

using HostIniFileTest = HostDriveTest;

TEST_F(HostIniFileTest, IsWindowsTextNamingTheEmbeddedEngineAndTheDemoSettings)
{
    const QByteArray bytes = drive.readFile(QStringLiteral("RT4400V6/RT4400V6.INI"));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(CodePage::toWindows949(QStringLiteral("[사용자]"))));
    const QString text = CodePage::fromWindows949(bytes);
    // Every '\n' must belong to a "\r\n" pair, so the file has Windows line endings only; one bare
    // '\n' would make the two counts differ.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));

    // As the profile routines read it.
    const IniFile ini(QStringLiteral("C:\\RT4400V6\\RT4400V6.INI"));
    auto read = [&](const char *section, const char *key) {
        return ini.readString(QString::fromUtf8(section), QString::fromUtf8(key),
                              QStringLiteral("(missing)"));
    };
    // The "(missing)" default tells an absent key from a present but blank one; PATH must exist
    // with an empty value.
    EXPECT_EQ(read("DATAPATH", "PATH"), QString());
    EXPECT_EQ(read("DATAPATH", "DBCONTYPE"), QStringLiteral("SQLite;"));
    EXPECT_EQ(read("사용자", "날짜"), laidOutAt.date().toString(Qt::ISODate));
    EXPECT_EQ(read("사용자", "사용자ID"), QStringLiteral("RT0147"));
    EXPECT_EQ(read("사용자", "비밀번호"), QString());
    EXPECT_EQ(read("개인별 설정내용", "OCR입력시스템"), QStringLiteral("1"));
    // The stored folder has no trailing backslash, while scanImageFolder() ends with one, so one
    // is appended before comparing.
    EXPECT_EQ(read("개인별 설정내용", "OCR이미지저장위치") + QLatin1Char('\\'),
              HostIniFile::scanImageFolder());
    // Only the length of this value is checked, counted in UTF-16 units as QString::size() counts.
    EXPECT_EQ(read("개인별 설정내용", "MZRPLUS_검토내용").size(), 54);
    EXPECT_EQ(read("출력프린터설정", "라벨출력"), QStringLiteral("라벨프린터 1"));
    for (const char *key : {"라벨봉투출력여부", "라벨봉투출력여부_1", "라벨봉투출력사이즈"})
        EXPECT_EQ(read("라벨프린터출력", key), QStringLiteral("1")) << key;
    EXPECT_EQ(read("라벨프린터출력", "라벨봉투출력사이즈_1"), QStringLiteral("3"));
    EXPECT_EQ(read("백업파일폴더", "데이타 백업숫자"), QStringLiteral("15개"));

    // The host's folders are there too.
    for (const char *folder : {"RT4400V6/Temp", "RT4400V6/DATA_BACKUP", "RT4400V6/DATA"})
        EXPECT_TRUE(QFileInfo(drive.path(QLatin1String(folder))).isDir()) << folder;
    // localPath() must map the Windows-form INI path onto the very file read at the start of the
    // test.
    EXPECT_EQ(HostDrive::localPath(drive.root(), HostDrive::iniFile()),
              drive.path(QStringLiteral("RT4400V6/RT4400V6.INI")));
}

} // namespace
