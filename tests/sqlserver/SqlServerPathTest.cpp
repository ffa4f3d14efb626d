// The SQL Server path through unixODBC and FreeTDS, against the database
// server's stand-in: what reaches the server (logins, databases, statements)
// is read from the stand-in's record.
#include "TdsServer.h"

#include "core/LOGIN_CLASS.h"
#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoQuery.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "core/host/MonitorTable.h"
#include "core/platform/CodePage.h"
#include "core/platform/IniFile.h"
#include "display/Patronview/PatronviewEntry.h"
#include "display/Patronview/PatronviewForm.h"
#include "main/ProgramEntry.h"
#include "panels/Unit_Main_List.h"
#include "standins/host/HostDrive.h"
#include "standins/record/StandinRecord.h"
#include "support/FakeProcessTable.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/TempDrive.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <iostream>

namespace {

const QString kServer = QStringLiteral("127.0.0.1");

// "Provider=SQLOLEDB.1;...;Data Source=127.0.0.1\RT4405" with a login and a
// database.
QString serverString(const QString &user, const QString &password, const QString &database = {})
{
    QString text = QStringLiteral("Provider=SQLOLEDB.1;Password=%1;Persist Security Info=True;User ID=%2;")
                       .arg(password, user);
    if (!database.isEmpty())
        text += QStringLiteral("Initial Catalog=%1;").arg(database);
    return text + QStringLiteral("Data Source=") + kServer + QStringLiteral("\\RT4405");
}

// The logins the stand-in saw, each as "user | password check | outcome",
// and the connections that ended before a login as "(no login)".
QStringList loginAttempts()
{
    QStringList attempts;
    for (const QStringList &line : TdsServer::records()) {
        if (line.value(0) == QLatin1String("login"))
            attempts << line.value(2).mid(5) + QStringLiteral(" | ") + line.value(7) + QStringLiteral(" | ")
                    + line.value(8);
        else if (line.value(0) == QLatin1String("closed") && line.value(2) == QLatin1String("before a login"))
            attempts << QStringLiteral("(no login)");
    }
    return attempts;
}

// The statements of the record, each as "event | connection | text".
QStringList statements()
{
    QStringList out;
    for (const QStringList &line : TdsServer::records()) {
        if (line.value(0) == QLatin1String("batch") || line.value(0) == QLatin1String("dropped"))
            out << line.mid(0, 3).join(QStringLiteral(" | "));
    }
    return out;
}

// The whole record, a line per event.
QString recordText()
{
    QStringList lines;
    for (const QStringList &line : TdsServer::records())
        lines << line.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

bool recordHolds(const QString &text)
{
    for (const QStringList &line : TdsServer::records()) {
        if (line.join(QLatin1Char('\t')).contains(text))
            return true;
    }
    return false;
}

class SqlServerPathTest : public TempDriveTest
{
protected:
    void TearDown() override
    {
        server.stop();
        DbConnectionPool::closeAll();
        DbSite::clearEmbedded();
    }

    void startServer(const QStringList &options)
    {
        QString error;
        ASSERT_TRUE(server.start(options, &error)) << error.toStdString();
    }

    TdsServer server;
};

TEST_F(SqlServerPathTest, AStatementReachesTheDatabaseItsConnectionNamesAsWritten)
{
    startServer({QStringLiteral("--password"), QStringLiteral("sa=Counter#1")});
    const QString update =
        QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0' WHERE PRESERIAL = 'A''1'");
    AdoQuery query;
    query.setConnectionString(
        serverString(QStringLiteral("sa"), QStringLiteral("Counter#1"), QStringLiteral("RT_PRES")));
    query.setSql(update);
    ASSERT_TRUE(query.execute()) << query.lastError().toStdString();

    const QList<QStringList> logins = TdsServer::records(QStringLiteral("login"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.first().mid(2, 2),
              (QStringList{QStringLiteral("user sa"), QStringLiteral("database RT_PRES")}));
    EXPECT_EQ(logins.first().mid(7),
              (QStringList{QStringLiteral("password matches"), QStringLiteral("accepted")}));
    EXPECT_EQ(statements(), QStringList{QStringLiteral("batch | connection 1 | ") + update});
    EXPECT_FALSE(recordHolds(QStringLiteral("Counter#1")));
}

// A display calls a completion only when its claim (its '0' write) changed
// the row: the rows the server reports changed reach the caller, from a
// statement with bound values (an RPC, on a query that ran the change test
// before, as the display's does) and from a plain batch alike; without a
// count (a server that sends none) nothing counts as changed.
TEST_F(SqlServerPathTest, AClaimReadsTheRowsTheServerReportsChanged)
{
    const QString connection = serverString(QStringLiteral("sa"), QStringLiteral("Counter#1"));
    const QString update =
        QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0' WHERE PRESERIAL = 'A1'");
    for (const int rows : {1, 0, -1}) {
        SCOPED_TRACE(rows);
        startServer(rows < 0 ? QStringList{}
                             : QStringList{QStringLiteral("--rows-affected"), QString::number(rows)});
        AdoQuery claim;
        claim.setConnectionString(connection);
        EXPECT_FALSE(MonitorTable::stateChanged(&claim, QStringLiteral("20260315")));
        EXPECT_EQ(MonitorTable::claimCompletion(&claim, QStringLiteral("20260315000001"),
                                                QStringLiteral("10:00:01"), QStringLiteral("10:00:02")),
                  rows == 1 ? MonitorTable::Claim::Claimed : MonitorTable::Claim::NotChanged);
        EXPECT_TRUE(claim.lastError().isEmpty()) << claim.lastError().toStdString();
        EXPECT_EQ(claim.rowsAffected(), std::max(rows, 0));
        AdoQuery plain;
        plain.setConnectionString(connection);
        plain.setSql(update);
        ASSERT_TRUE(plain.execute()) << plain.lastError().toStdString();
        EXPECT_EQ(plain.rowsAffected(), std::max(rows, 0));
        EXPECT_TRUE(
            recordHolds(QStringLiteral("sp_prepexec\t UPDATE RT_PRES..CD_MONITOR SET STATE_TIME = @P1")))
            << recordText().toStdString();
        EXPECT_EQ(statements().value(statements().size() - 1),
                  QStringLiteral("batch | connection 1 | ") + update)
            << recordText().toStdString();
        server.stop();
        DbConnectionPool::closeAll();
    }
}

TEST_F(SqlServerPathTest, ARefusedLoginFailsWithTheServersMessage)
{
    startServer({QStringLiteral("--password"), QStringLiteral("sa=Counter#1"), QStringLiteral("--refuse"),
                 QStringLiteral("clerk")});
    struct Case
    {
        const char *name;
        QString user;
        QString password;
        QString check;
    };
    const Case cases[] = {
        {"wrong password", QStringLiteral("sa"), QStringLiteral("Wrong#2"),
         QStringLiteral("password differs")},
        {"refused user", QStringLiteral("clerk"), QStringLiteral("Clerk#3"),
         QStringLiteral("password not checked")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(StandinRecord::fileName(QStringLiteral("tds")));
        AdoQuery query;
        query.setConnectionString(serverString(c.user, c.password));
        query.setSql(QStringLiteral("SELECT 1"));
        EXPECT_FALSE(query.open());
        EXPECT_TRUE(query.lastError().contains(QStringLiteral("Login failed for user '%1'.").arg(c.user)))
            << query.lastError().toStdString();
        EXPECT_FALSE(query.lastError().contains(c.password)) << query.lastError().toStdString();
        EXPECT_EQ(loginAttempts(),
                  QStringList{c.user + QStringLiteral(" | ") + c.check + QStringLiteral(" | refused")});
        EXPECT_TRUE(statements().isEmpty());
    }
}

TEST_F(SqlServerPathTest, ADroppedConnectionIsOpenedAnewByTheNextStatement)
{
    startServer({QStringLiteral("--drop-after"), QStringLiteral("1")});
    const QString connection =
        serverString(QStringLiteral("sa"), QStringLiteral("Counter#1"), QStringLiteral("RT_PRES"));
    auto run = [&connection](const QString &sql) {
        AdoQuery query;
        query.setConnectionString(connection);
        query.setSql(sql);
        return query.execute();
    };
    const QString first = QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '2' WHERE PRESERIAL = '1'");
    const QString lost = QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0' WHERE CFLAG = '3'");
    const QString next = QStringLiteral("SELECT CFLAG FROM RT_PRES..CD_MONITOR");
    EXPECT_TRUE(run(first));
    EXPECT_FALSE(run(lost));
    EXPECT_TRUE(run(next));
    // The lost write is not sent again; the next statement logged in anew,
    // after a throw-away connection (2) found that the server answers.
    EXPECT_EQ(statements(),
              (QStringList{QStringLiteral("batch | connection 1 | ") + first,
                           QStringLiteral("dropped | connection 1 | ") + lost,
                           QStringLiteral("batch | connection 3 | ") + next}));
    EXPECT_EQ(TdsServer::records(QStringLiteral("login")).size(), 3);

    // The server restarts (at another port, which the browser tells): the
    // first statement finds its connection gone, the next reaches the new
    // server, again after a check.
    server.stop();
    startServer({});
    EXPECT_FALSE(run(next));
    EXPECT_TRUE(run(first));
    EXPECT_EQ(statements().constLast(), QStringLiteral("batch | connection 2 | ") + first);
}

TEST_F(SqlServerPathTest, ATransactionWhoseConnectionDropsFailsUntilItIsEndedThenANewConnectionServes)
{
    // The second statement of the transaction is dropped.
    startServer({QStringLiteral("--drop-after"), QStringLiteral("1")});
    AdoConnection connection;
    connection.setConnectionString(
        serverString(QStringLiteral("sa"), QStringLiteral("Counter#1"), QStringLiteral("RT_BASE")));
    const QString first = QStringLiteral("UPDATE RT_BASE..CD_BASE SET CD_SE_SERIAL = 42 WHERE CD_DT_APPL = '20260315'");
    const QString lost = QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0' WHERE CFLAG = '3'");
    const QString later = QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '3' WHERE PRESERIAL = '1'");
    const QString after = QStringLiteral("SELECT CFLAG FROM RT_PRES..CD_MONITOR");
    ASSERT_TRUE(connection.beginTrans()) << connection.lastError().toStdString();
    ASSERT_TRUE(connection.run(first).ok);
    const QueryResult dropped = connection.run(lost);
    EXPECT_FALSE(dropped.ok);
    EXPECT_TRUE(dropped.connectionLost);

    // The transaction's next step fails as the drop did and opens nothing.
    const QueryResult next = connection.run(later);
    EXPECT_FALSE(next.ok);
    EXPECT_EQ(next.error, dropped.error);
    EXPECT_EQ(TdsServer::records(QStringLiteral("login")).size(), 1);
    EXPECT_FALSE(connection.commitTrans());
    EXPECT_FALSE(connection.rollbackTrans());
    EXPECT_FALSE(connection.inTransaction());

    // Ended: the next statement logs in anew (connection 3; connection 2
    // was the check that the server answers).
    const QueryResult reopened = connection.run(after);
    EXPECT_TRUE(reopened.ok) << reopened.error.toStdString();
    EXPECT_EQ(statements(), (QStringList{QStringLiteral("batch | connection 1 | ") + first,
                                 QStringLiteral("dropped | connection 1 | ") + lost,
                                 QStringLiteral("batch | connection 3 | ") + after}));
    EXPECT_EQ(TdsServer::records(QStringLiteral("login")).size(), 3);
}

// A poll that waits for a row another session keeps locked gives up after
// its time-out; the server answers the cancel, so the connection goes on and
// nothing else is held: the next poll runs on it as usual, a statement
// without a time-out (a user's) waits the lock out, and new connections open.
TEST_F(SqlServerPathTest, APollThatWaitsForALockGivesUpAloneAndItsConnectionGoesOn)
{
    startServer({QStringLiteral("--locked"), QStringLiteral("RT_PRES..CD_MONITOR"),
                 QStringLiteral("--lock-wait"), QStringLiteral("3000")});
    const QString connection = serverString(QStringLiteral("sa"), QStringLiteral("Counter#1"));
    AdoQuery poll;
    poll.setConnectionString(connection);
    poll.setCommandTimeout(MonitorTable::kPollTimeoutSeconds);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(MonitorTable::stateChanged(&poll, QStringLiteral("20260315")));
        EXPECT_GE(took.elapsed(), 900);
        EXPECT_LE(took.elapsed(), 2500);
        EXPECT_TRUE(poll.lastError().contains(QStringLiteral("within the statement's time-out of 1 s")))
            << poll.lastError().toStdString();
    }

    AdoQuery user;
    user.setConnectionString(connection);
    user.setSql(QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '2' WHERE PRESERIAL = '1'"));
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(user.execute()) << user.lastError().toStdString();
    EXPECT_GE(took.elapsed(), 2500);
    AdoQuery other;
    other.setConnectionString(
        serverString(QStringLiteral("sa"), QStringLiteral("Counter#1"), QStringLiteral("RT_BASE")));
    other.setSql(QStringLiteral("SELECT NAME FROM RT_BASE..APT_PHARM"));
    EXPECT_TRUE(other.execute()) << other.lastError().toStdString();

    // Each cancel ended its poll's wait on the first connection; the other
    // database's connection opened without a check (two logins in all).
    EXPECT_EQ(TdsServer::records(QStringLiteral("attention")),
              (QList<QStringList>{{QStringLiteral("attention"), QStringLiteral("connection 1"),
                                   QStringLiteral("ends a lock wait")},
                                  {QStringLiteral("attention"), QStringLiteral("connection 1"),
                                   QStringLiteral("ends a lock wait")}}))
        << recordText().toStdString();
    EXPECT_EQ(TdsServer::records(QStringLiteral("login")).size(), 2) << recordText().toStdString();
    const QStringList sent = statements();
    ASSERT_EQ(sent.size(), 2) << recordText().toStdString();
    EXPECT_EQ(sent.first(), QStringLiteral("batch | connection 1 | ") + user.sql());
    EXPECT_EQ(sent.last(), QStringLiteral("batch | connection 2 | ") + other.sql());
}

// Whether a change test of the monitor table reached the server on a
// connection that logged in as the user.
bool pollReachedAs(const QString &user)
{
    QSet<QString> connections;
    for (const QStringList &line : TdsServer::records()) {
        if (line.value(0) == QLatin1String("login") && line.value(2) == QStringLiteral("user ") + user)
            connections.insert(line.value(1));
        else if ((line.value(0) == QLatin1String("batch") || line.value(0) == QLatin1String("rpc"))
                 && connections.contains(line.value(1))
                 && line.mid(2)
                        .join(QLatin1Char(' '))
                        .contains(QLatin1String("SELECT TOP 1 STATE_TIME FROM RT_PRES..CD_MONITOR")))
            return true;
    }
    return false;
}

// The longest time the event loop stood still while it ran for `ms`: the
// longest gap between the beats of a timer.
qint64 longestPause(int ms)
{
    QElapsedTimer sinceBeat;
    sinceBeat.start();
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(50);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, sinceBeat.restart()); });
    heartbeat.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return std::max(longest, sinceBeat.elapsed());
}

// The main program's start-up on a client PC of a SQL Server site whose
// server is the stand-in.
class SqlServerStartUpTest : public SqlServerPathTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(HostDrive::layOut(drive.root(), false, QDateTime::currentDateTime(), &error))
            << error.toStdString();
        IniFile hostIni(HostDrive::iniFile());
        ASSERT_TRUE(hostIni.writeString(QStringLiteral("DATAPATH"), QStringLiteral("PATH"), kServer));
        ASSERT_TRUE(hostIni.writeString(QStringLiteral("DATAPATH"), QStringLiteral("DBCONTYPE"),
                                        QStringLiteral("SQLOLEDB.1;")));
        // Two logins, with an empty slot between them.
        writeLoginIni(
            {QStringLiteral("[Login1]"), QStringLiteral("User=sa"), QStringLiteral("Password=First#1"),
             QStringLiteral("[Login2]"), QStringLiteral("User="), QStringLiteral("Password=Unused#2"),
             QStringLiteral("[Login3]"), QStringLiteral("User=clerk"), QStringLiteral("Password=Third#3"),
             QStringLiteral("[CustomerDisplay]"), QStringLiteral("Password=Display#4")});
        HostDir = HostDrive::hostFolder();
        ProgramDir = HostDrive::programFolder();
        DbConnString.clear();
    }

    void TearDown() override
    {
        closeCounterAndDisplay();
        ReleaseEnvironment();
        LOGIN_CLASS.reset();
        LoginShared = TLoginSharedRecord{};
        SqlServerPathTest::TearDown();
        DbConnString.clear();
    }

    void writeLoginIni(const QStringList &lines)
    {
        ASSERT_TRUE(drive.writeFile(
            QStringLiteral("RT4400V6/Contents/TolvanePlus/Login.ini"),
            CodePage::toWindows949(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    bool recordHoldsAPassword() const
    {
        for (const char *password : {"First#1", "Unused#2", "Third#3", "Display#4"}) {
            if (recordHolds(QString::fromLatin1(password)))
                return true;
        }
        return false;
    }

    // The main program's list panel (logged in as clerk) and a display (as
    // sa) in this process, each polling the monitor table as it does, once
    // both polls have reached the server. Closed at TearDown.
    void openCounterAndDisplay()
    {
        DbConnString = serverString(QStringLiteral("clerk"), QStringLiteral("Third#3"));
        FormOpen_Main_List();
        ASSERT_TRUE(frm_Main_List);
        display = CreatePatronviewForm();
        ASSERT_TRUE(display);
        display->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !display->FFirstActivate; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([] { return pollReachedAs(QStringLiteral("clerk")); }, 15000))
            << recordText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return pollReachedAs(QStringLiteral("sa")); }, 15000))
            << recordText().toStdString();
    }

    void closeCounterAndDisplay()
    {
        delete display.data();
        delete frm_Main_List.data();
        MonitorTable::setLastStateTime(QString(), QString());
        TOptionSetting = {};
    }

    // Waits up to 10 seconds for the next polls of both to reach the server
    // again, its record cleared first (the caller has let it answer again).
    void expectPollsBackWithin10Seconds()
    {
        QFile::remove(StandinRecord::fileName(QStringLiteral("tds")));
        QElapsedTimer back;
        back.start();
        EXPECT_TRUE(QTest::qWaitFor([] { return pollReachedAs(QStringLiteral("clerk")); }, 10000))
            << recordText().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([] { return pollReachedAs(QStringLiteral("sa")); }, 10000))
            << recordText().toStdString();
        EXPECT_LE(back.elapsed(), 10000);
    }

    ScriptedMessagePresenter messages;
    FakeProcessTable processes;
    QPointer<PatronviewForm> display;
};

