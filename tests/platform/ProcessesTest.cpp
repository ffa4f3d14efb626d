/*
 * Tests Processes, which lists, finds, starts and ends programs by Windows-style names on Linux.
 * The search tests use a FakeProcessTable, which records terminations and can be made to fail
 * them. The other tests use the real process table and start sleep or touch from PATH, often
 * copied under a name unique to this test process so that nothing else matches. They check that
 * names match ignoring case and a trailing .exe, and that arguments reach the program unchanged.
 * They also check that failed starts give Windows error codes, and that a waiting start keeps the
 * event loop running and ends early when the application quits.
 */
#include "core/platform/LinuxProcessTable.h"
#include "core/platform/Processes.h"

#include "support/FakeProcessTable.h"
#include "support/TempDrive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace {

QString tool(const char *name)
{
    // Looks the tool up on PATH; an empty result makes the tests that copy or start it fail.
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// A copy of sleep under a name no other process has.
QString sleeper(const TempDrive &drive, const QString &relative)
{
    const QString path = drive.path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The copy gets a name of its own, so findFirst and terminateFirst can tell it apart from any
    // other sleep.
    QFile::copy(tool("sleep"), path);
    return path;
}

QString uniqueName()
{
    // The process id keeps the name apart from other test runs at the same time.
    return QStringLiteral("Sleeper-%1-x").arg(QCoreApplication::applicationPid());
}

bool running(qint64 pid)
{
    // A process counts as running only while the table reads back an entry with the same pid.
    return LinuxProcessTable::read(pid).pid == pid;
}

class ProcessesTest : public TempDriveTest
{
};

} // namespace

TEST(ProcessesSearch, FirstProcessWhoseNameContainsTheNameIgnoringCase)
{
    FakeProcessTable table;
    table.add(QStringLiteral("TolvanePlus"), 300);
    table.add(QStringLiteral("Twinview"), 200);
    table.add(QStringLiteral("OldPatronview"), 120);
    table.add(QStringLiteral("patronview"), 150);
    table.add(QStringLiteral("Patronview"), Processes::currentPid());

    // searchName drops a final .exe in any case; a name with more after .exe is kept whole.
    EXPECT_EQ(Processes::searchName(QStringLiteral("Patronview.exe")), QStringLiteral("Patronview"));
    EXPECT_EQ(Processes::searchName(QStringLiteral("Twinview.EXE")), QStringLiteral("Twinview"));
    EXPECT_EQ(Processes::searchName(QStringLiteral("Twinview.exe.bak")), QStringLiteral("Twinview.exe.bak"));

    // By process id, a name merely containing the text counts, this process
    // never does.
    const auto match = Processes::findFirst(QStringLiteral("PATRONVIEW.exe"));
    ASSERT_TRUE(match);
    // Of the names containing patronview, pid 120 wins over 150, and this process's own entry is
    // skipped.
    EXPECT_EQ(match->pid, 120);
    EXPECT_EQ(match->name, QStringLiteral("OldPatronview"));

    // Empty text, a bare .exe, a trailing space, shell syntax and a wildcard all find nothing,
    // since each is matched as literal text.
    for (const QString &none : {QString(), QStringLiteral(".exe"), QStringLiteral("Patronview.exe "),
                                QStringLiteral("a;touch x"), QStringLiteral("$(rm -rf /)"), QStringLiteral("*")})
        EXPECT_FALSE(Processes::findFirst(none)) << qPrintable(none);
}

