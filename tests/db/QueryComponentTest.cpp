/*
 * Tests AdoQuery and the QueryRoutines helpers on the SQLite folder that DbTest prepares. SetUp
 * inserts three CD_MONITOR rows and points a query named "qry1" at the folder's connection string.
 * Each test then runs text with the "RT_PRES..TABLE" prefix and checks results, cursor movement,
 * field lookup and parameter binding. It also checks component ownership, connection sharing, and
 * that passwords stay out of error texts and log lines. Where the stored data matters, it is read
 * back through HostDataFolder::scalar, outside the component.
 */
#include "DbTestFixture.h"
#include "support/LogCapture.h"

#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/platform/Tag.h"

#include <QSqlDatabase>
#include <QWidget>

namespace {

class QueryComponentTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The three rows differ in their NULL cells: the second has a NULL FORMNAME, and the third
        // has NULL CFLAG, STATE_TIME and FORMNAME. The second and third names differ from each
        // other in letter case, which the locate tests rely on.
        ASSERT_TRUE(data.exec(QStringLiteral("RT_PRES"),
                              QStringLiteral("INSERT INTO CD_MONITOR VALUES"
                                             " ('20260315', '20260315000001', '김하나', '1', '09:00:01', 'FrmPrescriptionEdit'),"
                                             " ('20260315', '20260315000002', 'Kim Dul', '2', '09:05:00', NULL),"
                                             " ('20260315', '20260315000003', 'kim set', NULL, NULL, NULL)")));
        query.setObjectName(QStringLiteral("qry1"));
        query.setConnectionString(data.connectionString());
    }

    AdoQuery query;
};

TEST_F(QueryComponentTest, QueryOpenIsTrueOnlyWithRows)
{
    // QueryOpen is true only when the query is open and holds at least one row. Here it holds all
    // three.
    EXPECT_TRUE(QueryOpen(&query, QStringLiteral("SELECT * FROM RT_PRES..CD_MONITOR ORDER BY PRESERIAL")));
    EXPECT_TRUE(query.isActive());
    EXPECT_EQ(query.recordCount(), 3);

    // No row has CFLAG '9', so QueryOpen returns false even though the open succeeds without an
    // error.
    EXPECT_FALSE(QueryOpen(&query, QStringLiteral("SELECT * FROM RT_PRES..CD_MONITOR WHERE CFLAG = '9'")));
    EXPECT_TRUE(query.isActive()); // open on its empty result
    EXPECT_EQ(query.recordCount(), 0);
    EXPECT_TRUE(query.eof());
    EXPECT_TRUE(query.bof());
    EXPECT_TRUE(query.lastError().isEmpty());

    // A statement without a result set: it runs, and QueryOpen says false.
    EXPECT_FALSE(QueryOpen(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '3' WHERE PRESERIAL = '20260315000003'")));
    // The UPDATE did run, as the scalar read below shows. Still, the query is left inactive and an
    // error text is set, because no result set came back.
    EXPECT_FALSE(query.isActive());
    EXPECT_FALSE(query.lastError().isEmpty());
    EXPECT_EQ(data.scalar(QStringLiteral("RT_PRES"), QStringLiteral("SELECT CFLAG FROM CD_MONITOR WHERE PRESERIAL = '20260315000003'")).toStdString(),
              "3");

    EXPECT_FALSE(QueryOpen(&query, QStringLiteral("SELECT * FROM RT_PRES..NO_SUCH_TABLE")));
    EXPECT_FALSE(query.isActive());
    EXPECT_TRUE(query.lastError().contains(QLatin1String("NO_SUCH_TABLE")));
    // A null query pointer gives false.
    EXPECT_FALSE(QueryOpen(nullptr, QStringLiteral("SELECT 1")));
}

TEST_F(QueryComponentTest, QueryExecRunsStatementsAndBatches)
{
    // rowsAffected reports only the last statement of the batch: 1, from the UPDATE of the second
    // serial.
    EXPECT_TRUE(QueryExec(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0' WHERE CFLAG = '3';"
                                                 " UPDATE RT_PRES..CD_MONITOR SET CFLAG = '3' WHERE PRESERIAL = '20260315000002'")));
    EXPECT_EQ(query.rowsAffected(), 1);
    EXPECT_FALSE(query.isActive());
    // QueryExec runs a SELECT but keeps no result, so the query stays inactive.
    EXPECT_TRUE(QueryExec(&query, QStringLiteral("SELECT * FROM RT_PRES..CD_MONITOR")));
    EXPECT_FALSE(query.isActive());
    EXPECT_FALSE(QueryExec(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET NO_SUCH_COLUMN = 1")));
    // An empty text fails.
    EXPECT_FALSE(QueryExec(&query, QString()));
    EXPECT_FALSE(QueryExec(nullptr, QStringLiteral("SELECT 1")));

    // The last result set of a batch is the component's result.
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0' WHERE PRESERIAL = '20260315000001';"
                                                 " SELECT PRESERIAL FROM RT_PRES..CD_MONITOR WHERE CFLAG = '0'")));
    // Trace: the second serial now has CFLAG '3' and the third has NULL. This batch sets the first
    // serial to '0', so exactly one row matches.
    EXPECT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldNames(), QStringList{"PRESERIAL"});
}

