/*
 * Tests the loading of the pharmacy's identity and options through TVxPharmINI::LoadPharmInfo, and
 * of its pricing through TVxBaseINI::LoadBaseOptions. Each test first creates a fresh set of host
 * databases under kData in SetUp. It then writes rows straight into the RT_BASE file with base()
 * and loads them through the AdoConnection that SetUp points at the same folder. The expectations
 * cover several cases: which row is read, how empty or missing values come out, how option keys
 * and values are matched, trimmed or cut, and which fields a loader leaves unchanged.
 */
#include "DbFileSql.h"

#include "core/VxBaseINI.h"
#include "core/VxPharmINI.h"
#include "core/db/AdoConnection.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"

#include "core/platform/HostPath.h"

#include "support/TempDrive.h"

#include "standins/host/HostDatabases.h"

#include <gtest/gtest.h>

namespace {

// The host-side data folder: SetUp creates the databases at its local mapping, while the
// connection string and base() use the host path itself.
const QString kData = QStringLiteral("C:\\RT4400V6\\DATA");

// The pharmacy records on the embedded engine, on a connection of the kind
// the login opens.
class PharmRecordsTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        QString error;
        // The databases are created anew for each test, so every test starts from empty tables.
        ASSERT_TRUE(HostDatabases::create(HostPath::toLocal(kData), false, &error)) << error.toStdString();
        connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Folder=") + kData);
    }
    void TearDown() override
    {
        // The test's own connection is closed first, then every pooled one, so that no test starts
        // with connections left over from the previous one.
        connection.close();
        DbConnectionPool::closeAll();
    }

    void base(const QString &sql)
    {
        // base() runs the SQL on the RT_BASE file outside the connection under test, and one call
        // may hold several statements separated by ';'. A failing statement fails the test with
        // the engine's error text.
        QString error;
        ASSERT_TRUE(DbFileSql::exec(kData, QStringLiteral("RT_BASE"), sql, &error)) << error.toStdString();
    }

    AdoConnection connection;
};

// The list of 18 columns is shared by both inserted rows; each VALUES list must keep the same 18
// positions.
const char kPharmColumns[] = "INSERT INTO APT_PHARM (NAME, ISCODE, TEL, POSTNO, ADDR1, ADDR2, AUTHNAME, AUTHID, PARTID,"
                             " SERIAL, COMCODE, COMNAME, LICENCE, PHONE_NUM, E_MAIL, KHYDDI_GUBUN, B_PARTID, JIBU_CODE)";