TEST(ProcessesSearch, TerminatesOnlyTheFirstMatchUnlessAskedOnly)
{
    FakeProcessTable table;
    table.add(QStringLiteral("Patronview"), 150);
    table.add(QStringLiteral("Patronview"), 151);

    // With the second argument true, the call only reports whether a match exists and ends
    // nothing.
    EXPECT_TRUE(Processes::terminateFirst(QStringLiteral("Patronview.exe"), true));
    EXPECT_TRUE(table.terminated.isEmpty());

    EXPECT_TRUE(Processes::terminateFirst(QStringLiteral("Patronview.exe")));
    // Only the first match, pid 150, is ended, and the fake removes it from its entries, leaving
    // 151.
    EXPECT_EQ(table.terminated, QList<qint64>{150});
    EXPECT_EQ(table.entries.size(), 1);

    EXPECT_FALSE(Processes::terminateFirst(QStringLiteral("Twinview.exe")));
    EXPECT_FALSE(Processes::terminateFirst(QStringLiteral("Twinview.exe"), true));

    table.terminateSucceeds = false;
    EXPECT_FALSE(Processes::terminateFirst(QStringLiteral("Patronview.exe")));
    // When termination fails, the attempt on 151 is still recorded but the call returns false.
    EXPECT_EQ(table.terminated, (QList<qint64>{150, 151}));
}