TEST_F(QueryComponentTest, FieldsByNameAndNullValues)
{
    // Columns by index: 0 is the 고객명 alias, 1 is PANAME, 2 is CFLAG, and 10 is the alias cflag.
    // DESC order makes the third serial's row current, which has "kim set" and a NULL CFLAG.
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT PANAME AS 고객명, PANAME, CFLAG, STATE_TIME, 3 AS N, 0.5 AS F,"
                                                 " 12500.0 AS R, 1000000 AS M, '  7 ' AS T, 2.5 AS H, CFLAG AS cflag"
                                                 " FROM RT_PRES..CD_MONITOR ORDER BY PRESERIAL DESC")));
    // Field names match regardless of case: "paname" finds PANAME. An alias in Hangul is found the
    // same way.
    EXPECT_EQ(query.fieldByName(QStringLiteral("paname")).asString().toStdString(), "kim set");
    EXPECT_EQ(query.fieldByName(QStringLiteral("고객명")).asString().toStdString(), "kim set");
    // The alias cflag at index 10 is never chosen over CFLAG at index 2.
    EXPECT_EQ(query.columnIndex(QStringLiteral("CFLAG")), 2); // the first of two columns of that name

    const AdoField flag = query.fieldByName(QStringLiteral("Cflag"));
    EXPECT_TRUE(flag.exists());
    // A NULL cell reads as the empty text, as 0 and as 0.0. It is not reported as a missing field.
    EXPECT_TRUE(flag.isNull());
    EXPECT_EQ(flag.asString().toStdString(), "");
    EXPECT_EQ(flag.asInteger(), 0);
    EXPECT_EQ(flag.asFloat(), 0.0);

    EXPECT_EQ(query.fieldByName(QStringLiteral("N")).asString().toStdString(), "3");
    EXPECT_EQ(query.fieldByName(QStringLiteral("F")).asString().toStdString(), "0.5");
    // A real with no fraction, 12500.0, reads as "12500" with no ".0".
    EXPECT_EQ(query.fieldByName(QStringLiteral("R")).asString().toStdString(), "12500");
    EXPECT_EQ(query.fieldByName(QStringLiteral("M")).asString().toStdString(), "1000000");
    // Blanks around a number in text are ignored, so ' 7 ' reads as integer 7.
    EXPECT_EQ(query.fieldByName(QStringLiteral("T")).asInteger(), 7);
    // The real 2.5 reads as integer 3, so asInteger rounds rather than truncates.
    EXPECT_EQ(query.fieldByName(QStringLiteral("H")).asInteger(), 3);
    EXPECT_EQ(query.fieldByName(QStringLiteral("F")).asFloat(), 0.5);

    const AdoField missing = query.fieldByName(QStringLiteral("NO_SUCH_FIELD"));
    // An unknown name gives a field object with exists() false and an empty text, not a failure.
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.asString().toStdString(), "");
    EXPECT_FALSE(query.hasField(QStringLiteral("NO_SUCH_FIELD")));
    EXPECT_TRUE(query.hasField(QStringLiteral("state_time")));
}