TEST_F(SqlServerStartUpTest, LoginsAreTriedInOrderAndEveryRefusalEndsTheProgramWithItsMessage)
{
    startServer({QStringLiteral("--password"), QStringLiteral("sa=Other#9"), QStringLiteral("--refuse"),
                 QStringLiteral("clerk")});
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    // A start-up that reached the message loop is ended there.
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [] {
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(2);
    });
    stopper.start(50);

    EXPECT_EQ(RunTolvanePlus(*app, {QStringLiteral("RUN")}), 1);

    // Integrated security first (the driver, without Kerberos credentials,
    // gives it up after the pre-login), then the slots in number order, the
    // one without a user skipped.
    EXPECT_EQ(loginAttempts(),
              (QStringList{QStringLiteral("(no login)"), QStringLiteral("sa | password differs | refused"),
                           QStringLiteral("clerk | password not checked | refused")}));
    EXPECT_TRUE(statements().isEmpty());
    ASSERT_EQ(messages.requests().size(), 1) << messages.texts().join('/').toStdString();
    EXPECT_EQ(messages.requests().first().text,
              QStringLiteral("\n데이터베이스에 연결할 수 없습니다.\r"
                             "데이터베이스 서버와 로그인 설정을 확인한 뒤 다시 실행해주세요.\r"
                             "프로그램을 종료합니다."));
    EXPECT_FALSE(recordHoldsAPassword());
}

