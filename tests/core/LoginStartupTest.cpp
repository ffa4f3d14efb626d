/*
 * Drives the start-up object TLOGIN_CLASS on a temporary drive and checks what it decides and
 * leaves behind: whether this PC is the database server or a client of the one named by [DATAPATH]
 * PATH in the host INI, which address it connects to, which service calls it makes, which
 * databases it attaches or only checks, what it writes back to the INI and which message boxes it
 * shows. The start-up fills process-wide state (LOGIN_CLASS, LoginShared, the connection pool,
 * DbSite's attached list, the wait clock and HostDir), so SetUp primes the fakes and TearDown
 * returns each of these to its starting value. The last tests check LoginChecks' value rules and
 * the connection strings LoginStrings builds, with no start-up at all.
 */
#include "DbFileSql.h"

#include "core/LOGIN_CLASS.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/db/AdoConnection.h"
#include "core/db/ConnectionString.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "core/platform/CodePage.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"

#include "support/FakeClock.h"
#include "support/FakeNameResolver.h"
#include "support/FakeServiceControl.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/TempDrive.h"

#include "standins/host/HostDatabases.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The server reads its data from this local folder.
const QString kServerData = QStringLiteral("C:\\RT4400V6\\DATA");
// The same folder as a client sees it through the server's share; the client tests make their
// databases here.
const QString kClientData = QStringLiteral("\\\\SERVER01\\RT4400V6\\DATA");
// The server's instance as a service name; the part after '$' is the suffix the connection strings
// put after the address.
const QString kServerInstance = QStringLiteral("MSSQL$RT4405");
// A second local instance, which a client finds running and stops.
const QString kLocalInstance = QStringLiteral("MSSQL$RT4400");

// The start-up on a temporary drive with the embedded engine: this PC is
// "COUNTER-PC" at 192.168.0.20; the name service, the service manager, the
// clock and the message boxes are fakes.
class LoginStartupTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        // Must be set before any start-up; the INI path and the expected backup folder are built
        // under it.
        HostDir = QStringLiteral("C:\\RT4400V6");
        // Two local addresses: the server writes the non-loopback one to its address file, and the
        // client tests show a server address is treated differently by whether it falls among
        // these networks.
        resolver.setLocalAddresses({QStringLiteral("127.0.0.1"), QStringLiteral("192.168.0.20")});
        // Running by default, so tests that don't care about the instance see only a state query
        // and no start.
        services.service(kServerInstance).states = {ServiceState::Running};
        // The retry wait of the yearly check passes without waiting.
        setWaitMsClock({[this] { return m_ticks += 500; }, [](uint32_t) {}});
    }

    void TearDown() override
    {
        // Without these resets the next test would begin with this test's login object, shared
        // record, pooled connections, embedded flag or fake wait clock.
        LOGIN_CLASS.reset();
        LoginShared = TLoginSharedRecord{};
        DbConnectionPool::closeAll();
        DbSite::clearEmbedded();
        // Restored because several tests compare attachedDatabases() with coreDatabases().
        DbSite::setAttachedDatabases(DbSite::coreDatabases());
        setWaitMsClock({});
        HostDir.clear();
    }

    void writeHostIni(const QStringList &lines)
    {
        // Every file begins with [DATAPATH] and the embedded engine's provider; the given lines
        // follow in that section until one opens another. An empty list leaves PATH out, which the
        // server tests treat like an empty PATH.
        QStringList all = {QStringLiteral("[DATAPATH]"), QStringLiteral("DBCONTYPE=SQLite;")};
        all << lines;
        // Written as Windows-949 text with CRLF line ends, the final CRLF included.
        ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/RT4400V6.INI"),
                                    CodePage::toWindows949(all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))));
    }

    QString hostIni(const QString &section, const QString &key) const
    {
        return IniFile(QStringLiteral("C:\\RT4400V6\\RT4400V6.INI")).readString(section, key, QStringLiteral("<none>"));
    }

    // The host databases of the day (the core ones and the two yearly ones)
    // without demo content, except those named in `without`.
    void makeDatabases(const QString &folder, const QStringList &without = {})
    {
        QString error;
        // false leaves demo content out; Clock::now() reads the fake clock, so the yearly
        // databases are those of the fake day. Each name in `without` then loses its file.
        ASSERT_TRUE(HostDatabases::create(HostPath::toLocal(folder), false, Clock::now(), &error))
            << error.toStdString();
        for (const QString &name : without)
            ASSERT_TRUE(QFile::remove(DbFileSql::fileOf(folder, name)));
    }

    // Runs the start-up as the settings load does.
    TLOGIN_CLASS &login()
    {
        // Assigning a new object destroys the previous one, so each call, as in the loops, is a
        // full fresh start-up.
        LOGIN_CLASS = std::make_unique<TLOGIN_CLASS>();
        return *LOGIN_CLASS;
    }

    // The local name is lower case here; the server tests expect it upper-cased, as "COUNTER-PC",
    // in Server, LoginShared and the INI.
    FakeNameResolver resolver{QStringLiteral("counter-pc")};
    FakeServiceControl services;
    // The opening-time test expects this clock's 09:05:30 stamped as "0905", and ReadIni's Date is
    // this day as yyyy-MM-dd.
    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 5, 30))};
    ScriptedMessagePresenter messages;
    // Advanced 500 per read of the wait clock, so a total of 2000 means at least four reads.
    uint32_t m_ticks = 0;
};