TEST(ProcessesTable, ListsThisUsersProcessesInIdOrder)
{
    const QList<ProcessEntry> list = Processes::list();
    ASSERT_FALSE(list.isEmpty());
    // Strictly increasing ids also rule out duplicate entries.
    for (qsizetype i = 1; i < list.size(); ++i)
        EXPECT_LT(list.at(i - 1).pid, list.at(i).pid);
    const auto self = std::find_if(list.begin(), list.end(),
                                   [](const ProcessEntry &e) { return e.pid == Processes::currentPid(); });
    ASSERT_NE(self, list.end());
    EXPECT_EQ(self->name, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Zero and negative pids are refused rather than passed on.
    EXPECT_FALSE(LinuxProcessTable().terminate(0));
    EXPECT_FALSE(LinuxProcessTable().terminate(-1));
}

TEST_F(ProcessesTest, ArgumentsReachTheProgramAsTheyAre)
{
    const QString dir = drive.path(QStringLiteral("work"));
    QDir().mkpath(dir);
    // Each name holds shell syntax. If any of them reached a shell, a file named injected would
    // appear and the count below would be off.
    const QStringList names = {QStringLiteral("$(touch injected)"), QStringLiteral("a;touch injected"),
                               QStringLiteral("`touch injected`"), QStringLiteral("b c|d>e")};
    QStringList paths;
    for (const QString &name : names)
        paths << QDir(dir).filePath(name);

    // With the third argument true, start waits for the program and returns 0 once touch has run.
    EXPECT_EQ(Processes::start(tool("touch"), paths, true), 0);
    for (const QString &path : paths)
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    // Exactly one file per name, so nothing else was created.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), names.size());
}

TEST_F(ProcessesTest, FailedStartsGiveWindowsErrorCodes)
{
    const QString dir = drive.path(QStringLiteral("work"));
    QDir().mkpath(dir);
    const QString plain = QDir(dir).filePath(QStringLiteral("plain"));
    drive.writeFile(QStringLiteral("work/plain"), "not a program");
    const QString script = QDir(dir).filePath(QStringLiteral("noformat"));
    drive.writeFile(QStringLiteral("work/noformat"), "echo hello > hacked\n");
    // The file is executable but has no interpreter line, so its format is rejected. Run through a
    // shell it would write hacked, which the final listing rules out.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString previous = QDir::currentPath();
    // The tests run from dir, so a relative program or a shell side effect would land where the
    // final listing sees it.
    QDir::setCurrent(dir);
    const struct {
        QString program;
        int expected;
    } cases[] = {
        {QDir(dir).filePath(QStringLiteral("missing")), Processes::kFileNotFound},
        {QStringLiteral("a;touch x"), Processes::kFileNotFound},
        {QStringLiteral("$(touch x)"), Processes::kFileNotFound},
        {QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Patronview.exe"), Processes::kFileNotFound},
        {QString(), Processes::kFileNotFound},
        {dir, Processes::kAccessDenied},
        {plain, Processes::kAccessDenied},
        {script, Processes::kBadExeFormat},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Processes::start(c.program, {}, true), c.expected) << qPrintable(c.program);
    // An argument holding a NUL cannot be passed to a program, so it is rejected as an invalid
    // parameter.
    EXPECT_EQ(Processes::start(tool("touch"), {QString::fromLatin1("a\0b", 3)}), Processes::kInvalidParameter);
    QDir::setCurrent(previous);
    // Only the two files written above remain, so no case ran a shell or touch.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{QStringLiteral("noformat"), QStringLiteral("plain")}));
}

TEST_F(ProcessesTest, WindowsProgramPathFindsTheProgramWithoutExe)
{
    QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus")));
    ASSERT_TRUE(QFile::copy(tool("touch"), drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Patronview"))));
    const QString program = QStringLiteral("C:\\RT4400V6\\CONTENTS\\TolvanePlus\\Patronview.exe");
    // The Windows path maps onto the drive ignoring case, and .exe is dropped for the file on
    // disk.
    EXPECT_EQ(Processes::localProgram(program), drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Patronview")));
    EXPECT_EQ(Processes::start(program, {drive.path(QStringLiteral("made"))}, true), 0);
    EXPECT_TRUE(QFileInfo::exists(drive.path(QStringLiteral("made"))));
    // A bare name is left for the PATH lookup, with only a trailing .exe removed.
    EXPECT_EQ(Processes::localProgram(QStringLiteral("sleep")), QStringLiteral("sleep"));
    EXPECT_EQ(Processes::localProgram(QStringLiteral("sleep.exe")), QStringLiteral("sleep"));
}

TEST_F(ProcessesTest, WaitProcessesEventsUntilTheProgramEnds)
{
    bool fired = false;
    // The timer can fire only if start() runs the event loop while it waits.
    QTimer::singleShot(50, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Processes::start(tool("sleep"), {QStringLiteral("0.4")}, true), 0);
    // The wait lasts the whole run of sleep 0.4, with 50 ms of slack for timer resolution.
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_TRUE(fired);
}

TEST_F(ProcessesTest, StartedProgramRunsOnAndIsFoundAndEndedByName)
{
    const QString name = uniqueName();
    const QString program = sleeper(drive, QStringLiteral("bin/") + name);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Processes::start(program, {QStringLiteral("30")}), 0);
    // Without waiting, start returns at once, though sleep runs for 30 seconds.
    EXPECT_LT(clock.elapsed(), 2000);

    // The new process may not be listed yet, so the search is retried for up to 3 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Processes::findFirst(name).has_value(); }, 3000));
    const ProcessEntry found = *Processes::findFirst(name.toUpper() + QStringLiteral(".exe"));
    EXPECT_EQ(found.name, name);
    // With the find-only flag the match is reported and the process keeps running.
    EXPECT_TRUE(Processes::terminateFirst(name.toLower() + QStringLiteral(".EXE"), true));
    EXPECT_TRUE(running(found.pid));

    EXPECT_TRUE(Processes::terminateFirst(name + QStringLiteral(".exe")));
    // Ended and reaped: no zombie stays listed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running(found.pid); }, 5000));
    // The name is gone, so even the find-only call returns false.
    EXPECT_FALSE(Processes::terminateFirst(name, true));
}

TEST_F(ProcessesTest, QuitDuringTheWaitEndsTheWaitAndLeavesTheProgramRunning)
{
    const QString name = uniqueName();
    const QString program = sleeper(drive, QStringLiteral("bin/") + name);
    // As in the program: the wait runs inside the application's event loop,
    // and something quits the application meanwhile.
    int result = -1;
    qint64 waited = -1;
    // The start runs inside the event loop that exec() starts below.
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(100, [] { QCoreApplication::quit(); });
        result = Processes::start(program, {QStringLiteral("30")}, true);
        waited = clock.elapsed();
    });
    // A guard: if the wait never ended, exit(7) would stop the loop and make the exec check fail.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // The quit ends the wait with 0, not an error, well before the 30 seconds of sleep are up.
    EXPECT_EQ(result, 0);
    EXPECT_LT(waited, 5000);

    const auto found = Processes::findFirst(name);
    ASSERT_TRUE(found);
    // The program outlived the wait, so it is ended here to leave nothing running.
    EXPECT_TRUE(Processes::terminateFirst(name));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running(found->pid); }, 5000));
}
