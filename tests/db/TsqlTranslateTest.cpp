// How a batch becomes steps, and how the translator refuses what it cannot
// carry, naming the fault and its place.
#include "TsqlFixture.h"

#include "core/db/TsqlBatch.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Uses the uncached entry point and records a non-fatal failure when it returns null or writes any
// error. Callers still need ASSERT_TRUE on the result before dereferencing it.
std::shared_ptr<const tsql::Batch> translated(const QString &tsql)
{
    QString error;
    auto batch = tsql::translate(tsql, &error);
    EXPECT_TRUE(batch) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    return batch;
}

} // namespace

TEST(TsqlTranslate, StatementsFollowEachOtherWithOrWithoutSemicolons)
{
    // Six statements: two separated only by a space, stray semicolons that yield no step, and an
    // UPDATE, DELETE and INSERT run together on one line.
    const auto batch = translated(QStringLiteral("SELECT 1 SELECT 2; ;SELECT 3;\n"
                                                 "UPDATE RT_BASE..T SET A = 1 DELETE FROM RT_BASE..T INSERT RT_BASE..T VALUES (1)"));
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->steps.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(batch->steps[i].kind, tsql::Step::Kind::Statement);
        // Only the three SELECTs return rows, so only they would add a ResultSet in the runner.
        EXPECT_EQ(batch->steps[i].returnsRows, i < 3);
    }
    // The double-dot database name is written with one dot, and the step's text ends where the
    // next statement begins.
    EXPECT_EQ(batch->steps[3].sql, "UPDATE RT_BASE.T SET A = 1");
    // An INSERT written without INTO gains the keyword.
    EXPECT_EQ(batch->steps[5].sql, "INSERT INTO RT_BASE.T VALUES (1)");
}

TEST(TsqlTranslate, IfStepsCarryTheirBranches)
{
    QString pairs;
    for (int i = 0; i < 5; ++i)
        pairs += QStringLiteral(" IF NOT EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION WHERE OP_NAME ='N%1')"
                                " INSERT INTO RT_BASE..PHARM_OPTION (OP_NAME, OP_RESULT) VALUES ('N%1', '0')")
                     .arg(i);
    // Five IF NOT EXISTS / INSERT pairs with no separators must give five IF steps, each owning
    // its one INSERT as the then branch.
    const auto five = translated(pairs);
    ASSERT_TRUE(five);
    ASSERT_EQ(five->steps.size(), 5);
    for (const tsql::Step &step : five->steps) {
        EXPECT_EQ(step.kind, tsql::Step::Kind::If);
        ASSERT_EQ(step.thenSteps.size(), 1);
        // The INSERT returns no rows, and with no ELSE the else branch stays empty.
        EXPECT_FALSE(step.thenSteps.first().returnsRows);
        EXPECT_TRUE(step.elseSteps.isEmpty());
    }

    // An ELSE after the semicolon still belongs to the IF, and BEGIN ... END groups two statements
    // into the else branch.
    const auto withElse = translated(QStringLiteral("IF EXISTS (SELECT * FROM T WHERE A = :a) SELECT :b; "
                                                    "ELSE BEGIN SELECT :a UPDATE T SET A = :c END"));
    ASSERT_TRUE(withElse);
    ASSERT_EQ(withElse->steps.size(), 1);
    const tsql::Step &step = withElse->steps.first();
    // Each step lists only the parameters of its own text: :a from the condition goes on the IF
    // step, :b on the then step, and :c on the second else step.
    EXPECT_EQ(step.parameters, QStringList{":a"});
    ASSERT_EQ(step.thenSteps.size(), 1);
    EXPECT_TRUE(step.thenSteps.first().returnsRows);
    EXPECT_EQ(step.thenSteps.first().parameters, QStringList{":b"});
    ASSERT_EQ(step.elseSteps.size(), 2);
    EXPECT_EQ(step.elseSteps[1].parameters, QStringList{":c"});
}

