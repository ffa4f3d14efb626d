// What the display programs share: the names as shown, the clock, the
// database without login.
#include "core/db/DbSite.h"
#include "core/platform/SystemInfo.h"
#include "display/DisplayDatabase.h"
#include "display/DisplayName.h"
#include "display/DisplayPoll.h"
#include "support/TempDrive.h"

#include <QFile>

#include <gtest/gtest.h>

// displayName with true gives the trimmed text and with false replaces its last character with □;
// an empty or blank name still gives a lone □.
TEST(DisplayName, TrimsAndMasksTheLastCharacter)
{
    struct Case
    {
        // The raw name as stored, with spaces and all; full and masked are the expected results
        // for true and false.
        const char *paname;
        const char *full;
        const char *masked;
    };
    // For example, "  남궁민수 " trims to four characters and masks to "남궁민□". In the last case the
    // escaped bytes form one character, and one □ replaces all of it.
    const Case cases[] = {
        {"홍길동", "홍길동", "홍길□"},
        {"  남궁민수 ", "남궁민수", "남궁민□"},
        {"윤", "윤", "□"},
        {"", "", "□"},
        {"   ", "", "□"},
        {"김\xF0\xA0\x80\x80", "김\xF0\xA0\x80\x80", "김□"},
    };
    for (const Case &c : cases) {
        // Streaming the input names the failing case in the message.
        EXPECT_EQ(displayName(QString::fromUtf8(c.paname), true), QString::fromUtf8(c.full)) << c.paname;
        EXPECT_EQ(displayName(QString::fromUtf8(c.paname), false), QString::fromUtf8(c.masked)) << c.paname;
    }
}

// Seconds are dropped (09:05:59 shows 09:05), hours run 01 to 12 and are zero-padded, 00:30 reads
// 오전 12:30 and 12:00 reads 오후 12:00.
TEST(DisplayPoll, TheClockReadsMonthDayWeekdayAndTheTwelveHourTime)
{
    struct Case
    {
        QDateTime at;
        const char *text;
    };
    const Case cases[] = {
        {{QDate(2026, 3, 15), QTime(9, 5, 59)}, "3월 15일 (일) 오전 09:05"},
        {{QDate(2026, 3, 16), QTime(0, 30)}, "3월 16일 (월) 오전 12:30"},
        {{QDate(2026, 12, 1), QTime(12, 0)}, "12월 1일 (화) 오후 12:00"},
        {{QDate(2026, 12, 5), QTime(23, 59)}, "12월 5일 (토) 오후 11:59"},
        {{QDate(2026, 1, 2), QTime(13, 7)}, "1월 2일 (금) 오후 01:07"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DisplayPoll::clockText(c.at), QString::fromUtf8(c.text));
}

class DisplayDatabaseTest : public TempDriveTest
{
protected:
    // DisplayDatabase::open sets DbSite's embedded state, which would otherwise carry into the
    // next test.
    void TearDown() override { DbSite::clearEmbedded(); }

    // Writes the host INI with CRLF lines: PATH is the server and DBCONTYPE the provider, both as
    // Latin-1.
    void hostIni(const QString &server, const QString &provider)
    {
        ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/RT4400V6.INI"),
                                    "[DATAPATH]\r\nPATH=" + server.toLatin1()
                                        + "\r\nDBCONTYPE=" + provider.toLatin1() + "\r\n"));
    }
    // The permission mode decides whether open reads the password: owner-only is used, while a
    // file others can read is ignored.
    void passwordFile(const QByteArray &text, QFileDevice::Permissions mode)
    {
        const QString path = QStringLiteral("RT4400V6/Contents/TolvanePlus/Login.ini");
        ASSERT_TRUE(drive.writeFile(path, text, mode));
    }

    // The program's own folder, from which hostIniPath finds C:\RT4400V6\RT4400V6.INI.
    const QString programDir = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\");
};