TEST_F(LoginStartupTest, EmptyPathMakesThisPcTheServer)
{
    writeHostIni({QStringLiteral("PATH=")});
    makeDatabases(kServerData);

    TLOGIN_CLASS &l = login();
    // The PATH check below follows WriteIni(true), which writes the name the start-up chose.
    l.WriteIni(true);

    EXPECT_TRUE(l.isConnected());
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(l.Server, QStringLiteral("COUNTER-PC"));
    EXPECT_EQ(hostIni(QStringLiteral("DATAPATH"), QStringLiteral("PATH")), QStringLiteral("COUNTER-PC"));
    EXPECT_EQ(LoginShared.DataFolder, kServerData);
    EXPECT_EQ(LoginShared.ServerAddress, QStringLiteral("COUNTER-PC"));
    EXPECT_TRUE(LoginShared.User.isEmpty());
    // With no user in the INI the string takes integrated security, master as catalog, and the
    // upper-cased name plus the instance suffix as data source.
    EXPECT_EQ(l.connectionString(),
              QStringLiteral("Provider=SQLite;Integrated Security=SSPI;Persist Security Info=False;"
                             "Initial Catalog=master;Packet Size=4096;Data Source=COUNTER-PC\\RT4405"));
    EXPECT_TRUE(DbSite::isEmbedded());
    EXPECT_EQ(DbSite::attachedDatabases(), DbSite::coreDatabases());
    // The server tells clients in other networks its address.
    EXPECT_EQ(drive.readFile(QStringLiteral("RT4400V6/Temp/SERVERIP.txt")), QByteArray("192.168.0.20\r\n"));
    // Exactly one call: the running instance is only queried, never started.
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("state COUNTER-PC MSSQL$RT4405")});
}

