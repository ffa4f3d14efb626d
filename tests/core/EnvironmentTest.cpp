// The start-up load on a demo host drive: the login, the pharmacy identity,
// the scan-image folder and the label-printer profiles.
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

    // A second load replaces the login object.
    const TLOGIN_CLASS *before = LOGIN_CLASS.get();
    TPharmSetting.NAME.clear();
    ASSERT_EQ(InitEnvironment(), EnvironmentResult::Loaded);
    EXPECT_NE(LOGIN_CLASS.get(), before);
    EXPECT_EQ(TPharmSetting.NAME, VxPharmINI->NAME);
}

TEST_F(EnvironmentTest, WithoutAWorkingLoginNothingAfterItIsLoaded)
{
    ASSERT_TRUE(QFile::remove(drive.path("RT4400V6/DATA/RT_BASE.sqlite")));
    EXPECT_EQ(InitEnvironment(), EnvironmentResult::NoConnection);
    EXPECT_TRUE(DbConnString.isEmpty());
    EXPECT_FALSE(VxPharmINI);
    EXPECT_TRUE(TPharmSetting.NAME.isEmpty());
    EXPECT_EQ(TOptionSetting.Option1, "old");
}