TEST_F(QueryComponentTest, MovesThroughTheRowsAndLocates)
{
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT PRESERIAL, PANAME, CFLAG FROM RT_PRES..CD_MONITOR ORDER BY PRESERIAL")));
    QStringList seen;
    // Walks from first() until eof() and collects PANAME in ORDER BY PRESERIAL order.
    for (query.first(); !query.eof(); query.next())
        seen.append(query.fieldByName(QStringLiteral("PANAME")).asString());
    EXPECT_EQ(seen, (QStringList{"김하나", "Kim Dul", "kim set"}));
    EXPECT_EQ(query.recNo(), 3); // Eof leaves the last row current
    EXPECT_FALSE(query.bof());
    query.prior();
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_FALSE(query.eof());
    query.first();
    // first() sets bof, and prior() at the first row keeps row 1 with bof still set.
    EXPECT_TRUE(query.bof());
    query.prior();
    EXPECT_TRUE(query.bof());
    EXPECT_EQ(query.recNo(), 1);
    query.last();
    // last() sets eof as well as moving to row 3.
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.recNo(), 3);

    // "2026031500000" is a prefix shared by all three serials, so the first matching row, row 1,
    // is chosen.
    EXPECT_TRUE(query.locate(QStringLiteral("PRESERIAL"), QStringLiteral("2026031500000"), AdoQuery::LocateOption::PartialKey));
    EXPECT_EQ(query.recNo(), 1);
    // The first name starting with "kim" in any case is "Kim Dul" in row 2.
    EXPECT_TRUE(query.locate(QStringLiteral("paname"), QStringLiteral("KIM"),
                             AdoQuery::LocateOption::PartialKey | AdoQuery::LocateOption::CaseInsensitive));
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_FALSE(query.locate(QStringLiteral("PANAME"), QStringLiteral("KIM SET")));
    EXPECT_EQ(query.recNo(), 2); // not found: the current row stays
    EXPECT_TRUE(query.locate(QStringLiteral("PANAME"), QStringLiteral("KIM SET"), AdoQuery::LocateOption::CaseInsensitive));
    EXPECT_EQ(query.recNo(), 3);
    EXPECT_FALSE(query.locate(QStringLiteral("PANAME"), QStringLiteral("Kim"))); // exact: no partial match
    // With several fields, every field must match in the same row. Only row 2 has CFLAG '2' and
    // "Kim Dul".
    EXPECT_TRUE(query.locate({QStringLiteral("CFLAG"), QStringLiteral("PANAME")}, {QStringLiteral("2"), QStringLiteral("Kim Dul")}));
    EXPECT_EQ(query.recNo(), 2);
    // A null QVariant matches a NULL cell: the third row's CFLAG.
    EXPECT_TRUE(query.locate(QStringLiteral("CFLAG"), QVariant()));
    EXPECT_EQ(query.recNo(), 3);
    // An unknown field name makes locate return false.
    EXPECT_FALSE(query.locate(QStringLiteral("NO_SUCH_FIELD"), 1));

    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT 7 AS N UNION ALL SELECT 12")));
    // A number matches an integer cell whether it is given as int, 12, or as double, 7.0.
    EXPECT_TRUE(query.locate(QStringLiteral("N"), 12));
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_TRUE(query.locate(QStringLiteral("N"), 7.0));
    EXPECT_EQ(query.recNo(), 1);
}