TEST_F(LoginStartupTest, ServerPcStartsItsStoppedInstance)
{
    // The lower-case PATH still names this PC, so it acts as server; the instance goes Stopped,
    // then after the start StartPending and Running.
    writeHostIni({QStringLiteral("PATH=counter-pc")});
    makeDatabases(kServerData);
    FakeServiceControl::Service &instance = services.service(kServerInstance);
    instance.states = {ServiceState::Stopped};
    instance.afterStart = {ServiceState::StartPending, ServiceState::Running};

    EXPECT_TRUE(login().isConnected());
    // The start is addressed with the name as PATH wrote it, in lower case.
    EXPECT_TRUE(services.calls.contains(QStringLiteral("start counter-pc MSSQL$RT4405")));
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(LoginStartupTest, ClientInTheSameNetworkUsesTheResolvedAddress)
{
    writeHostIni({QStringLiteral("PATH=SERVER01")});
    makeDatabases(kClientData);
    // The name resolves to an address beside this PC's own, and the share's address file names
    // another; the expected address is the resolved one, so the file is not used here.
    resolver.setHost(QStringLiteral("SERVER01"), {QStringLiteral("192.168.0.10")});
    // "../unc/SERVER01/..." is where the temporary drive keeps the server's share.
    ASSERT_TRUE(drive.writeFile(QStringLiteral("../unc/SERVER01/RT4400V6/TEMP/SERVERIP.txt"), "10.9.9.9\r\n"));
    FakeServiceControl::Service &stray = services.service(kLocalInstance);
    stray.states = {ServiceState::Running};
    stray.afterStop = {ServiceState::StopPending, ServiceState::Stopped};

    TLOGIN_CLASS &l = login();

    EXPECT_TRUE(l.isConnected());
    EXPECT_EQ(LoginShared.ServerAddress, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(LoginShared.DataFolder, kClientData);
    EXPECT_TRUE(l.connectionString().endsWith(QStringLiteral("Data Source=192.168.0.10\\RT4405")));
    // The stray local instance is stopped and no longer starts by itself;
    // the server's instance is not the client's to start.
    EXPECT_TRUE(services.calls.contains(QStringLiteral("stop  MSSQL$RT4400")));
    EXPECT_TRUE(services.service(kLocalInstance).startsOnDemand);
    EXPECT_FALSE(services.calls.join(QLatin1Char('\n')).contains(kServerInstance));
    // The client writes no address file of its own, or leaves it empty.
    EXPECT_FALSE(drive.readFile(QStringLiteral("RT4400V6/Temp/SERVERIP.txt")).size() > 0);
}

TEST_F(LoginStartupTest, ClientInAnotherNetworkReadsTheServersAddressFile)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> file;
        QString address;
    };
    // Only the first line counts and every space in it is dropped, so the spaced first line gives
    // a clean address; a missing or empty file, text that is not an address and an octet over 255
    // fall back to the name from PATH, not to the resolved address.
    const Case cases[] = {
        {"address file", QByteArray(" 172.16. 0.9 \r\n10.0.0.1\r\n"), QStringLiteral("172.16.0.9")},
        {"no file", std::nullopt, QStringLiteral("SERVER01")},
        {"empty file", QByteArray(), QStringLiteral("SERVER01")},
        {"not an address", QByteArray("SERVER01;Initial File Name=x\r\n"), QStringLiteral("SERVER01")},
        {"out of range", QByteArray("300.1.1.1\r\n"), QStringLiteral("SERVER01")},
    };
    writeHostIni({QStringLiteral("PATH=SERVER01")});
    makeDatabases(kClientData);
    // This resolved address lies outside this PC's two networks, which sends the client to the
    // share's address file.
    resolver.setHost(QStringLiteral("SERVER01"), {QStringLiteral("10.1.2.3")});
    const QString file = QStringLiteral("../unc/SERVER01/RT4400V6/TEMP/SERVERIP.txt");
    for (const Case &c : cases) {
        // One drive serves every case, so the file is removed first; the result is ignored because
        // the file may be absent.
        QFile::remove(drive.path(file));
        if (c.file) {
            ASSERT_TRUE(drive.writeFile(file, *c.file));
        }
        login();
        EXPECT_EQ(LoginShared.ServerAddress, c.address) << c.name;
        // Each case still connects, whatever the address came from.
        EXPECT_TRUE(LOGIN_CLASS->isConnected()) << c.name;
    }
}

TEST_F(LoginStartupTest, ServerWhoseInstanceCannotStartShowsTheMessage)
{
    // No PATH key makes this PC the server.
    writeHostIni({});
    makeDatabases(kServerData);
    FakeServiceControl::Service &instance = services.service(kServerInstance);
    instance.states = {ServiceState::Stopped};
    // The instance refuses the start, so it never leaves Stopped.
    instance.accepts = false;

    TLOGIN_CLASS &l = login();

    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &m = messages.requests().first();
    EXPECT_EQ(m.kind, MessageRequest::Kind::User);
    EXPECT_EQ(m.caption, QStringLiteral("서버확인"));
    EXPECT_EQ(m.text, QStringLiteral("서버 구동중 오류가 발생했습니다."));
    EXPECT_EQ(m.buttons, QStringList{QStringLiteral("확인")});
    EXPECT_EQ(m.icon, 2);
    // The failed start leaves no main connection, no shared query and an empty connection string.
    EXPECT_EQ(l.MainConnection, nullptr);
    EXPECT_EQ(LoginShared.Query1, nullptr);
    EXPECT_TRUE(l.connectionString().isEmpty());
}