TEST(TsqlTranslate, ParametersPassThroughOnceEachInOrder)
{
    const auto batch = translated(QStringLiteral("SELECT :b, 'not :a' FROM T WHERE X = :a AND Y = :b"));
    ASSERT_TRUE(batch);
    // Each name is listed once, in the order first seen: :b comes before :a, and the second :b
    // adds nothing. The :a inside the string literal is not a parameter.
    EXPECT_EQ(batch->steps.first().parameters, (QStringList{":b", ":a"}));
    // The string literal is carried into the SQL unchanged.
    EXPECT_TRUE(batch->steps.first().sql.contains(QLatin1String("'not :a'")));
}

TEST(TsqlTranslate, CommentsAndAnEmptyBatch)
{
    const auto batch = translated(QStringLiteral("-- the counters\nSELECT /* outer /* nested */ still */ 1 -- end"));
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->steps.size(), 1);
    const auto empty = translated(QStringLiteral("  -- nothing\n"));
    ASSERT_TRUE(empty);
    // A batch holding nothing but a comment translates to zero steps rather than failing.
    EXPECT_TRUE(empty->steps.isEmpty());
}

TEST(TsqlTranslate, TheCacheAnswersTheSameTranslationAndTheSameFault)
{
    QString error;
    const auto first = tsql::translateCached(QStringLiteral("SELECT 41 + 1"), &error);
    const auto second = tsql::translateCached(QStringLiteral("SELECT 41 + 1"), &error);
    ASSERT_TRUE(first);
    // A second request with identical text returns the very same Batch object, not a new
    // translation.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(error.isEmpty());

    // An unknown function makes the translation fail, and the cache must not turn that into a
    // success.
    EXPECT_FALSE(tsql::translateCached(QStringLiteral("SELECT NOPE(1)"), &error));
    const QString firstError = error;
    error.clear();
    EXPECT_FALSE(tsql::translateCached(QStringLiteral("SELECT NOPE(1)"), &error));
    // Clearing error first shows that the repeated call writes the message itself, and that
    // message must match the first one.
    EXPECT_EQ(error, firstError);
    EXPECT_TRUE(error.contains(QLatin1String("unknown function NOPE")));
}

