// The host INI of the demo: windows-949 Windows text naming the embedded
// engine, this PC as the server, the scan folder and both label printers.
#include "core/platform/CodePage.h"
#include "standins/host/HostDrive.h"
#include "standins/host/HostIniFile.h"
#include "support/HostDriveTest.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>

namespace {

// Section -> key -> value, first key wins (as the profile routines read).
QMap<QString, QMap<QString, QString>> parse(const QString &text)
{
    QMap<QString, QMap<QString, QString>> sections;
    QString section;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
        } else if (line.contains(QLatin1Char('='))) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            if (!sections[section].contains(key))
                sections[section][key] = line.section(QLatin1Char('='), 1);
        }
    }
    return sections;
}

using HostIniFileTest = HostDriveTest;

TEST_F(HostIniFileTest, IsWindowsTextNamingTheEmbeddedEngineAndTheDemoSettings)
{
    const QByteArray bytes = drive.readFile(QStringLiteral("RT4400V6/RT4400V6.INI"));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(CodePage::toWindows949(QStringLiteral("[사용자]"))));
    const QString text = CodePage::fromWindows949(bytes);
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));

    auto ini = parse(text);
    EXPECT_EQ(ini[QStringLiteral("DATAPATH")].value(QStringLiteral("PATH"), QStringLiteral("?")),
              QString());
    EXPECT_EQ(ini[QStringLiteral("DATAPATH")][QStringLiteral("DBCONTYPE")], QStringLiteral("SQLite;"));
    const auto user = ini[QStringLiteral("사용자")];
    EXPECT_EQ(user[QStringLiteral("날짜")], laidOutAt.date().toString(Qt::ISODate));
    EXPECT_EQ(user[QStringLiteral("사용자ID")], QStringLiteral("RT0147"));
    EXPECT_EQ(user.value(QStringLiteral("비밀번호"), QStringLiteral("?")), QString());
    const auto personal = ini[QStringLiteral("개인별 설정내용")];
    EXPECT_EQ(personal[QStringLiteral("OCR입력시스템")], QStringLiteral("1"));
    EXPECT_EQ(personal[QStringLiteral("OCR이미지저장위치")] + QLatin1Char('\\'),
              HostIniFile::scanImageFolder());
    EXPECT_EQ(ini[QStringLiteral("출력프린터설정")][QStringLiteral("라벨출력")],
              QStringLiteral("라벨프린터 1"));
    const auto labels = ini[QStringLiteral("라벨프린터출력")];
    EXPECT_EQ(labels[QStringLiteral("라벨봉투출력여부")], QStringLiteral("1"));
    EXPECT_EQ(labels[QStringLiteral("라벨봉투출력여부_1")], QStringLiteral("1"));
    EXPECT_EQ(labels[QStringLiteral("라벨봉투출력사이즈")], QStringLiteral("1"));
    EXPECT_EQ(labels[QStringLiteral("라벨봉투출력사이즈_1")], QStringLiteral("3"));
    EXPECT_EQ(ini[QStringLiteral("백업파일폴더")][QStringLiteral("데이타 백업숫자")],
              QStringLiteral("15개"));

    // The host's folders are there too.
    for (const char *folder : {"RT4400V6/Temp", "RT4400V6/DATA_BACKUP", "RT4400V6/DATA"})
        EXPECT_TRUE(QFileInfo(drive.path(QLatin1String(folder))).isDir()) << folder;
    EXPECT_EQ(HostDrive::localPath(drive.root(), HostDrive::iniFile()),
              drive.path(QStringLiteral("RT4400V6/RT4400V6.INI")));
}

} // namespace