TEST_F(LoginStartupTest, ServerWithoutTheBaseDatabaseShowsTheInstallMessage)
{
    writeHostIni({});
    // Only the base database's file is removed; unlike a missing core database, this ends the
    // start-up with the install message and no connection.
    makeDatabases(kServerData, {QStringLiteral("RT_BASE")});

    TLOGIN_CLASS &l = login();

    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &m = messages.requests().first();
    EXPECT_EQ(m.caption, QStringLiteral("설치확인"));
    EXPECT_EQ(m.text, QStringLiteral("RT4400 V6가 정상적으로 설치되지 않았습니다.|전체 설치파일을 다운받아 설치해 주십시오."));
    EXPECT_EQ(m.buttons, QStringList{QStringLiteral("확인")});
    EXPECT_EQ(m.icon, 2);
    EXPECT_EQ(l.MainConnection, nullptr);
}

TEST_F(LoginStartupTest, NoWorkingLoginGivesNoMessageAndNoConnection)
{
    writeHostIni({});
    // No databases are made and the base file exists as 4096 bytes of junk: the connection fails
    // with no message at all, unlike a missing base file.
    ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/DATA/RT_BASE.sqlite"), QByteArray(4096, 'x')));

    TLOGIN_CLASS &l = login();

    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(l.MainConnection, nullptr);
    EXPECT_TRUE(l.connectionString().isEmpty());
    EXPECT_TRUE(LoginShared.ConnectionString.isEmpty());
}

TEST_F(LoginStartupTest, MissingCoreDatabaseGivesOneMessageAndTheNextIsAttached)
{
    writeHostIni({});
    makeDatabases(kServerData, {QStringLiteral("RT_DRUG")});

    TLOGIN_CLASS &l = login();

    // A missing core database other than the base gets one plain message naming it.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("RT_DRUG 데이터 베이스 연결에 실패 했습니다.")});
    EXPECT_EQ(messages.requests().value(0).kind, MessageRequest::Kind::Plain);
    // The other four are attached in this order with RT_DRUG left out, and the start-up stays
    // connected.
    EXPECT_EQ(DbSite::attachedDatabases(), (QStringList{QStringLiteral("RT_BASE"), QStringLiteral("RT_PRES"),
                                                        QStringLiteral("RT_EDISEND"), QStringLiteral("RT_EDIRECE")}));
    EXPECT_TRUE(l.isConnected());
}

TEST_F(LoginStartupTest, OpeningTimeIsStampedOnlyWhenEmptyAndBeginTransIsCleared)
{
    writeHostIni({});
    makeDatabases(kServerData);
    // Two CD_BASE rows with an empty fourth field, for the fake clock's day and the day before,
    // and two CD_PRG_VERSION rows, one of them 'BeginTrans'.
    ASSERT_TRUE(DbFileSql::exec(kServerData, QStringLiteral("RT_BASE"),
                                    QStringLiteral("INSERT INTO CD_BASE VALUES ('20260315', 0, 12, '');"
                                                   "INSERT INTO CD_BASE VALUES ('20260314', 0, 40, '');"
                                                   "INSERT INTO CD_PRG_VERSION VALUES ('BeginTrans');"
                                                   "INSERT INTO CD_PRG_VERSION VALUES ('V6.1');")));
    login();
    const auto openTime = [](const char *date) {
        return DbFileSql::scalar(kServerData, QStringLiteral("RT_BASE"),
                                     QStringLiteral("SELECT OPENTIME FROM CD_BASE WHERE CD_DT_APPL = '%1'")
                                         .arg(QLatin1String(date)));
    };
    // Today's empty field gets the clock's hour and minute with seconds dropped, 09:05:30 giving
    // "0905"; the day before is left alone.
    EXPECT_EQ(openTime("20260315"), QStringLiteral("0905"));
    EXPECT_EQ(openTime("20260314"), QString());
    // The 'BeginTrans' row is deleted and 'V6.1' kept.
    EXPECT_EQ(DbFileSql::scalar(kServerData, QStringLiteral("RT_BASE"),
                                    QStringLiteral("SELECT group_concat(CD_NAME) FROM CD_PRG_VERSION")),
              QStringLiteral("V6.1"));

    // A second start-up the same day keeps the first opening time.
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(13, 40)));
    // At 13:40 the field is already filled; an overwrite would show "1340".
    login();
    EXPECT_EQ(openTime("20260315"), QStringLiteral("0905"));
}