TEST(TsqlTranslate, FaultsAreNamedWithTheirPlace)
{
    // Each case pairs a batch the translator must refuse with a fragment its message must contain.
    // Positions are counted from 1: in SELECT FOO(1), FOO follows seven characters, so it is at
    // column 8.
    const struct
    {
        const char *tsql;
        const char *message;
    } cases[] = {
        {"SELECT FOO(1)", "unknown function FOO at line 1, column 8 (near 'FOO(1)')"},
        {"SELECT dbo.FOO(1)", "unknown function dbo.FOO"},
        {"SELECT LEFT('a')", "the function LEFT takes 2 argument(s), not 1"},
        {"SELECT 'abc", "unterminated string literal at line 1, column 8"},
        {"SELECT 1\nFROM [T", "unterminated bracketed name at line 2, column 6"},
        {"SELECT \"a", "unterminated quoted name"},
        {"SELECT 1 /* x /* y */", "unterminated comment"},
        {"SELECT (1", "syntax error: expected ')' but found the end of the batch"},
        {"SELECT (1 '50%1 off'", "syntax error: expected ')' but found string '50%1 off' at line 1, column 11"},
        {"SELECT 1 UNION SELECT", "expected an expression but found the end of the batch"},
        {"SELECT * FROM A RIGHT JOIN B ON 1 = 1", "RIGHT JOIN"},
        {"SELECT * FROM A FULL OUTER JOIN B ON 1 = 1", "FULL JOIN"},
        {"SELECT * FROM A CROSS APPLY B", "CROSS APPLY"},
        {"SELECT @x", "variables (@x)"},
        {"DECLARE @x INT", "the statement DECLARE"},
        {"EXEC sp_who", "the statement EXEC"},
        {"BEGIN TRAN UPDATE T SET A = 1 COMMIT", "transactions in a batch"},
        {"WITH c AS (SELECT 1 AS x) SELECT * FROM c", "common table expressions"},
        {"SELECT TOP 10 PERCENT * FROM T", "TOP ... PERCENT"},
        {"SELECT * FROM T WITH (INDEX(IX_T))", "the table hint INDEX"},
        {"SELECT * FROM sales.T", "the schema-qualified name sales.T"},
        {"SELECT CONVERT(XML, a) FROM T", "the data type XML in CAST/CONVERT"},
        {"SELECT CAST(a AS VARCHAR(9000)) FROM T", "invalid length or precision for the data type VARCHAR"},
        {"SELECT CONVERT(VARCHAR, GETDATE(), 130)", "the date style 130"},
        {"SELECT CONVERT(VARCHAR, CAST(1234.5 AS MONEY), 1)", "the style 1 in CONVERT of a number at line 1, column 48"},
        {"SELECT CONVERT(NVARCHAR(20), -12, 2)", "the style 2 in CONVERT of a number"},
        {"SELECT CONVERT(VARCHAR, CONVERT(FLOAT, a), 126) FROM T", "the style 126 in CONVERT of a number"},
        {"SELECT a INTO b FROM c", "SELECT ... INTO"},
        {"SELECT a & b FROM T", "the bitwise operator &"},
        {"SELECT a COLLATE Korean_Wansung_CI_AS FROM T", "COLLATE"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY a) FROM T", "window functions"},
        {"SELECT a FROM T WHERE b = ANY (SELECT c FROM D)", "ANY (subquery) comparisons"},
        {"SELECT a FROM T ORDER BY a OFFSET 5 ROWS", "ORDER BY ... OFFSET"},
        {"SELECT (SELECT a, b FROM T)", "must select exactly one column"},
        {"SELECT 0x1F", "binary literals"},
        {"SELECT CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP"},
        {"UPDATE T SET a += 1", "compound assignment (+=)"},
        {"SELECT MAX(*) FROM T", "MAX(*) is not valid"},
    };
    // The batch text is streamed into each failure message so the failing case can be found.
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(tsql::translate(QString::fromUtf8(c.tsql), &error)) << c.tsql;
        // Containment rather than equality lets the message carry more context than the fragment.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.tsql << " gave: " << error.toStdString();
    }
}

// A LEFT JOIN of a sub-select that only filters one table is written on the
// table, the filter joining the ON condition, so that SQLite reaches its rows
// through the table's indexes; any other sub-select stays one.
TEST(TsqlTranslate, ALeftJoinOfAFilteredTableIsWrittenOnTheTable)
{
    // The sub-select reads one table with a plain WHERE filter and plain columns, so it flattens.
    // Its alias B replaces P, each filter term moves into the ON clause joined with AND, and
    // unqualified N becomes B.N.
    const auto flat = translated(QStringLiteral(
        "SELECT DISTINCT A.X, B.N FROM T AS A LEFT JOIN (SELECT P.K, N FROM RT_BASE..P AS P"
        " WHERE P.ACT = '1' AND N <> '') AS B ON A.K = B.K"));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->steps[0].sql, "SELECT DISTINCT A.X, B.N FROM T AS A LEFT JOIN RT_BASE.P AS B"
                                  " ON ((A.K = B.K) AND ((B.ACT = '1') AND (B.N <> '')))");
    // SELECT * from a single table flattens too, leaving just the parenthesised ON condition.
    const auto star = translated(QStringLiteral("SELECT B.N FROM T AS A LEFT JOIN (SELECT * FROM P) AS B ON A.K = B.K"));
    ASSERT_TRUE(star);
    EXPECT_EQ(star->steps[0].sql, "SELECT B.N FROM T AS A LEFT JOIN P AS B ON (A.K = B.K)");

    // Each sub-select here does more than filter one table: grouping, a computed column, a renamed
    // column, DISTINCT, TOP, a subquery in WHERE, or two tables. Each must stay a sub-select.
    for (const char *kept : {
             "SELECT B.N FROM T AS A LEFT JOIN (SELECT K, MAX(N) AS N FROM P GROUP BY K) AS B ON A.K = B.K",
             "SELECT B.N FROM T AS A LEFT JOIN (SELECT K, N + 1 AS N FROM P) AS B ON A.K = B.K",
             "SELECT B.M FROM T AS A LEFT JOIN (SELECT K, N AS M FROM P) AS B ON A.K = B.K",
             "SELECT B.N FROM T AS A LEFT JOIN (SELECT DISTINCT K, N FROM P) AS B ON A.K = B.K",
             "SELECT B.N FROM T AS A LEFT JOIN (SELECT TOP 1 K, N FROM P) AS B ON A.K = B.K",
             "SELECT B.N FROM T AS A LEFT JOIN (SELECT K, N FROM P WHERE EXISTS (SELECT 1 FROM Q)) AS B ON A.K = B.K",
             "SELECT B.N FROM T AS A LEFT JOIN (SELECT P.K, Q.N FROM P, Q) AS B ON A.K = B.K",
         }) {
        SCOPED_TRACE(kept);
        const auto batch = translated(QString::fromLatin1(kept));
        ASSERT_TRUE(batch);
        EXPECT_TRUE(batch->steps[0].sql.contains(QLatin1String("LEFT JOIN (SELECT"))) << batch->steps[0].sql.toStdString();
    }
}

