// The start-up load on a demo host drive: the login, the pharmacy identity,
// the scan-image folder and the label-printer profiles.
#include "DbFileSql.h"

#include "core/LOGIN_CLASS.h"
#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/VxPharmINI.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "core/platform/IniFile.h"
#include "standins/host/HostDrive.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/TempDrive.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class EnvironmentTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(HostDrive::layOut(drive.root(), true, QDateTime::currentDateTime(), &error))
            << error.toStdString();
        TPharmSetting = TPharmSettingRecord();
        TLabelSetting = TLabelSettingRecord();
        TOptionSetting = {"old", "display server"};
    }
    void TearDown() override
    {
        ReleaseEnvironment();
        DbConnectionPool::closeAll();
        DbSite::clearEmbedded();
        DbConnString.clear();
    }
    ScriptedMessagePresenter messages;
};

} // namespace

TEST_F(EnvironmentTest, LoadFillsTheRecordsFromTheLoginAndTheHostIni)
{
    IniFile host(HostDrive::iniFile());
    const QString label = QStringLiteral("라벨프린터출력");
    host.writeString(label, QStringLiteral("라벨출력위치_X"), QStringLiteral("12"));
    host.writeString(label, QStringLiteral("라벨출력위치_Y"), QStringLiteral("-3"));
    host.writeString(label, QStringLiteral("라벨출력위치_X_1"), QStringLiteral("1.5"));
    host.writeString(label, QStringLiteral("라벨출력위치_Y_1"), QStringLiteral("7mm"));
    host.writeString(label, QStringLiteral("라벨한장만출력_1"), QStringLiteral("1"));

    ASSERT_EQ(InitEnvironment(), EnvironmentResult::Loaded);
    ASSERT_TRUE(LOGIN_CLASS);
    EXPECT_FALSE(DbConnString.isEmpty());
    EXPECT_EQ(DbConnString, LOGIN_CLASS->connectionString());
    ASSERT_TRUE(VxPharmINI);
    EXPECT_FALSE(TPharmSetting.NAME.isEmpty());
    EXPECT_EQ(TPharmSetting.NAME, VxPharmINI->NAME);
    EXPECT_EQ(TPharmSetting.ISCODE, VxPharmINI->ISCODE);
    EXPECT_EQ(TPharmSetting.COMCODE, VxPharmINI->COMCODE);
    EXPECT_EQ(TPharmSetting.ADDR2, VxPharmINI->ADDR2);
    EXPECT_EQ(TOptionSetting.Option1, "C:\\ZORN_PREOCR\\Image\\");
    EXPECT_TRUE(TOptionSetting.Option2.isEmpty());

    const TLabelProfile &first = TLabelSetting.Profile[0];
    const TLabelProfile &second = TLabelSetting.Profile[1];
    EXPECT_EQ(first.PrinterName, host.readString("출력프린터설정", "라벨출력"));
    EXPECT_EQ(second.PrinterName, host.readString("출력프린터설정", "라벨출력1"));
    EXPECT_FALSE(first.PrinterName.isEmpty());
    EXPECT_EQ(first.OffsetX, 12);
    EXPECT_EQ(first.OffsetY, -3);
    EXPECT_EQ(second.OffsetX, 0); // not a whole number
    EXPECT_EQ(second.OffsetY, 0);
    EXPECT_EQ(second.OneSheetOnly, "1");
    EXPECT_EQ(first.DefaultUsagePrint, host.readString(label, "라벨기본용법출력", "1"));

    // A second load runs the whole start-up again: what changed in the host
    // INI and in the pharmacy's row since the first one is what it loads,
    // and the server tells its address anew.
    host.writeString(QStringLiteral("사용자"), QStringLiteral("사용자이름"), QStringLiteral("김약사"));
    ASSERT_TRUE(DbFileSql::exec(HostDrive::dataFolder(), QStringLiteral("RT_BASE"),
                                QStringLiteral("UPDATE APT_PHARM SET NAME = '새봄약국'")));
    ASSERT_TRUE(QFile::remove(drive.path("RT4400V6/Temp/SERVERIP.txt")));
    ASSERT_EQ(InitEnvironment(), EnvironmentResult::Loaded);
    ASSERT_TRUE(LOGIN_CLASS);
    EXPECT_EQ(LOGIN_CLASS->UserName, "김약사");
    EXPECT_EQ(TPharmSetting.NAME, "새봄약국");
    EXPECT_TRUE(QFile::exists(drive.path("RT4400V6/Temp/SERVERIP.txt")));
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(EnvironmentTest, RefusedLoginLoadsNothingAfterIt)
{
    // The base database is in place, so the installation check passes, but
    // it is no database the engine can open: it refuses every login.
    for (const char *file : {"RT4400V6/DATA/RT_BASE.sqlite-wal", "RT4400V6/DATA/RT_BASE.sqlite-shm"})
        QFile::remove(drive.path(file));
    ASSERT_TRUE(drive.writeFile("RT4400V6/DATA/RT_BASE.sqlite", QByteArray(4096, 'x')));

    EXPECT_EQ(InitEnvironment(), EnvironmentResult::NoConnection);

    // The start-up went as far as the logins (its shared queries exist) and,
    // as a refused login does, said nothing.
    ASSERT_TRUE(LOGIN_CLASS);
    EXPECT_NE(LoginShared.Query1, nullptr);
    EXPECT_EQ(LOGIN_CLASS->MainConnection, nullptr);
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join('/').toStdString();
    EXPECT_TRUE(DbConnString.isEmpty());
    EXPECT_FALSE(VxPharmINI);
    EXPECT_TRUE(TPharmSetting.NAME.isEmpty());
    EXPECT_EQ(TOptionSetting.Option1, "old");
}