TEST_F(LoginStartupTest, YearlyDatabasesAreCheckedTwiceBeforeTheMessage)
{
    writeHostIni({});
    makeDatabases(kServerData);
    // Beside the two yearly databases of the day: a damaged one, and a file
    // whose name is not a database name.
    ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/DATA/YEAR_RT_2023.sqlite"), QByteArray(4096, 'x')));
    // The ';' in this name fails the database-name rule, so this file gets no message at all.
    ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/DATA/YEAR_RT_20;22.sqlite"), QByteArray(4096, 'x')));

    TLOGIN_CLASS &l = login();

    // The damaged file gets a single message although it is checked twice; its text joins the name
    // to the rest without a space, unlike the core message.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("YEAR_RT_2023데이터 베이스 연결에 실패 했습니다.")});
    // The wait between the two checks ran through the fake clock: at least four reads at 500 each.
    EXPECT_GE(m_ticks, 2000u);
    // The yearly databases are only checked, never attached.
    EXPECT_EQ(DbSite::attachedDatabases(), DbSite::coreDatabases());
    EXPECT_TRUE(l.isConnected());
}

TEST_F(LoginStartupTest, ReadIniCutsAndWriteIniKeepsWhatTheFileHeld)
{
    // Values longer than the fields hold, a colour that is not a number, a count with a trailing
    // unit, unknown keys and another program's section.
    writeHostIni({
        QStringLiteral("[사용자]"),
        QStringLiteral("사용자ID=ABCDEFGHIJKL"),
        QStringLiteral("사용자이름=가나다라마바"),
        QStringLiteral("비밀번호=1234567"),
        QStringLiteral("사용등급=B"),
        QStringLiteral("MYCOLORSET=파랑"),
        QStringLiteral("MYFONTSIZE=12"),
        QStringLiteral("AUTOLOGIN=1"),
        QStringLiteral("메모=그대로"),
        QStringLiteral("[백업파일폴더]"),
        QStringLiteral("데이타 백업숫자=15개"),
        QStringLiteral("[다른 프로그램]"),
        QStringLiteral("값=1"),
    });
    makeDatabases(kServerData);

    TLOGIN_CLASS &l = login();
    // The backup count is put right at once.
    EXPECT_EQ(hostIni(QStringLiteral("백업파일폴더"), QStringLiteral("데이타 백업숫자")), QStringLiteral("15"));
    EXPECT_EQ(l.BackupCount, 15);
    // The 12-letter ID keeps 10, the 6-letter name keeps 5, the 7-digit password keeps 5, and the
    // non-numeric colour reads as 0.
    EXPECT_EQ(l.UserID, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(l.UserName, QStringLiteral("가나다라마"));
    EXPECT_EQ(l.Password, QStringLiteral("12345"));
    EXPECT_EQ(l.Grade, QStringLiteral("B"));
    EXPECT_EQ(l.ColorSet, 0);
    EXPECT_EQ(l.FontSize, 12);
    EXPECT_TRUE(l.AutoLogin);
    // Keys absent from the file take defaults: AutoStart off, Date from the fake clock, the IME,
    // font colour and show mode shown, the backup folder under HostDir, and the provider from
    // DBCONTYPE.
    EXPECT_FALSE(l.AutoStart);
    EXPECT_EQ(l.Date, QStringLiteral("2026-03-15"));
    EXPECT_EQ(l.ImeMode, QStringLiteral("한국어(한글)"));
    EXPECT_EQ(l.FontColor, QStringLiteral("B"));
    EXPECT_EQ(l.ShowMode, QStringLiteral("1"));
    EXPECT_EQ(l.BackupDir, QStringLiteral("C:\\RT4400V6\\DATA_BACKUP"));
    EXPECT_EQ(l.Provider, QStringLiteral("SQLite;"));

    // Fields left as read don't overwrite the file: the uncut ID, name and password and the colour
    // text stay, as do unknown keys and other sections.
    l.WriteIni(true);
    const QString section = QStringLiteral("사용자");
    EXPECT_EQ(hostIni(section, QStringLiteral("사용자ID")), QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(hostIni(section, QStringLiteral("사용자이름")), QStringLiteral("가나다라마바"));
    EXPECT_EQ(hostIni(section, QStringLiteral("비밀번호")), QStringLiteral("1234567"));
    EXPECT_EQ(hostIni(section, QStringLiteral("MYCOLORSET")), QStringLiteral("파랑"));
    EXPECT_EQ(hostIni(section, QStringLiteral("메모")), QStringLiteral("그대로"));
    EXPECT_EQ(hostIni(QStringLiteral("다른 프로그램"), QStringLiteral("값")), QStringLiteral("1"));
    // Keys that were missing are written with the values the fields hold.
    EXPECT_EQ(hostIni(section, QStringLiteral("날짜")), QStringLiteral("2026-03-15"));
    EXPECT_EQ(hostIni(section, QStringLiteral("AUTOSTART")), QStringLiteral("0"));
    EXPECT_EQ(hostIni(section, QStringLiteral("IMEMODE")), QStringLiteral("한국어(한글)"));
    EXPECT_EQ(hostIni(QStringLiteral("DATAPATH"), QStringLiteral("PATH")), QStringLiteral("COUNTER-PC"));

    // What the program changed reaches the file.
    l.UserName = QStringLiteral("홍길동");
    l.AutoLogin = false;
    l.WriteIni(true);
    // Changed fields do reach the file, booleans as "0" and "1".
    EXPECT_EQ(hostIni(section, QStringLiteral("사용자이름")), QStringLiteral("홍길동"));
    EXPECT_EQ(hostIni(section, QStringLiteral("AUTOLOGIN")), QStringLiteral("0"));
}

TEST_F(LoginStartupTest, RefusedPathEndsTheStartUpWithoutActingAsTheServer)
{
    // A connection-string fragment, a name with a space and a name with a UNC prefix; each fails
    // the server-name rule.
    const QString refused[] = {
        QStringLiteral("SERVER01;Initial File Name=C:\\x"),
        QStringLiteral("약국 서버"),
        QStringLiteral("\\\\SERVER01"),
    };
    makeDatabases(kServerData);
    // Were this PC taken for the server, it would start its instance.
    FakeServiceControl::Service &instance = services.service(kServerInstance);
    // A start of the stopped instance or a stop of the running local one would show in the calls
    // if this PC were taken for server or client.
    instance.states = {ServiceState::Stopped};
    instance.afterStart = {ServiceState::StartPending, ServiceState::Running};
    services.service(kLocalInstance).states = {ServiceState::Running};
    for (const QString &path : refused) {
        SCOPED_TRACE(path.toStdString());
        writeHostIni({QStringLiteral("PATH=") + path});
        // The presenter and the service fake live across iterations, so both are cleared for each
        // path.
        messages.clear();
        services.calls.clear();

        TLOGIN_CLASS &l = login();
        // Even after WriteIni(true), which elsewhere writes the chosen name, PATH keeps the
        // refused text.
        l.WriteIni(true);

        ASSERT_EQ(messages.requests().size(), 1);
        const MessageRequest &m = messages.requests().first();
        EXPECT_EQ(m.kind, MessageRequest::Kind::User);
        EXPECT_EQ(m.caption, QStringLiteral("설정확인"));
        EXPECT_EQ(m.text, QStringLiteral("C:\\RT4400V6\\RT4400V6.INI의 [DATAPATH] PATH 값은 서버 컴퓨터의 이름으로 "
                                         "쓸 수 없습니다.|서버 컴퓨터의 이름이나 IP 주소로 고친 뒤 다시 실행해 주십시오."));
        EXPECT_EQ(m.buttons, QStringList{QStringLiteral("확인")});
        EXPECT_EQ(m.icon, 2);
        // No service call of any kind, not even a state query.
        EXPECT_TRUE(services.calls.isEmpty()) << services.calls.join(QLatin1Char('/')).toStdString();
        EXPECT_FALSE(QFile::exists(drive.path(QStringLiteral("RT4400V6/Temp/SERVERIP.txt"))));
        EXPECT_EQ(l.MainConnection, nullptr);
        EXPECT_EQ(LoginShared.Query1, nullptr);
        EXPECT_TRUE(LoginShared.ConnectionString.isEmpty());
        // The host suite's own value is left as it stands.
        EXPECT_EQ(hostIni(QStringLiteral("DATAPATH"), QStringLiteral("PATH")), path);
    }
}

TEST_F(LoginStartupTest, HangulServerNameIsAClientsServer)
{
    const QString data = QStringLiteral("\\\\약국서버\\RT4400V6\\DATA");
    writeHostIni({QStringLiteral("PATH=약국서버")});
    makeDatabases(data);
    resolver.setHost(QStringLiteral("약국서버"), {QStringLiteral("192.168.0.10")});

    TLOGIN_CLASS &l = login();

    EXPECT_TRUE(l.isConnected());
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(l.Server, QStringLiteral("약국서버"));
    EXPECT_EQ(LoginShared.DataFolder, data);
    EXPECT_EQ(LoginShared.ServerAddress, QStringLiteral("192.168.0.10"));
    // A Hangul name counts as another computer: no call on the server instance and no address
    // file.
    EXPECT_FALSE(services.calls.join(QLatin1Char('\n')).contains(kServerInstance));
    EXPECT_FALSE(QFile::exists(drive.path(QStringLiteral("RT4400V6/Temp/SERVERIP.txt"))));
}

TEST_F(LoginStartupTest, UnknownProviderFallsBackToTheDefault)
{
    // DBCONTYPE carries an extra key after a known provider; the whole value fails isProvider and
    // the default replaces it. The object is built directly, so construction alone reads the INI.
    ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/RT4400V6.INI"),
                                "[DATAPATH]\r\nDBCONTYPE=SQLOLEDB.1;Data Source=evil;\r\n"));
    TLOGIN_CLASS l;
    EXPECT_EQ(l.Provider, QStringLiteral("SQLNCLI.1;"));
}