TEST_F(QueryComponentTest, ApostrophesThroughParametersAndQuotedStr)
{
    // The text holds apostrophes and statement syntax, so it only round-trips if it is passed as
    // data, never spliced into the statement.
    const QString name = QStringLiteral("O'Neil '); DROP TABLE x; --");
    query.bindValue(QStringLiteral(":name"), name);
    // A name given without the leading colon binds to ":serial" as well.
    query.bindValue(QStringLiteral("serial"), QStringLiteral("20260315000002"));
    ASSERT_TRUE(QueryExec(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET PANAME = :name WHERE PRESERIAL = :serial")))
        << query.lastError().toStdString();
    EXPECT_EQ(query.rowsAffected(), 1);
    // Bindings are cleared so the next statement, which has no parameters, does not carry old
    // values.
    query.clearBindings();
    // QuotedStr doubles each apostrophe, so the same text matches as a literal and finds the one
    // updated row.
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT PRESERIAL FROM RT_PRES..CD_MONITOR WHERE PANAME = ") + QuotedStr(name)));
    EXPECT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.field(0).asString().toStdString(), "20260315000002");

    ASSERT_TRUE(QueryExec(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET PANAME = ") + QuotedStr(QStringLiteral("it's"))
                                      + QStringLiteral(" WHERE PRESERIAL = '20260315000001'")));
    EXPECT_EQ(data.scalar(QStringLiteral("RT_PRES"), QStringLiteral("SELECT PANAME FROM CD_MONITOR WHERE PRESERIAL = '20260315000001'")).toStdString(),
              "it's");

    // The empty text becomes a pair of quotes, and a single apostrophe becomes four.
    EXPECT_EQ(QuotedStr(QString()).toStdString(), "''");
    EXPECT_EQ(QuotedStr(QStringLiteral("'")).toStdString(), "''''");
    EXPECT_EQ(QuotedStr(QStringLiteral("20260315")).toStdString(), "'20260315'");

    // A parameter without a value is an error, not a NULL.
    EXPECT_FALSE(QueryOpen(&query, QStringLiteral("SELECT * FROM RT_PRES..CD_MONITOR WHERE PANAME = :who")));
    // The error text names the parameter that has no value.
    EXPECT_TRUE(query.lastError().contains(QLatin1String(":who")));
}

TEST_F(QueryComponentTest, FormsOwnTheirComponents)
{
    QWidget form;
    // The form is the QObject parent, so it owns qry and deletes it. findChild locates it by
    // object name.
    auto *qry = new AdoQuery(&form);
    qry->setObjectName(QStringLiteral("qryADOQT"));
    qry->setTag(5);
    EXPECT_EQ(form.findChild<AdoQuery *>(QStringLiteral("qryADOQT")), qry);
    // The free function componentTag reads the same tag that setTag stored.
    EXPECT_EQ(componentTag(qry), 5);
    EXPECT_EQ(qry->tag(), 5);
}

TEST_F(QueryComponentTest, ComponentsShareOneConnectionPerTarget)
{
    // Connection names are counted before any query in this test opens, so the growth can be
    // measured.
    const int before = int(QSqlDatabase::connectionNames().size());
    AdoQuery other;
    // Extra blanks around ';' and '=' still name the same target. Both queries together add
    // exactly one connection.
    other.setConnectionString(QStringLiteral(" Provider=SQLite ; Data Folder=") + data.windowsPath());
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT 1")));
    ASSERT_TRUE(QueryOpen(&other, QStringLiteral("SELECT 1")));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);

    // Under the embedded site the display programs' fixed string opens the same engine.
    DbSite::setEmbedded(data.windowsPath());
    // After setEmbedded, this server-style provider string reaches the same folder: count(*) sees
    // the three fixture rows, and no connection is added.
    AdoQuery display;
    display.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=sa;"
                                               "Data Source=PC\\RT4405"));
    ASSERT_TRUE(QueryOpen(&display, QStringLiteral("SELECT count(*) FROM RT_PRES..CD_MONITOR"))) << display.lastError().toStdString();
    EXPECT_EQ(display.field(0).asInteger(), 3);
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT 1")));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
}

TEST_F(QueryComponentTest, PasswordsReachNoLogLineAndNoErrorText)
{
    // The password is a distinctive text, so a plain contains check finds any leak.
    const QString secret = QStringLiteral("Secret4711");
    LogCapture log;
    QStringList errors;

    // Three connection failures follow: a server that cannot be reached, a string with a malformed
    // part, and an unknown provider.
    AdoQuery server;
    server.setObjectName(QStringLiteral("qryServer"));
    // Nothing listens on this port: the driver fails at once.
    server.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Password=%1;Persist Security Info=True;User ID=sa;"
                                              "Data Source=127.0.0.1,1")
                                   .arg(secret));
    EXPECT_FALSE(QueryOpen(&server, QStringLiteral("SELECT 1")));
    errors << server.lastError();

    AdoQuery broken;
    broken.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Password=%1;junk").arg(secret));
    EXPECT_FALSE(QueryOpen(&broken, QStringLiteral("SELECT 1")));
    errors << broken.lastError();

    AdoQuery unknown;
    unknown.setConnectionString(QStringLiteral("Provider=Other;Password=%1").arg(secret));
    EXPECT_FALSE(QueryOpen(&unknown, QStringLiteral("SELECT 1")));
    errors << unknown.lastError();

    // A statement that names a connection string fails, and is logged.
    EXPECT_FALSE(QueryOpen(&query, QStringLiteral("SELECT 'Provider=X;Password=%1' FROM NO_SUCH_TABLE").arg(secret)));
    // Here the password appears inside the failing statement text, not in a connection string. The
    // log must still hide it.
    errors << query.lastError();

    for (const QString &e : errors) {
        EXPECT_FALSE(e.isEmpty());
        EXPECT_FALSE(e.contains(secret)) << e.toStdString();
    }
    // The log must not be empty; otherwise the check below would pass without testing anything.
    EXPECT_FALSE(log.lines().isEmpty());
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    // A logged password appears as five asterisks.
    EXPECT_TRUE(log.contains(QStringLiteral("Password=*****")));
}

} // namespace
