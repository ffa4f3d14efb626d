// The program TolvanePlus itself: its run modes, and whole runs on a demo
// drive closed by a copy-data command and by the session's end.
#include "MainTestDrive.h"

#include "core/Unit_Setting.h"
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "core/platform/LinuxProcessTable.h"
#include "core/platform/WindowMessages.h"
#include "main/ProgramEntry.h"
#include "main/Unit_TolvanePlusMain.h"
#include "standins/webservice/HttpStandin.h"
#include "support/FakeProcessTable.h"
#include "support/ScriptedMessagePresenter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// The child program's path is fixed at build time from TOLVANE_BIN_DIR, not taken from the drive.
const QString kProgram = QStringLiteral(TOLVANE_BIN_DIR "/TolvanePlus");

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child open its windows without a display, and the logging
    // rule mutes the platform plugin's warnings.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    return env;
}

// A process named Patronview that runs until it is stopped.
class DecoyDisplay
{
public:
    explicit DecoyDisplay(const QString &folder)
    {
        const QString copy = QDir(folder).filePath(QStringLiteral("Patronview"));
        // The copy of sleep makes the process table list the process under the name Patronview.
        // The result of the copy is not checked, so a copy left in the folder by an earlier loop
        // pass is reused.
        QFile::copy(QStringLiteral("/bin/sleep"), copy);
        // Sixty seconds outlasts every wait in these tests, so the process ends early only if
        // something stops it.
        m_process.start(copy, {QStringLiteral("60")});
        m_process.waitForStarted();
    }
    ~DecoyDisplay()
    {
        // Kill, then wait, so that no decoy outlives its loop pass; both steps do nothing once the
        // process has already ended.
        m_process.kill();
        m_process.waitForFinished();
    }
    // This is true only if the process ended within five seconds. An early end by another process
    // passes too.
    bool stopped() { return m_process.waitForFinished(5000); }

private:
    QProcess m_process;
};

class ProgramTest : public MainDriveTest
{
protected:
    bool wantsDemo() const override { return true; }
};

} // namespace

TEST(RunMode, OnlyTheExactWordsRun)
{
    // Only the first argument is read, matched exactly and case-sensitively. "RUN" gives 1 and
    // "DEBUG" gives 2, and anything after them is ignored.
    EXPECT_EQ(RunModeOf({"RUN"}), 1);
    EXPECT_EQ(RunModeOf({"DEBUG"}), 2);
    EXPECT_EQ(RunModeOf({"RUN", "extra"}), 1);
    // Lower or mixed case, a trailing blank, an unknown word, no arguments, or an empty first
    // argument all give 0.
    for (const QStringList &args : {QStringList{"run"}, QStringList{"Debug"}, QStringList{}, QStringList{"RUN "},
                                    QStringList{"START"}, QStringList{"", "RUN"}})
        EXPECT_EQ(RunModeOf(args), 0) << args.join(',').toStdString();
}

TEST_F(ProgramTest, OtherWordsLoadStopTheDisplayAndEndWithoutAWindow)
{
    for (const QStringList &args : {QStringList{"run"}, QStringList{"Debug"}, QStringList{}}) {
        SCOPED_TRACE(args.join(',').toStdString());
        // Each pass starts a fresh decoy, so every mode-0 run must stop its own Patronview.
        DecoyDisplay display(drive.root());
        QProcess program;
        program.setProcessEnvironment(programEnvironment());
        program.start(kProgram, args);
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        // The program stopped the decoy before it ended, since stopped waits at most five seconds
        // after the program finished.
        EXPECT_TRUE(display.stopped());
        // No first show ran: Reload was never written.
        EXPECT_FALSE(IniFile(SettingIniPath()).valueExists(kFormSettingSection, "Reload"));
    }
}