TEST(LoginChecks, ServerNamesAreWhatWindowsAllowsAComputer)
{
    // Non-Latin letters, dots, '-', '_', '$', '#', parentheses, a leading hyphen and a bare IPv4
    // address all pass.
    const char *accepted[] = {
        "SERVER01", "pharm-2.local", "192.168.0.10", "약국서버", "약국-PC_2", "DESKTOP-7QK2M1F", "서버.pharm.local",
        "PC(2)", "ROOM#1", "A$", "x", "Ünïcode-PC", "カウンター", "-LEADING-HYPHEN",
    };
    // Refused: empty, the connection-string separators ; = ' " { }, blanks, control and zero-width
    // characters, slashes, instance or port suffixes, a protocol prefix, an IPv6 colon, wildcard,
    // pipe and bracket signs, '+', and names starting with a dot. "A\x01" "B" is split so B is not
    // read as another hex digit of the escape.
    const char *refused[] = {
        "", "A;B", "A=B", "A'B", "A\"B", "{A}", "A B", "A\tB", "A\x01" "B", "A\u200bB", "\\\\SERVER01", "SERVER/01",
        "SERVER01\\RT4405", "SERVER01,1433", "tcp:SERVER01", "fe80::1", "A*", "A?", "<A>", "A|B", "[A]", "A+B",
        "..", ".hidden",
    };
    for (const char *name : accepted)
        EXPECT_TRUE(LoginChecks::isServerName(QString::fromUtf8(name))) << name;
    for (const char *name : refused)
        EXPECT_FALSE(LoginChecks::isServerName(QString::fromUtf8(name))) << name;
    // 253 characters pass and 254 fail.
    EXPECT_TRUE(LoginChecks::isServerName(QString(253, QLatin1Char('a'))));
    EXPECT_FALSE(LoginChecks::isServerName(QString(254, QLatin1Char('a'))));
}