TEST_F(PharmRecordsTest, TheFirstRowGivesTheIdentityAndOptions)
{
    // Only the first of the two rows may be read; if the second were read, ISCODE would be '9'.
    base(QString::fromLatin1(kPharmColumns)
         + QStringLiteral(" VALUES ('행복약국', '1234-5678', '02-123-4567', '', '서울시', '1층', '김약사', 'A1', 'P1',"
                          " '77', '', '행복', '12345', '010-1111-2222', 'a@b.kr', '가나', 'BP', 'J01');")
         + QString::fromLatin1(kPharmColumns)
         + QStringLiteral(" VALUES ('둘째', '9', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '');"));
    // These option rows cover several cases: a duplicate key, keys with trailing spaces, padded
    // and over-long values, and a key in lower case.
    base(QStringLiteral("INSERT INTO PHARM_OPTION VALUES ('AutoCash', '1');"
                        "INSERT INTO PHARM_OPTION VALUES ('AutoCash', '2');"
                        "INSERT INTO PHARM_OPTION VALUES ('AutoCash_Co ', 'X');"
                        "INSERT INTO PHARM_OPTION VALUES ('SMS_NIGHTTIME ', ' 23 ');"
                        "INSERT INTO PHARM_OPTION VALUES ('SMS_PASSWORD', 'abcdefghijklmnopqrstuvwxyz');"
                        "INSERT INTO PHARM_OPTION VALUES ('CUSTOM_PW', '가나다라마바사아자차카');"
                        "INSERT INTO PHARM_OPTION VALUES ('HIRA_PW', '  keep  ');"
                        "INSERT INTO PHARM_OPTION VALUES ('smd_oldmaxday', '9');"));

    TVxPharmINI pharm(&connection);
    ASSERT_TRUE(pharm.LoadPharmInfo());
    EXPECT_EQ(pharm.NAME, QStringLiteral("행복약국"));
    EXPECT_EQ(pharm.ISCODE, QStringLiteral("1234-5678"));
    // POSTNO and COMCODE were inserted as '' and are expected to read as "0".
    EXPECT_EQ(pharm.POSTNO, QStringLiteral("0"));
    EXPECT_EQ(pharm.COMCODE, QStringLiteral("0"));
    EXPECT_EQ(pharm.SERIAL, QStringLiteral("77"));
    EXPECT_EQ(pharm.LICENCE, QStringLiteral("12345"));
    // KHYDDI_GUBUN is expected empty even though the row holds a value for it.
    EXPECT_EQ(pharm.KHYDDI_GUBUN, QString());
    EXPECT_EQ(pharm.JIBU_CODE, QStringLiteral("J01"));

    // Of the two AutoCash rows, the value of the later one ('2') is expected.
    EXPECT_EQ(pharm.AutoCash, QStringLiteral("2"));
    // The 'AutoCash_Co ' key leaves AutoCash_Co empty, whereas 'SMS_NIGHTTIME ' does fill its
    // field, with ' 23 ' trimmed to "23".
    EXPECT_EQ(pharm.AutoCash_Co, QString());
    EXPECT_EQ(pharm.SMS_NIGHTTIME, QStringLiteral("23"));
    // The 26 letters come back cut to their first 20, and the 11 Hangul characters of CUSTOM_PW
    // are cut to 10.
    EXPECT_EQ(pharm.SMS_PASSWORD, QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(pharm.CUSTOM_PW, QStringLiteral("가나다라마바사아자차"));
    // HIRA_PW keeps its spaces, unlike SMS_NIGHTTIME.
    EXPECT_EQ(pharm.HIRA_PW, QStringLiteral("  keep  "));
    // The key 'smd_oldmaxday', written in lower case, does not fill SMD_OLDMAXDAY.
    EXPECT_EQ(pharm.SMD_OLDMAXDAY, QString());
    // No option rows exist for these three, so the values come from the loader itself.
    EXPECT_EQ(pharm.VELMORYN, QStringLiteral("0"));
    EXPECT_EQ(pharm.VELMORSEND, QStringLiteral("1"));
    EXPECT_EQ(pharm.RT4400V5_STOP, QStringLiteral("1"));
}

TEST_F(PharmRecordsTest, AnEmptyPharmacyTableClearsTheIdentity)
{
    TVxPharmINI pharm(&connection);
    pharm.NAME = QStringLiteral("old");
    pharm.VELMORYN = QStringLiteral("9");
    // With no APT_PHARM row the load returns false and clears the identity, with ISCODE set to
    // "0". The options are not touched, so VELMORYN keeps the "9" set before the load.
    EXPECT_FALSE(pharm.LoadPharmInfo());
    EXPECT_EQ(pharm.NAME, QString());
    EXPECT_EQ(pharm.ISCODE, QStringLiteral("0"));
    EXPECT_EQ(pharm.VELMORYN, QStringLiteral("9"));
}

TEST_F(PharmRecordsTest, AMissingOptionalColumnStopsTheRestOfTheBlock)
{
    // The table is rebuilt with only the first 14 columns, ending at PHONE_NUM; E_MAIL,
    // KHYDDI_GUBUN, B_PARTID and JIBU_CODE are dropped.
    base(QStringLiteral("DROP TABLE APT_PHARM;"
                        "CREATE TABLE APT_PHARM (NAME VARCHAR, ISCODE VARCHAR, TEL VARCHAR, POSTNO VARCHAR,"
                        " ADDR1 VARCHAR, ADDR2 VARCHAR, AUTHNAME VARCHAR, AUTHID VARCHAR, PARTID VARCHAR,"
                        " SERIAL VARCHAR, COMCODE VARCHAR, COMNAME VARCHAR, LICENCE VARCHAR, PHONE_NUM VARCHAR);"
                        "INSERT INTO APT_PHARM VALUES ('약국', '', '', '12-3', '', '', '', '', '', '', '1-2', '',"
                        " 'L9', '010');"
                        "INSERT INTO PHARM_OPTION VALUES ('AutoCash', '1');"));
    TVxPharmINI pharm(&connection);
    pharm.E_MAIL = QStringLiteral("before@x");
    pharm.JIBU_CODE = QStringLiteral("J-old");
    pharm.VELMORYN = QStringLiteral("9");

    // The load still returns true and fills every column up to PHONE_NUM. Non-empty POSTNO and
    // COMCODE values stay as they were written.
    EXPECT_TRUE(pharm.LoadPharmInfo());
    EXPECT_EQ(pharm.NAME, QStringLiteral("약국"));
    EXPECT_EQ(pharm.POSTNO, QStringLiteral("12-3"));
    EXPECT_EQ(pharm.COMCODE, QStringLiteral("1-2"));
    EXPECT_EQ(pharm.LICENCE, QStringLiteral("L9"));
    EXPECT_EQ(pharm.PHONE_NUM, QStringLiteral("010"));
    // The missing columns leave E_MAIL and JIBU_CODE at their earlier values, and the option rows
    // after them are not read either.
    EXPECT_EQ(pharm.E_MAIL, QStringLiteral("before@x"));
    EXPECT_EQ(pharm.JIBU_CODE, QStringLiteral("J-old"));
    // The options are not loaded.
    EXPECT_EQ(pharm.AutoCash, QString());
    EXPECT_EQ(pharm.VELMORYN, QStringLiteral("9"));
}

TEST_F(PharmRecordsTest, NoPricingRowGivesTheBuiltInDefaults)
{
    // A DUR_USE option of '0' exists, yet DUR_USE is expected to be "1" below: with no APT_BASE
    // row the options are not applied.
    base(QStringLiteral("INSERT INTO PHARM_OPTION VALUES ('DUR_USE', '0');"));
    TVxBaseINI pricing(&connection);
    pricing.TRANS = QStringLiteral("T");
    pricing.TRANS_TIME = QStringLiteral("10");

    // With no pricing row the load returns 0 and sets the defaults listed below, while TRANS and
    // TRANS_TIME keep the values set before the load.
    EXPECT_EQ(pricing.LoadBaseOptions(), 0);
    const std::pair<QString, QString> expected[] = {
        {pricing.PROFIT, "30"},        {pricing.INVENTORY, "80"},     {pricing.FeeMode, "1"},
        {pricing.SALE_POWER_0, "500"}, {pricing.PERSON_1, "100"},     {pricing.BAG_PRICE, "0"},
        {pricing.PRO_DAYNOR, "2500"},  {pricing.PRO_NOR7, "17500"},   {pricing.PRO_INS5, "10000"},
        {pricing.RANGE_VALUE, "0.02"}, {pricing.HiraDurChkMode, "2"}, {pricing.DUR_USE, "1"},
        {pricing.DUR_USE_OTC, "1"},    {pricing.TRANS, "T"},          {pricing.TRANS_TIME, "10"},
    };
    for (const auto &[value, wanted] : expected)
        EXPECT_EQ(value, wanted);
}

TEST_F(PharmRecordsTest, APricingRowIsReadTrimmedWithTheReviewSwitches)
{
    // Of the two rows, only the first is read, and its padded values ' 25 ' and ' 500 ' come back
    // trimmed; the second row's '99' is never seen.
    base(QStringLiteral("INSERT INTO APT_BASE (PROFIT, SALE_COMM_0, SALE_POWER_0, COMP_INSU_0, COMP_COMM_0, BAG_PRICE,"
                        " TRANS, HiraDurChkMode) VALUES (' 25 ', '0', '0', '0', '0', ' 500 ', 'Y', '');"
                        "INSERT INTO APT_BASE (PROFIT) VALUES ('99');"));
    TVxBaseINI pricing(&connection);
    // Two rows are present, yet the load returns 1.
    EXPECT_EQ(pricing.LoadBaseOptions(), 1);
    EXPECT_EQ(pricing.PROFIT, QStringLiteral("25"));
    EXPECT_EQ(pricing.BAG_PRICE, QStringLiteral("500"));
    EXPECT_EQ(pricing.TRANS, QStringLiteral("Y"));
    // INVENTORY is not inserted, so it is NULL in the row and comes back empty.
    EXPECT_EQ(pricing.INVENTORY, QString());
    // With SALE_COMM_0, SALE_POWER_0, COMP_INSU_0 and COMP_COMM_0 all '0', FeeMode is "2"; after
    // SALE_COMM_0 becomes '1000' below, FeeMode is "1".
    EXPECT_EQ(pricing.FeeMode, QStringLiteral("2"));
    EXPECT_EQ(pricing.DUR_USE, QStringLiteral("1"));
    // An empty HiraDurChkMode in the row is expected to read as "2".
    EXPECT_EQ(pricing.HiraDurChkMode, QStringLiteral("2"));
    EXPECT_EQ(pricing.DUR_USE_OTC, QStringLiteral("0"));

    // This UPDATE changes both APT_BASE rows. The option values are given padded on purpose.
    base(QStringLiteral("UPDATE APT_BASE SET SALE_COMM_0 = '1000', HiraDurChkMode = '3';"
                        "INSERT INTO PHARM_OPTION VALUES ('DUR_USE', '0 ');"
                        "INSERT INTO PHARM_OPTION VALUES ('DUR_USE_OTC', ' 1');"));
    EXPECT_EQ(pricing.LoadBaseOptions(), 1);
    EXPECT_EQ(pricing.FeeMode, QStringLiteral("1"));
    // Unlike the APT_BASE values, the option values keep their spaces: "0 " and " 1".
    EXPECT_EQ(pricing.DUR_USE, QStringLiteral("0 "));
    EXPECT_EQ(pricing.HiraDurChkMode, QStringLiteral("3"));
    EXPECT_EQ(pricing.DUR_USE_OTC, QStringLiteral(" 1"));
}

TEST_F(PharmRecordsTest, APricingTableWithoutTheReviewModeColumnGivesOne)
{
    // When the HiraDurChkMode column is missing, HiraDurChkMode is expected to read as "1".
    base(QStringLiteral("ALTER TABLE APT_BASE DROP COLUMN HiraDurChkMode;"
                        "INSERT INTO APT_BASE (PROFIT) VALUES ('30');"
                        "INSERT INTO PHARM_OPTION VALUES ('DUR_USE', '0');"));
    TVxBaseINI pricing(&connection);
    EXPECT_EQ(pricing.LoadBaseOptions(), 1);
    EXPECT_EQ(pricing.HiraDurChkMode, QStringLiteral("1"));
}

} // namespace