TEST_F(SqlServerStartUpTest, TheFirstLoginThatWorksAttachesEachDatabaseAndOpensTheMainConnection)
{
    startServer({QStringLiteral("--password"), QStringLiteral("sa=Other#9"), QStringLiteral("--password"),
                 QStringLiteral("clerk=Third#3")});
    LOGIN_CLASS = std::make_unique<TLOGIN_CLASS>();

    EXPECT_TRUE(LOGIN_CLASS->isConnected());
    EXPECT_EQ(LoginShared.User, QStringLiteral("clerk"));
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join('/').toStdString();
    const QStringList attempts = loginAttempts();
    ASSERT_GE(attempts.size(), 3);
    EXPECT_EQ(attempts.mid(0, 3),
              (QStringList{QStringLiteral("(no login)"), QStringLiteral("sa | password differs | refused"),
                           QStringLiteral("clerk | password matches | accepted")}));
    // Every later login is the one that worked; the attach connections name
    // each core database in order.
    QStringList databases;
    for (const QStringList &line : TdsServer::records(QStringLiteral("login")).mid(2)) {
        EXPECT_EQ(line.value(2), QStringLiteral("user clerk")) << line.join('\t').toStdString();
        if (line.value(3) != QLatin1String("database ") && line.value(3) != QLatin1String("database master"))
            databases << line.value(3).mid(9);
    }
    EXPECT_EQ(databases, DbSite::coreDatabases());
    const QStringList sent = statements();
    const auto sentOne = [&sent](const QString &text) {
        return std::any_of(sent.cbegin(), sent.cend(),
                           [&text](const QString &s) { return s.endsWith(text); });
    };
    EXPECT_TRUE(sentOne(QStringLiteral("SELECT * FROM MASTER..SYSLOGINS WHERE NAME = 'clerk'")))
        << sent.join('\n').toStdString();
    EXPECT_TRUE(sentOne(QStringLiteral(" ALTER DATABASE [RT_EDIRECE] SET MULTI_USER ")))
        << sent.join('\n').toStdString();
    EXPECT_FALSE(recordHoldsAPassword());
}