TEST_F(ProgramTest, DebugRunClosesOnTheCloseCommand)
{
    QProcess program;
    program.setProcessEnvironment(programEnvironment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(kProgram, {"DEBUG"});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // The loop polls every 50 ms for a window of the main class, for up to 30 s, and stops early
    // if the program dies. The assertion below then tells a dead program from a late window.
    while (!WindowMessages::findWindow(Tfrm_TolvanePlusMain::windowClass) && clock.elapsed() < 30000
           && program.state() == QProcess::Running)
        QTest::qWait(50);
    ASSERT_EQ(program.state(), QProcess::Running);

    QProcess send;
    // The helper sends the word Close to the window found by its class, the same word the bar
    // takes as a copy-data command.
    send.start(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-send"), {Tfrm_TolvanePlusMain::windowClass, "Close"});
    ASSERT_TRUE(send.waitForFinished(10000));
    EXPECT_EQ(send.exitCode(), 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    IniFile settings(SettingIniPath());
    // Reload is written at the close, with "0". Its absence in the other tests shows that no first
    // show ran.
    EXPECT_EQ(settings.readString(kFormSettingSection, "Reload"), "0");
    for (const char *key : {"_L", "_T", "_W", "_H"})
        EXPECT_TRUE(settings.valueExists(kFormSettingSection, QStringLiteral("frm_TolvanePlusMain") + key)) << key;
    EXPECT_EQ(settings.readString(kFormSettingSection, "frm_TolvanePlusMain_W"), "1024");
    EXPECT_EQ(option("ChartUseDate"), QDate::currentDate().toString("yyyyMMdd"));
    for (const char *name : {"ChartCashCnt", "ChartCashAmt", "ChartCardCnt", "ChartCardAmt"}) {
        // One row for each counter: the close writes them in place and adds no second row. Each
        // holds 0 because nothing was paid.
        EXPECT_EQ(optionRows(name), 1) << name;
        EXPECT_EQ(option(name), "0") << name;
    }
}

// The process of that name whose parent is parentPid; 0 when none runs.
qint64 childNamed(qint64 parentPid, const QString &name)
{
    // A process can end between listing and reading. Its stat file then fails to open, and the
    // entry is skipped.
    for (const ProcessEntry &entry : LinuxProcessTable().processes()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry.pid));
        if (entry.name != name || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the comm may hold blanks.
        const QByteArray line = stat.readAll();
        // The comm may itself hold ")". For example, "812 (Patron) view) S 800 …" cut after its
        // last ")" plus two gives "S 800 …", whose field 1 is the parent pid 800. A short line
        // yields 0 through value().
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1).toLongLong() == parentPid)
            return entry.pid;
    }
    return 0;
}

TEST_F(ProgramTest, TheSessionsEndClosesTheOrderlyWay)
{
    HttpStandin service;
    ASSERT_TRUE(service.listen());
    // The linked binary lets the RUN start launch Patronview from the program folder, so that it
    // shows up as the program's child.
    ASSERT_TRUE(QFile::link(QStringLiteral(TOLVANE_BIN_DIR "/Patronview"),
                            drive.path("RT4400V6/Contents/TolvanePlus/Patronview")));
    // Today's counters as an earlier run stored them.
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    // The close must keep these stored counts, three card approvals for 45,000 in all, rather than
    // reset them.
    ASSERT_TRUE(
        execBase(QStringLiteral("DELETE FROM PHARM_OPTION WHERE OP_NAME LIKE 'Chart%'; "
                                "INSERT INTO PHARM_OPTION (OP_NAME, OP_RESULT) VALUES "
                                "('ChartUseDate', '%1'), ('ChartCashCnt', '0'), ('ChartCashAmt', '0'), "
                                "('ChartCardCnt', '3'), ('ChartCardAmt', '45000');")
                     .arg(today)));

    const struct
    {
        const char *what;
        bool hangUp;
    } cases[] = {{"SIGTERM", false}, {"SIGHUP", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Setting.ini: the service and Patronview at 1280x720.
        QFile::remove(drive.path("RT4400V6/Contents/TolvanePlus/Setting.ini"));
        {
            // The block ends the IniFile before the program starts and reads the file.
            IniFile settings(SettingIniPath());
            settings.writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, service.authority());
            settings.writeString(kFormSettingSection, QStringLiteral("CustomMode"), QStringLiteral("1"));
            settings.writeString(kFormSettingSection, QStringLiteral("ScreenSize"), QStringLiteral("2"));
        }
        // The service lives across both cases, so each case expects exactly one report beyond the
        // count taken here.
        const qsizetype reports = service.requests().size();
        QProcess program;
        program.setProcessEnvironment(programEnvironment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(kProgram, {"RUN"});
        ASSERT_TRUE(program.waitForStarted());
        qint64 display = 0;
        // The wait lasts until the Patronview child and the main window both exist, or until the
        // program has ended, for up to 30 s.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                display = childNamed(program.processId(), QStringLiteral("Patronview"));
                return (display && WindowMessages::findWindow(Tfrm_TolvanePlusMain::windowClass))
                    || program.state() != QProcess::Running;
            },
            30000));
        ASSERT_EQ(program.state(), QProcess::Running);

        // SIGHUP is sent through the kill command because QProcess offers only terminate (SIGTERM
        // on Unix) and kill.
        if (c.hangUp)
            QProcess::execute(QStringLiteral("kill"),
                              {QStringLiteral("-HUP"), QString::number(program.processId())});
        else
            program.terminate();
        // Within a few seconds, with the event loop running for the report.
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
        // A normal exit with code 0 shows that the signal was handled by the program and did not
        // end it by default.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);

        IniFile stored(SettingIniPath());
        EXPECT_EQ(stored.readString(kFormSettingSection, "frm_TolvanePlusMain_W"), "1024");
        EXPECT_EQ(option("ChartUseDate"), today);
        EXPECT_EQ(option("ChartCardCnt"), "3");
        EXPECT_EQ(option("ChartCardAmt"), "45000");
        // The report goes to the service during the close, so the service's event loop must run
        // while the test waits.
        ASSERT_EQ(service.requests().size(), reports + 1);
        EXPECT_TRUE(service.requests().last().body.contains("&P_cnt=3&P_amt=45000"));
        // An empty name means no process with that pid is left, so Patronview ended along with the
        // program.
        EXPECT_TRUE(QTest::qWaitFor([&] { return LinuxProcessTable::read(display).name.isEmpty(); }, 5000))
            << "the display program still runs";
    }
}