TEST(LoginChecks, Values)
{
    // Exactly four parts, each at most 255.
    EXPECT_TRUE(LoginChecks::isIPv4Address(QStringLiteral("10.0.0.255")));
    EXPECT_FALSE(LoginChecks::isIPv4Address(QStringLiteral("10.0.0")));
    EXPECT_FALSE(LoginChecks::isIPv4Address(QStringLiteral("10.0.0.256")));
    EXPECT_TRUE(LoginChecks::isDatabaseName(QStringLiteral("YEAR_RT_2024")));
    // A name of only digits, or one carrying brackets and more SQL, fails.
    EXPECT_FALSE(LoginChecks::isDatabaseName(QStringLiteral("YEAR_RT_2024]; DROP")));
    EXPECT_FALSE(LoginChecks::isDatabaseName(QStringLiteral("2024")));
    // A known provider passes with or without its final ';', but not with any key after it, and an
    // unknown name fails.
    EXPECT_TRUE(LoginChecks::isProvider(QStringLiteral("SQLNCLI.1;")));
    EXPECT_TRUE(LoginChecks::isProvider(QStringLiteral("SQLOLEDB.1")));
    EXPECT_TRUE(LoginChecks::isProvider(QStringLiteral("SQLite;")));
    EXPECT_FALSE(LoginChecks::isProvider(QStringLiteral("SQLNCLI.1;User ID=sa;")));
    EXPECT_FALSE(LoginChecks::isProvider(QStringLiteral("Jet.4")));
    EXPECT_EQ(LoginChecks::connectionValue(QStringLiteral("sa")), QStringLiteral("sa"));
    // p;w"d holds ';' and '"', so it is wrapped in double quotes with the inner quote doubled; a
    // leading space also forces quotes; plain "sa" stays bare.
    EXPECT_EQ(LoginChecks::connectionValue(QStringLiteral("p;w\"d")), QStringLiteral("\"p;w\"\"d\""));
    EXPECT_EQ(LoginChecks::connectionValue(QStringLiteral(" x")), QStringLiteral("\" x\""));
}

