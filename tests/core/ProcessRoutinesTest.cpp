/*
 * Starts copies of /bin/sleep, named with a random token in a temporary folder, and checks
 * GetProcessList, KillProcessByName and RunProgram against them. The fixture keeps each process it
 * starts and kills them all at teardown, so none outlives the test. The name asked differs in case
 * and adds ".exe", and it still matches both "Pv<token>View" and "xPv<token>View2" but not
 * "Tv<token>View".
 */
#include "core/Unit_Common.h"
#include "core/platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Copies of a harmless program under names of this test's own, so that no
// other process of the machine matches them.
class ProcessRoutinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The token is fewer than 0xFFFFFF in value, so at most six hex digits, which makes names
        // another process is unlikely to share.
        m_token = QString::number(QRandomGenerator::global()->generate() % 0xFFFFFF, 16);
    }
    void TearDown() override
    {
        // Every process started by run() is killed, even one that has already ended, with up to 5
        // s to finish.
        for (auto &process : m_processes) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QString copyOfSleep(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        // QFile::copy fails if the target exists; EXPECT lets the test continue and report the
        // problem.
        EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
        return path;
    }
    QProcess *run(const QString &path)
    {
        auto process = std::make_unique<QProcess>();
        // Sleeping 60 s keeps the copy alive well past the test unless something ends it.
        process->start(path, {QStringLiteral("60")});
        EXPECT_TRUE(process->waitForStarted(5000));
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }
    static bool listed(qint64 pid)
    {
        QList<ProcessEntry> list;
        GetProcessList(list);
        for (const ProcessEntry &entry : list)
            if (entry.pid == pid)
                return true;
        return false;
    }

    QTemporaryDir m_dir;
    QString m_token;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

TEST_F(ProcessRoutinesTest, KillProcessByNameEndsOnlyTheFirstMatch)
{
    const QString matching = QStringLiteral("Pv%1View").arg(m_token);
    QProcess *first = run(copyOfSleep(matching));
    QProcess *second = run(copyOfSleep(QStringLiteral("x") + matching + QStringLiteral("2")));
    QProcess *other = run(copyOfSleep(QStringLiteral("Tv%1View").arg(m_token)));
    QProcess *lower = first->processId() < second->processId() ? first : second;
    QProcess *higher = lower == first ? second : first;

    QList<ProcessEntry> list;
    GetProcessList(list);
    ASSERT_TRUE(listed(first->processId()));
    // The list comes in ascending pid order, which decides which of the two matches the first kill
    // ends.
    for (qsizetype i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].pid, list[i].pid);

    const QString asked = QStringLiteral("pv%1VIEW.exe").arg(m_token);
    // Asking only whether it runs ends nothing.
    EXPECT_TRUE(KillProcessByName(asked, true));
    EXPECT_FALSE(first->waitForFinished(200));
    EXPECT_EQ(second->state(), QProcess::Running);

    // Only the lower pid of the two matches ends; the other copy and the non-matching one keep
    // running.
    EXPECT_TRUE(KillProcessByName(asked, false));
    EXPECT_TRUE(lower->waitForFinished(5000));
    EXPECT_EQ(higher->state(), QProcess::Running);
    EXPECT_EQ(other->state(), QProcess::Running);

    EXPECT_TRUE(KillProcessByName(asked, false));
    EXPECT_TRUE(higher->waitForFinished(5000));
    EXPECT_EQ(other->state(), QProcess::Running);
    // With both matches gone, both the query and the kill report false.
    EXPECT_FALSE(KillProcessByName(asked, true));
    EXPECT_FALSE(KillProcessByName(asked, false));
}

TEST_F(ProcessRoutinesTest, RunProgramStartsWaitsAndReportsAMissingProgram)
{
    const QString path = copyOfSleep(QStringLiteral("Rn%1").arg(m_token));
    // The call waits for the 0.1 s sleep to end, so afterwards no process of that name is left.
    EXPECT_EQ(RunProgram(path, {QStringLiteral("0.1")}, 5, true), 0);
    EXPECT_FALSE(KillProcessByName(QStringLiteral("Rn%1").arg(m_token), true));

    // The call returns at once while the 30 s sleep runs; it is not in m_processes, so the kill
    // below is its only cleanup.
    EXPECT_EQ(RunProgram(path, {QStringLiteral("30")}, 5, false), 0);
    EXPECT_TRUE(KillProcessByName(QStringLiteral("Rn%1").arg(m_token), true));
    EXPECT_TRUE(KillProcessByName(QStringLiteral("Rn%1").arg(m_token), false));

    // A program that does not exist yields Processes::kFileNotFound instead of 0.
    EXPECT_EQ(RunProgram(m_dir.filePath(QStringLiteral("NoSuchProgram.exe")), {}, 5, false),
              Processes::kFileNotFound);
}