// The display program itself, on the same site, started as the main program
// starts it.
TEST_F(SqlServerStartUpTest, ADisplayLogsInAsSaWithItsPasswordAndItsPollGoesOnAfterADrop)
{
    // The start-up reset and the pharmacy name are answered, the first poll
    // finds its connection dropped.
    startServer({QStringLiteral("--password"), QStringLiteral("sa=Display#4"), QStringLiteral("--drop-after"),
                 QStringLiteral("2")});
    QTemporaryDir dir;
    // Run from a copy under a name of its own: a main program started by
    // another test stops the first process whose name holds "Patronview".
    const QString program = dir.filePath(QStringLiteral("display-under-test"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/Patronview"), program));
    QProcess display;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TOLVANE_VOICE"), QStringLiteral("off"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvane.*.debug=true;qt.qpa.*=false"));
    display.setProcessEnvironment(env);
    display.setProcessChannelMode(QProcess::MergedChannels);
    display.start(program, {});
    ASSERT_TRUE(display.waitForStarted());
    const auto stop = qScopeGuard([&display] {
        display.kill();
        display.waitForFinished();
        if (::testing::Test::HasFailure())
            std::cerr << "the display's log:\n"
                      << display.readAll().toStdString() << "the server's record:\n"
                      << recordText().toStdString() << '\n';
    });

    // A statement after the dropped one, on a connection of its own.
    ASSERT_TRUE(TdsServer::waitFor(
        [](const QStringList &line) {
            return (line.value(0) == QLatin1String("batch") || line.value(0) == QLatin1String("rpc"))
                && line.value(1) != QLatin1String("connection 1");
        },
        30000))
        << statements().join('\n').toStdString();
    const QList<QStringList> logins = TdsServer::records(QStringLiteral("login"));
    ASSERT_GE(logins.size(), 2);
    for (const QStringList &line : logins)
        EXPECT_EQ(line.mid(7), (QStringList{QStringLiteral("password matches"), QStringLiteral("accepted")}))
            << line.join('\t').toStdString();
    EXPECT_EQ(logins.first().value(2), QStringLiteral("user sa"));
    const QList<QStringList> dropped = TdsServer::records(QStringLiteral("dropped"));
    ASSERT_EQ(dropped.size(), 1);
    // The poll's look at the monitor table is what was dropped.
    EXPECT_TRUE(dropped.first().value(3).contains(QStringLiteral("RT_PRES..CD_MONITOR")))
        << dropped.first().join('\t').toStdString();
    EXPECT_FALSE(recordHoldsAPassword());
}