class MissingHostTest : public MainDriveTest
{
protected:
    // SetUp returns before laying out the host, so the drive has no RT4400V6.INI and DbConnString
    // stays empty.
    bool wantsHost() const override { return false; }
};

TEST_F(MissingHostTest, RunWithoutTheHostIniSaysSoAndEnds)
{
    ScriptedMessagePresenter messages;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // RunTolvanePlus runs in this process. It answers 1, creates no main form and writes no
    // Reload.
    EXPECT_EQ(RunTolvanePlus(*app, {"RUN"}), 1);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().first().text.contains("RT4400V6.INI"));
    EXPECT_FALSE(frm_TolvanePlusMain);
    EXPECT_FALSE(IniFile(SettingIniPath()).valueExists(kFormSettingSection, "Reload"));

    // Without a run word nothing is said.
    messages.clear();
    // With no run word it answers 0 and records no message, even though the INI is still absent.
    EXPECT_EQ(RunTolvanePlus(*app, {}), 0);
    EXPECT_TRUE(messages.requests().isEmpty());
}

// The program on a drive whose start-up ends before a connection.
class RefusedStartUpTest : public MainDriveTest
{
protected:
    // Runs "RUN" and answers the program's exit status. A start-up that
    // went on to the message loop is ended there with status 2, so that the
    // test fails instead of the program running on.
    int run()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        // Without a QApplication the answer is -1, which none of the tests expects.
        if (!app)
            return -1;
        QTimer stopper;
        // The check fires every 50 ms but exits only while an event loop runs, so a start-up that
        // ends without reaching one keeps its own status.
        QObject::connect(&stopper, &QTimer::timeout, [] {
            if (QThread::currentThread()->loopLevel() > 0)
                QCoreApplication::exit(2);
        });
        stopper.start(50);
        return RunTolvanePlus(*app, {"RUN"});
    }
    // The expected text is compared in full, including its leading \n and the \r between
    // sentences.
    static constexpr const char *kNoConnection = "\n데이터베이스에 연결할 수 없습니다.\r"
                                                 "데이터베이스 서버와 로그인 설정을 확인한 뒤 다시 실행해주세요.\r"
                                                 "프로그램을 종료합니다.";
    ScriptedMessagePresenter messages;
    FakeProcessTable processes;
};

TEST_F(RefusedStartUpTest, EveryLoginRefusedSaysSoAndEnds)
{
    // The engine cannot open the base database it probes every login on.
    for (const char *file : {"RT4400V6/DATA/RT_BASE.sqlite-wal", "RT4400V6/DATA/RT_BASE.sqlite-shm"})
        QFile::remove(drive.path(file));
    // The WAL and SHM files are removed first so that none are left beside the overwritten file.
    // The 4096 bytes of 'x' are then written where RT_BASE.sqlite lay, so the file no longer opens
    // as a database.
    ASSERT_TRUE(drive.writeFile("RT4400V6/DATA/RT_BASE.sqlite", QByteArray(4096, 'x')));

    // A status of 1 means the start-up gave up on its own. Status 2 would mean it reached the
    // message loop.
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(messages.requests().size(), 1) << messages.texts().join('/').toStdString();
    const MessageRequest &m = messages.requests().first();
    EXPECT_EQ(m.caption, "확인");
    EXPECT_EQ(m.text, QString::fromUtf8(kNoConnection));
    EXPECT_EQ(m.icon, 2);
    EXPECT_FALSE(frm_TolvanePlusMain);
    EXPECT_FALSE(IniFile(SettingIniPath()).valueExists(kFormSettingSection, "Reload"));
}

TEST_F(RefusedStartUpTest, RefusedServerNameNamesTheKeyAndEnds)
{
    // The PATH value carries an extra ";Initial Catalog=x" part after the server name.
    IniFile(QStringLiteral("C:\\RT4400V6\\RT4400V6.INI"))
        .writeString(QStringLiteral("DATAPATH"), QStringLiteral("PATH"), QStringLiteral("SERVER01;Initial Catalog=x"));

    EXPECT_EQ(run(), 1);
    // Two messages are expected: first one naming the [DATAPATH] PATH key, then the same
    // no-connection message as a refused login.
    ASSERT_EQ(messages.requests().size(), 2) << messages.texts().join('/').toStdString();
    EXPECT_EQ(messages.requests().at(0).caption, "설정확인");
    EXPECT_TRUE(messages.requests().at(0).text.contains("[DATAPATH] PATH"));
    EXPECT_EQ(messages.requests().at(1).text, QString::fromUtf8(kNoConnection));
    // The refused start-up writes no SERVERIP.txt under the Temp folder.
    EXPECT_FALSE(QFile::exists(drive.path("RT4400V6/Temp/SERVERIP.txt")));
    EXPECT_FALSE(frm_TolvanePlusMain);
}