TEST(LoginStrings, TheServersFormsWithValuesKeptWhole)
{
    using namespace LoginStrings;
    const QString provider = QStringLiteral("SQLNCLI.1;");
    const QString address = QStringLiteral("192.168.0.10");
    // With a user the probe string carries password, persisted security info and user; with none,
    // integrated security. A provider given without ';' gets one, and the data source is the
    // address plus the instance suffix.
    EXPECT_EQ(probeString(provider, address, QStringLiteral("sa"), QStringLiteral("pw")),
              QStringLiteral("Provider=SQLNCLI.1;Password=pw;Persist Security Info=True;User ID=sa;"
                             "Data Source=192.168.0.10\\RT4405"));
    EXPECT_EQ(probeString(QStringLiteral("SQLOLEDB.1"), address, QString(), QString()),
              QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                             "Data Source=192.168.0.10\\RT4405"));
    // The main string puts User ID before Password and adds master as catalog and a 4096 packet
    // size.
    EXPECT_EQ(mainString(provider, address, QStringLiteral("sa"), QStringLiteral("pw")),
              QStringLiteral("Provider=SQLNCLI.1;User ID=sa;Password=pw;Persist Security Info=True;"
                             "Initial Catalog=master;Packet Size=4096;Data Source=192.168.0.10\\RT4405"));
    // The attach string names the database as catalog and its .MDF file in the server's data
    // folder; with a user it carries the longer option set shown next.
    EXPECT_EQ(attachString(provider, address, QString(), QString(), QStringLiteral("RT_BASE")),
              QStringLiteral("Provider=SQLNCLI.1;Integrated Security=SSPI;Persist Security Info=False;"
                             "Initial Catalog=RT_BASE;Data Source=192.168.0.10\\RT4405;"
                             "Initial File Name=C:\\RT4400V6\\DATA\\RT_BASE.MDF;"));
    EXPECT_EQ(attachString(provider, address, QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("RT_PRES")),
              QStringLiteral("Provider=SQLNCLI.1;Password=pw;Persist Security Info=True;User ID=sa;"
                             "Initial Catalog=RT_PRES;Data Source=192.168.0.10\\RT4405;Use Procedure for Prepare=1;"
                             "Auto Translate=True;Packet Size=4096;Workstation ID=192.168.0.10;"
                             "Initial File Name=C:\\RT4400V6\\DATA\\RT_PRES.MDF;Use Encryption for Data=False;"
                             "Tag with column collation when possible=False"));

    // A password or user with the separators of the string stays one value.
    const QString password = QStringLiteral("a;Initial File Name=x\"\"");
    // Each form is parsed back: the user with a space and ';' and the password holding ';', a key
    // name and quotes each stay one value, and the password's embedded "Initial File Name=x"
    // doesn't become the file name.
    for (const QString &text : {probeString(provider, address, QStringLiteral("s a;"), password),
                                mainString(provider, address, QStringLiteral("s a;"), password),
                                attachString(provider, address, QStringLiteral("s a;"), password,
                                             QStringLiteral("RT_BASE"))}) {
        const ConnectionString parsed(text);
        ASSERT_TRUE(parsed.isValid()) << parsed.error().toStdString();
        EXPECT_EQ(parsed.value(QStringLiteral("Password")), password);
        EXPECT_EQ(parsed.value(QStringLiteral("User ID")), QStringLiteral("s a;"));
        EXPECT_EQ(parsed.value(QStringLiteral("Data Source")), QStringLiteral("192.168.0.10\\RT4405"));
        EXPECT_FALSE(parsed.value(QStringLiteral("Initial File Name")).endsWith(QLatin1Char('x')));
    }
}

} // namespace