// The main program's list panel and a display in one process, while the
// server is away.
TEST_F(SqlServerStartUpTest, TheCounterAnswersWhileTheServerIsAwayAndPollsAgainOnceItIsBack)
{
    const QStringList answering{QStringLiteral("--password"), QStringLiteral("sa=Display#4")};
    startServer(answering);
    ASSERT_NO_FATAL_FAILURE(openCounterAndDisplay());

    QSignalSpy listPolls(frm_Main_List->tmr1, &QTimer::timeout);
    QSignalSpy displayTicks(display->tmr1, &QTimer::timeout);
    const struct
    {
        const char *name;
        QStringList options; // none: no server at all
    } away[] = {
        // Nothing answers the browser's query for the port: the driver
        // asks for about 16 seconds.
        {"the server is stopped", {}},
        // The browser answers, the server takes the connection and never
        // answers on it.
        {"the server takes connections and never answers", {QStringLiteral("--silent")}},
    };
    for (const auto &phase : away) {
        SCOPED_TRACE(phase.name);
        server.stop();
        if (!phase.options.isEmpty())
            startServer(phase.options);
        listPolls.clear();
        displayTicks.clear();
        EXPECT_LE(longestPause(30000), 2500);
        // Each poll and tick ran meanwhile, and failed at once.
        EXPECT_GE(listPolls.size(), 5);
        EXPECT_GE(displayTicks.size(), 12);
    }

    // The server is back: the next polls reach it.
    server.stop();
    startServer(answering);
    expectPollsBackWithin10Seconds();
}

