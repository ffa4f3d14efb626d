/*
 * Runs the tsql command-line program on the DbTest folder with a batch of statements. It checks
 * that only the last result set is printed, as a tab-separated header and rows, and that errors go
 * to standard error. It also checks the exit codes: 0 on success, 1 on a failed statement or
 * folder, and 2 without a folder argument.
 */
#include "DbTestFixture.h"

#include "support/ToolRun.h"

namespace {

class QueryToolTest : public DbTest
{
protected:
    ToolRun tool(const QStringList &args, const QString &batch)
    {
        // Every run uses the tsql program from the test build directory.
        return runTool(QStringLiteral(TOLVANE_BIN_DIR "/tsql"), args, batch);
    }
};

TEST_F(QueryToolTest, PrintsTheHeaderAndRowsOfTheLastResultSet)
{
    // The inserted values cover a tab, a NULL, and a newline followed by a trailing backslash.
    // Together they exercise every escape the output uses.
    ASSERT_TRUE(data.exec(QStringLiteral("RT_PRES"),
                          QStringLiteral("INSERT INTO CD_MONITOR (PRESERIAL, PANAME, CFLAG) VALUES"
                                         " ('P1', '김하나', '1'), ('P2', 'tab\there', NULL), ('P3', 'two' || char(10) || 'lines\\', '3')")));
    const ToolRun r = tool({data.localPath()}, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '2' WHERE PRESERIAL = 'P1';"
                                                          " SELECT PRESERIAL, PANAME, CFLAG FROM RT_PRES..CD_MONITOR ORDER BY PRESERIAL"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The UPDATE runs first, so P1 shows CFLAG 2. In values, a tab is written as \t, a newline as
    // \n and a backslash as two backslashes. A NULL is an empty field.
    EXPECT_EQ(r.out.toStdString(), "PRESERIAL\tPANAME\tCFLAG\n"
                                   "P1\t김하나\t2\n"
                                   "P2\ttab\\there\t\n"
                                   "P3\ttwo\\nlines\\\\\t3\n");
    EXPECT_TRUE(r.err.isEmpty());

    // A Windows path of the drive works as well; a batch without rows prints nothing.
    const ToolRun update = tool({data.windowsPath()}, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0'"));
    EXPECT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_TRUE(update.out.isEmpty());
    // All three rows now hold CFLAG '0', so group_concat reads "0,0,0".
    EXPECT_EQ(data.scalar(QStringLiteral("RT_PRES"), QStringLiteral("SELECT group_concat(CFLAG) FROM CD_MONITOR")).toStdString(),
              "0,0,0");
}

TEST_F(QueryToolTest, FailsWithTheErrorOnABadStatement)
{
    const ToolRun bad = tool({data.localPath()}, QStringLiteral("SELECT * FROM RT_PRES..NO_SUCH_TABLE"));
    // A failing statement gives exit code 1, writes the message naming the table to standard
    // error, and prints nothing on standard output.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains(QLatin1String("NO_SUCH_TABLE"))) << bad.err.toStdString();

    const ToolRun noFolder = tool({data.localPath() + QStringLiteral("/missing")}, QStringLiteral("SELECT 1"));
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_FALSE(noFolder.err.isEmpty());

    // With no folder argument, the program exits with 2, which is kept apart from the statement
    // and folder failures.
    EXPECT_EQ(tool({}, QStringLiteral("SELECT 1")).exitCode, 2);
}

} // namespace