// An ORDER BY name is first a name of the select list, as on the server:
// a plain column of the list is written as its number, so that a column of
// the same name in another joined table neither makes it ambiguous nor
// takes its place; aliases and qualified names stay as written.
TEST(TsqlTranslate, OrderByNamesTheSelectListFirst)
{
    // N is a plain column of the list, so it becomes position 2, and bare K matches A.K at
    // position 1. M is an alias and A.K is qualified, so both stay as written.
    const auto batch = translated(QStringLiteral(
        "SELECT DISTINCT A.K, B.N, A.N + '!' AS M FROM T AS A LEFT JOIN P AS B ON A.K = B.K"
        " ORDER BY N DESC, M, A.K, K"));
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->steps[0].sql.endsWith(QLatin1String(" ORDER BY 2 DESC, M, A.K, 1")))
        << batch->steps[0].sql.toStdString();
    const auto top = translated(QStringLiteral("SELECT TOP 3 B.N FROM T AS A, P AS B ORDER BY N"));
    ASSERT_TRUE(top);
    // TOP 3 becomes a trailing LIMIT 3, and N is written as list position 1.
    EXPECT_EQ(top->steps[0].sql, "SELECT B.N FROM T AS A, P AS B ORDER BY 1 LIMIT 3");
}

// Both joined tables have a PANAME column with different values, so the sort shows which one ORDER
// BY PANAME picks.
TEST_F(TsqlDatabaseTest, AnOrderByNameOfTwoJoinedTablesSortsByTheListedOne)
{
    // The persons are named 가 and 나 while the prescriptions carry 하 and 다, so the two PANAME
    // columns sort in opposite orders.
    sqlite("INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME) VALUES ('C1', '1', '가'), ('C2', '1', '나')");
    sqlite("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, CUSCODE, PANAME) VALUES ('P1', 'C1', '하'), ('P2', 'C2', '다')");
    const auto sorted = run(QStringLiteral("SELECT A.PRESERIAL, B.PANAME FROM RT_PRES..PS_MAIN AS A"
                                           " LEFT JOIN RT_BASE..CD_PERSON AS B ON A.CUSCODE = B.CUSCODE ORDER BY PANAME DESC"));
    ASSERT_TRUE(sorted.ok) << sorted.error.toStdString();
    ASSERT_EQ(sorted.rows().size(), 2);
    // Descending by B.PANAME puts 나, and so P2, first. Sorting by the prescription's own PANAME
    // would put 하, and so P1, first.
    EXPECT_EQ(sorted.rows().at(0).at(0).toString(), "P2");
}