// The server's process stops for 20 seconds while the connections are open
// (a frozen server, a pulled cable): the first poll of each gives up after
// its time-out and its cancel's, the site is then away and every poll and
// open fails at once, also a statement that the user starts, until the check
// reaches the server again once it goes on.
TEST_F(SqlServerStartUpTest, TheCounterPausesForMomentsWhileTheServerHangsAndPollsAgainOnceItGoesOn)
{
    startServer({QStringLiteral("--password"), QStringLiteral("sa=Display#4")});
    ASSERT_NO_FATAL_FAILURE(openCounterAndDisplay());
    QSignalSpy listPolls(frm_Main_List->tmr1, &QTimer::timeout);
    QSignalSpy displayTicks(display->tmr1, &QTimer::timeout);

    // A connection of its own, open before the server hangs (as the login's
    // main connection is), which no poll uses.
    AdoConnection own;
    own.setConnectionString(DbConnString);
    ASSERT_TRUE(own.run(QStringLiteral("SELECT NAME FROM RT_BASE..APT_PHARM")).ok);

    // The action bar's completion, once the first poll of each has ended, on
    // the shared connection and on the one of its own.
    struct UserStatement
    {
        bool tried = false;
        bool ran = false;
        qint64 ms = -1;
        QString error;
    };
    UserStatement user;
    UserStatement ownUser;
    QTimer userAct;
    QObject::connect(&userAct, &QTimer::timeout, [&] {
        if (user.tried || listPolls.size() < 2 || displayTicks.size() < 2)
            return;
        const auto complete = [](UserStatement &statement, AdoConnection *connection) {
            statement.tried = true;
            AdoQuery query;
            if (connection)
                query.setConnection(connection);
            else
                query.setConnectionString(DbConnString);
            QElapsedTimer took;
            took.start();
            statement.ran = MonitorTable::setCompleted(&query, QStringLiteral("20260315000001"));
            statement.ms = took.elapsed();
            statement.error = query.lastError();
        };
        complete(user, nullptr);
        complete(ownUser, &own);
    });
    userAct.start(100);

    server.suspendFor(20000);
    const qint64 longest = longestPause(20000);
    server.resume();
    userAct.stop();
    EXPECT_LE(longest, 3500);
    EXPECT_GE(listPolls.size(), 2);
    EXPECT_GE(displayTicks.size(), 5);
    for (const UserStatement *statement : {&user, &ownUser}) {
        ASSERT_TRUE(statement->tried);
        EXPECT_FALSE(statement->ran);
        EXPECT_LE(statement->ms, 1000);
        EXPECT_TRUE(statement->error.startsWith(
            QStringLiteral("the database server 127.0.0.1\\RT4405 cannot be reached (it "
                           "answered neither a statement within its time-out of 1 s")))
            << statement->error.toStdString();
    }

    expectPollsBackWithin10Seconds();
}