TEST_F(DisplayDatabaseTest, TheHostIniLiesInTheExeFolderOnlyForAProgramFolderNamingIt)
{
    EXPECT_EQ(DisplayDatabase::hostIniPath(programDir), QStringLiteral("C:\\RT4400V6\\RT4400V6.INI"));
    EXPECT_EQ(DisplayDatabase::hostIniPath(QStringLiteral("C:\\RT4400V6\\EXE\\")),
              QStringLiteral("C:\\RT4400V6\\EXE\\RT4400V6.INI"));
    // A folder that is neither the program folder nor RT4400V6's EXE falls back to the fixed
    // C:\RT4400V6 path.
    EXPECT_EQ(DisplayDatabase::hostIniPath(QStringLiteral("C:\\rt\\exe\\")),
              QStringLiteral("C:\\RT4400V6\\RT4400V6.INI"));
}

// A SQL Server site: the sa login with the password of the private file,
// quoted where it holds a separator; a file others may read is not used.
TEST_F(DisplayDatabaseTest, ASqlServerSiteUsesTheSaPasswordOfThePrivateFile)
{
    // The provider goes into the string as written, trailing semicolon included.
    hostIni(QStringLiteral("COUNTER1"), QStringLiteral("SQLOLEDB.1;"));
    passwordFile("[CustomerDisplay]\r\nPassword=pa;ss\r\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    DisplayDatabase::Site site = DisplayDatabase::open(programDir);
    EXPECT_EQ(site.server, QStringLiteral("COUNTER1"));
    EXPECT_FALSE(site.embedded);
    EXPECT_FALSE(DbSite::isEmbedded());
    // The sa login is fixed, and the RT4405 instance is appended to the server name.
    EXPECT_EQ(site.connectionString,
              QStringLiteral("Provider=SQLOLEDB.1;Password=\"pa;ss\";Persist Security Info=True;"
                             "User ID=sa;Data Source=COUNTER1\\RT4405"));

    passwordFile("[CustomerDisplay]\r\nPassword=secret\r\n",
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    site = DisplayDatabase::open(programDir);
    EXPECT_FALSE(site.connectionString.contains(QLatin1String("secret")));
    EXPECT_TRUE(site.connectionString.startsWith(QLatin1String("Provider=SQLOLEDB.1;Password=;")));
}

TEST_F(DisplayDatabaseTest, AnEmbeddedSiteRunsOnTheDataFolderOfItsServer)
{
    passwordFile("[CustomerDisplay]\r\nPassword=secret\r\n",
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The lower-cased computer name still counts as this machine, so the data folder is the local
    // one.
    hostIni(SystemInfo::computerName().toLower(), QStringLiteral("SQLite;"));
    DisplayDatabase::Site site = DisplayDatabase::open(programDir);
    EXPECT_TRUE(site.embedded);
    EXPECT_TRUE(DbSite::isEmbedded());
    EXPECT_EQ(DbSite::dataFolder(), QStringLiteral("C:\\RT4400V6\\DATA"));
    // No password is read for it.
    EXPECT_FALSE(site.connectionString.contains(QLatin1String("secret")));

    hostIni(QStringLiteral("OTHERPC"), QStringLiteral("SQLite"));
    site = DisplayDatabase::open(programDir);
    // Any other server gives its UNC share.
    EXPECT_EQ(DbSite::dataFolder(), QStringLiteral("\\\\OTHERPC\\RT4400V6\\DATA"));
}

TEST_F(DisplayDatabaseTest, NoServerOrOneThatIsNoComputerNameGivesNoSite)
{
    // Before any host INI is written, open finds no server.
    EXPECT_TRUE(DisplayDatabase::open(programDir).server.isEmpty()); // no host INI
    // Each value is refused: empty, blank, one holding a separator, and ones holding path parts.
    for (const char *server : {"", "  ", "PC;Provider=SQLite", "..\\x", "PC\\OTHER"}) {
        hostIni(QString::fromLatin1(server), QStringLiteral("SQLOLEDB.1;"));
        const DisplayDatabase::Site site = DisplayDatabase::open(programDir);
        EXPECT_TRUE(site.server.isEmpty()) << server;
        EXPECT_TRUE(site.connectionString.isEmpty()) << server;
    }
}