// A display's statements wait for a monitor table that another session
// keeps locked: the change test gives up after its time-out and the tick
// ends there, so that the waiting list and the look do not wait one after
// another. (The start's statements, without a time-out, wait the lock out.)
TEST_F(SqlServerStartUpTest, ADisplaysTickEndsAtAReadThatWaitsForALock)
{
    startServer({QStringLiteral("--password"), QStringLiteral("sa=Display#4"), QStringLiteral("--locked"),
                 QStringLiteral("RT_PRES..CD_MONITOR"), QStringLiteral("--lock-wait"),
                 QStringLiteral("3000")});
    display = CreatePatronviewForm();
    ASSERT_TRUE(display);
    display->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !display->FFirstActivate; }, 20000));
    QFile::remove(StandinRecord::fileName(QStringLiteral("tds")));
    QSignalSpy ticks(display->tmr1, &QTimer::timeout);
    const qint64 longest = longestPause(9000);
    const qsizetype tickCount = ticks.size();
    EXPECT_GE(tickCount, 3);
    // One statement of each tick waited and was cancelled (the tick that
    // runs as the measure ends may have sent its own).
    const qsizetype cancels = TdsServer::records(QStringLiteral("attention")).size();
    EXPECT_GE(cancels, tickCount - 1) << recordText().toStdString();
    EXPECT_LE(cancels, tickCount + 1) << recordText().toStdString();
    // One statement's time-out and the answer to its cancel, with room for
    // a loaded machine; three statements in a row would be 3 s and more.
    EXPECT_LE(longest, 2200);
    bool looked = false;
    for (const QString &line : statements())
        looked = looked || line.contains(QLatin1String("CFLAG FROM RT_PRES..CD_MONITOR"));
    EXPECT_FALSE(looked) << statements().join('\n').toStdString();
}

} // namespace
