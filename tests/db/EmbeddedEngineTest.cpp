/*
 * Integration tests of the embedded SQLite engine behind AdoConnection, AdoQuery, DbEngine and
 * EmbeddedExecutor, run on the DbTest fixture's temporary data folder. Opening a connection
 * attaches each database in DbSite's attached set from the data folder to an in-memory main
 * database. The tests check the names, WAL mode and case-insensitive file lookup, and that missing
 * or corrupt files are errors which never create a file. Later tests cover EmbeddedExecutor
 * batches with IF branches and parameters, queries that keep no read snapshot, explicit
 * transactions, and waiting on another handle's write lock. Tests that change DbSite settings rely
 * on the fixture's TearDown to restore them and close pooled connections.
 */
#include "DbTestFixture.h"

#include "core/db/AdoConnection.h"
#include "core/db/AdoQuery.h"
#include "core/db/DbEngine.h"
#include "core/db/EmbeddedExecutor.h"
#include "core/db/QueryRoutines.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <functional>
#include <thread>

#include <sqlite3.h>

namespace {

using EmbeddedEngineTest = DbTest;

// Runs SQLite text on a connection as it stands, without translation: for
// looking at the engine itself.
QueryResult sqlite(AdoConnection &connection, const QString &sql)
{
    tsql::Batch batch;
    tsql::Step step;
    step.sql = sql;
    batch.steps = {step};
    // With no bindings passed, any ':name' parameter in the text fails to bind, as the unbound run
    // further down shows.
    return EmbeddedExecutor::run(connection.sqliteHandle(), batch, {});
}

// Collects one column of every row as strings so that a whole result column compares against a
// QStringList. An empty result gives an empty list.
QStringList column(const QueryResult &result, int index = 0)
{
    QStringList values;
    for (int row = 0; row < result.rows.rowCount(); ++row)
        values.append(result.rows.value(row, index).toString());
    return values;
}

TEST_F(EmbeddedEngineTest, AttachesTheFiveDatabasesUnderTheirNamesWithWal)
{
    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    ASSERT_TRUE(connection.open()) << connection.lastError().toStdString();

    const QueryResult list = sqlite(connection, QStringLiteral("SELECT name, file FROM pragma_database_list ORDER BY seq"));
    ASSERT_TRUE(list.ok) << list.error.toStdString();
    EXPECT_EQ(column(list), (QStringList{"main", "RT_BASE", "RT_PRES", "RT_DRUG", "RT_EDISEND", "RT_EDIRECE"}));
    EXPECT_TRUE(list.rows.value(0, 1).toString().isEmpty()); // the main database is in memory
    // Row 2 is RT_PRES, and its file must be the fixture's own file for that name.
    EXPECT_EQ(list.rows.value(2, 1).toString(), data.filePath(QStringLiteral("RT_PRES")));

    for (const QString &name : DbSite::coreDatabases()) {
        // journal_mode belongs to each attached database, so each one is queried by its quoted
        // schema name.
        const QueryResult mode = sqlite(connection, QStringLiteral("PRAGMA \"%1\".journal_mode").arg(name));
        ASSERT_TRUE(mode.ok);
        EXPECT_EQ(mode.rows.value(0, 0).toString().toStdString(), "wal") << name.toStdString();
    }
}

TEST_F(EmbeddedEngineTest, MissingFileIsAnErrorAndNoFileIsMade)
{
    ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("RT_DRUG"))));
    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    EXPECT_FALSE(connection.open());
    EXPECT_TRUE(connection.lastError().contains(QLatin1String("RT_DRUG"))) << connection.lastError().toStdString();
    // SQLite's ATTACH creates a missing file, so this checks that the failed open left no empty
    // database behind.
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("RT_DRUG"))));

    AdoQuery query;
    query.setConnectionString(data.connectionString());
    // A query given only a connection string opens its own connection and fails the same way,
    // again without creating the file.
    EXPECT_FALSE(QueryOpen(&query, QStringLiteral("SELECT 1")));
    EXPECT_TRUE(query.lastError().contains(QLatin1String("RT_DRUG")));
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("RT_DRUG"))));

    AdoConnection noFolder;
    // A folder that does not exist is reported by its own path.
    noFolder.setConnectionString(QStringLiteral("Provider=SQLite;Data Folder=C:\\NOWHERE"));
    EXPECT_FALSE(noFolder.open());
    EXPECT_TRUE(noFolder.lastError().contains(QLatin1String("C:\\NOWHERE")));
}

TEST_F(EmbeddedEngineTest, AFileThatIsNotADatabaseIsAnError)
{
    QFile file(data.filePath(QStringLiteral("RT_BASE")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(8192, 'x'));
    file.close();
    // The old database's -wal and -shm files are removed so that only the overwritten file is
    // read.
    for (const QString &wal : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(data.filePath(QStringLiteral("RT_BASE")) + wal);

    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    EXPECT_FALSE(connection.open());
    EXPECT_TRUE(connection.lastError().contains(QLatin1String("RT_BASE"))) << connection.lastError().toStdString();
    QString error;
    // The engine's login probe must fail as well, and it must name the bad file.
    EXPECT_FALSE(DbEngine::create(data.connectionString())->loginProbe(QString(), QString(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("RT_BASE")));
}

TEST_F(EmbeddedEngineTest, FindsFilesCaseInsensitivelyInFoldersWithAnyCharacters)
{
    // The folder name holds non-ASCII characters and '#', '%' and '?', which have special meaning
    // in file URIs.
    HostDataFolder odd(QStringLiteral("C:\\약국 #1%?\\data"));
    ASSERT_TRUE(odd.create());
    ASSERT_TRUE(QFile::rename(odd.filePath(QStringLiteral("RT_BASE")), odd.localPath() + QStringLiteral("/rt_base.SQLITE")));
    ASSERT_TRUE(odd.exec(QStringLiteral("RT_PRES"), QStringLiteral("INSERT INTO CD_MONITOR (PRESERIAL) VALUES ('P1')")));

    AdoConnection connection;
    // The connection names the folder as DATA while it was created as data, and RT_BASE's file was
    // renamed to lower case with an upper-case extension. Folder and file must therefore both be
    // found without regard to case.
    connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Folder=C:\\약국 #1%?\\DATA"));
    AdoQuery query;
    query.setConnection(&connection);
    // RT_PRES..CD_MONITOR is the SQL Server three-part name with an empty schema, and it must
    // reach the attached RT_PRES schema.
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT PRESERIAL FROM RT_PRES..CD_MONITOR"))) << query.lastError().toStdString();
    EXPECT_EQ(query.fieldByName(QStringLiteral("PRESERIAL")).asString().toStdString(), "P1");
    // Counting RT_BASE's tables shows that the renamed file with the fixture's tables was
    // attached, not a new empty one.
    const QueryResult tables = sqlite(connection, QStringLiteral("SELECT count(*) FROM RT_BASE.sqlite_master WHERE type = 'table'"));
    EXPECT_EQ(column(tables), QStringList{"4"});
}

TEST_F(EmbeddedEngineTest, EveryNewConnectionAttachesTheSiteSet)
{
    // DbSite's attached set is read when each connection opens, so narrowing it to two names
    // attaches only those.
    DbSite::setAttachedDatabases({QStringLiteral("RT_BASE"), QStringLiteral("RT_PRES")});
    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    ASSERT_TRUE(connection.open());
    EXPECT_EQ(column(sqlite(connection, QStringLiteral("SELECT name FROM pragma_database_list ORDER BY seq"))),
              (QStringList{"main", "RT_BASE", "RT_PRES"}));

    // A name holding ';' and a space makes the open fail.
    DbSite::setAttachedDatabases({QStringLiteral("RT_BASE"), QStringLiteral("RT; DROP")});
    AdoConnection bad;
    bad.setConnectionString(data.connectionString());
    EXPECT_FALSE(bad.open());
}

TEST_F(EmbeddedEngineTest, EngineOperationsOnTheDataFolder)
{
    // Two yearly files are put in WAL mode and one is renamed with a mixed-case extension.
    // yearlyDatabases must find both and list them sorted, 2023 first, although 2024 was set up
    // first.
    ASSERT_TRUE(data.exec(QStringLiteral("YEAR_RT_2024"), QStringLiteral("PRAGMA journal_mode = WAL")));
    ASSERT_TRUE(data.exec(QStringLiteral("YEAR_RT_2023"), QStringLiteral("PRAGMA journal_mode = WAL")));
    ASSERT_TRUE(QFile::rename(data.filePath(QStringLiteral("YEAR_RT_2023")), data.localPath() + QStringLiteral("/YEAR_RT_2023.SQLite")));

    // The engine works on the fixture's folder, and the engine created at the end is given a
    // folder that does not exist.
    const std::unique_ptr<DbEngine> engine = DbEngine::create(data.connectionString(), data.windowsPath());
    ASSERT_EQ(engine->kind(), ConnectionTarget::Engine::Embedded);
    QString error;
    EXPECT_TRUE(engine->loginProbe(data.connectionString(), QStringLiteral("sa"), &error)) << error.toStdString();
    // Database file lookups ignore the case of the name.
    EXPECT_TRUE(engine->databaseFileExists(QStringLiteral("rt_base")));
    EXPECT_FALSE(engine->databaseFileExists(QStringLiteral("RT_DRUGUPDATE")));
    EXPECT_EQ(engine->yearlyDatabases(), (QStringList{"YEAR_RT_2023", "YEAR_RT_2024"}));
    EXPECT_TRUE(engine->setMultiUser(QStringLiteral("RT_BASE"), &error));

    // A yearly database is checked, not attached; an attached one joins the set.
    EXPECT_TRUE(engine->probeDatabase(QStringLiteral("YEAR_RT_2024"), QString(), &error));
    EXPECT_FALSE(engine->databaseRegistered(QStringLiteral("YEAR_RT_2024")));
    EXPECT_TRUE(engine->attachDatabase(QStringLiteral("YEAR_RT_2024"), QString(), &error)) << error.toStdString();
    EXPECT_TRUE(engine->databaseRegistered(QStringLiteral("YEAR_RT_2024")));
    // A connection opened after the attach lists YEAR_RT_2024, so the attach changed the set that
    // new connections read, not only the engine.
    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    ASSERT_TRUE(connection.open());
    EXPECT_TRUE(column(sqlite(connection, QStringLiteral("SELECT name FROM pragma_database_list"))).contains(QLatin1String("YEAR_RT_2024")));
    AdoQuery query;
    // This query first opens after RT_EDIRECE's file is removed and its attach fails. It succeeds
    // only because the failed attach took the name out of the set.
    query.setConnectionString(data.connectionString());

    // A database whose file is gone leaves the set, and the attach fails.
    ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("RT_EDIRECE"))));
    EXPECT_FALSE(engine->attachDatabase(QStringLiteral("RT_EDIRECE"), QString(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("RT_EDIRECE")));
    EXPECT_FALSE(engine->databaseRegistered(QStringLiteral("RT_EDIRECE")));
    // A failed attach must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("RT_EDIRECE"))));
    EXPECT_TRUE(QueryOpen(&query, QStringLiteral("SELECT 1")));

    ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("RT_BASE"))));
    // Without RT_BASE the login probe fails and, again, creates no file.
    EXPECT_FALSE(engine->loginProbe(data.connectionString(), QString(), &error));
    EXPECT_FALSE(QFile::exists(data.filePath(QStringLiteral("RT_BASE"))));

    const std::unique_ptr<DbEngine> other = DbEngine::create(data.connectionString(), QStringLiteral("C:\\ELSEWHERE"));
    // An engine given a folder that does not exist fails the probe.
    EXPECT_FALSE(other->loginProbe(QString(), QString(), &error));
}

TEST_F(EmbeddedEngineTest, EngineKindFollowsTheSite)
{
    const QString server = QStringLiteral("Provider=SQLNCLI.1;Integrated Security=SSPI;Data Source=PC\\RT4405");
    // Without the site switch the login string gives the SQL Server engine with .MDF file names.
    // After DbSite::setEmbedded, the same string yields the embedded engine on the site folder
    // with .sqlite names. TearDown clears the switch again.
    EXPECT_EQ(DbEngine::create(server)->kind(), ConnectionTarget::Engine::SqlServer);
    EXPECT_EQ(DbEngine::create(server)->databaseFileName(QStringLiteral("RT_BASE")).toStdString(), "RT_BASE.MDF");
    DbSite::setEmbedded(data.windowsPath());
    const std::unique_ptr<DbEngine> embedded = DbEngine::create(server);
    EXPECT_EQ(embedded->kind(), ConnectionTarget::Engine::Embedded);
    EXPECT_EQ(embedded->dataFolder(), data.windowsPath());
    EXPECT_EQ(embedded->databaseFileName(QStringLiteral("RT_BASE")).toStdString(), "RT_BASE.sqlite");
}

TEST_F(EmbeddedEngineTest, RunsTheBranchThatTheConditionChoosesAndStopsAtAFailure)
{
    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    ASSERT_TRUE(connection.open());
    sqlite3 *db = connection.sqliteHandle();
    ASSERT_NE(db, nullptr);

    // Only steps whose text starts with SELECT are marked as returning rows, and the rest run for
    // their effect.
    auto statement = [](const QString &sql) {
        tsql::Step s;
        s.sql = sql;
        s.returnsRows = sql.startsWith(QLatin1String("SELECT"));
        return s;
    };
    // The If step's SQL is the condition, and the branch it chooses runs. Its parameters list
    // names the binding the condition uses, the same :name the branches use.
    tsql::Step condition;
    condition.kind = tsql::Step::Kind::If;
    condition.sql = QStringLiteral("SELECT EXISTS (SELECT * FROM RT_BASE.PHARM_OPTION WHERE OP_NAME = :name)");
    condition.parameters = {QStringLiteral("name")};
    condition.thenSteps = {statement(QStringLiteral("SELECT OP_RESULT FROM RT_BASE.PHARM_OPTION WHERE OP_NAME = :name"))};
    condition.elseSteps = {statement(QStringLiteral("INSERT INTO RT_BASE.PHARM_OPTION VALUES (:name, '0')")),
                           statement(QStringLiteral("SELECT 'inserted' AS OP_RESULT"))};
    tsql::Batch batch;
    batch.steps = {condition};
    const QueryBindings name{{QStringLiteral("name"), QStringLiteral("ChartCashCnt")}};

    // On the first run the option row is absent, so the else branch inserts it (one affected row)
    // and its SELECT returns 'inserted'. On the second run the row exists, so the then branch
    // reads its stored '0'.
    QueryResult first = EmbeddedExecutor::run(db, batch, name);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(column(first), QStringList{"inserted"});
    EXPECT_EQ(first.rowsAffected, 1);
    QueryResult second = EmbeddedExecutor::run(db, batch, name);
    EXPECT_EQ(column(second), QStringList{"0"});
    // The result's columns come from the chosen branch's SELECT.
    EXPECT_EQ(second.columns, QStringList{"OP_RESULT"});

    // The middle statement fails, so the batch stops there. 'a' stays written and 'b' never runs,
    // which shows that earlier steps are not rolled back.
    tsql::Batch failing;
    failing.steps = {statement(QStringLiteral("INSERT INTO RT_BASE.PHARM_OPTION VALUES ('a', '1')")),
                     statement(QStringLiteral("INSERT INTO RT_BASE.NO_SUCH_TABLE VALUES (1)")),
                     statement(QStringLiteral("INSERT INTO RT_BASE.PHARM_OPTION VALUES ('b', '1')"))};
    const QueryResult failed = EmbeddedExecutor::run(db, failing, {});
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QLatin1String("NO_SUCH_TABLE"))) << failed.error.toStdString();
    EXPECT_EQ(data.scalar(QStringLiteral("RT_BASE"), QStringLiteral("SELECT group_concat(OP_NAME) FROM PHARM_OPTION")).toStdString(),
              "ChartCashCnt,a");

    // Running without the :name binding fails and names the missing parameter.
    const QueryResult unbound = EmbeddedExecutor::run(db, batch, {});
    EXPECT_FALSE(unbound.ok);
    EXPECT_TRUE(unbound.error.contains(QLatin1String(":name")));
}

TEST_F(EmbeddedEngineTest, AnOpenedQueryHoldsNoReadTransaction)
{
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(data.exec(QStringLiteral("RT_PRES"),
                              QStringLiteral("INSERT INTO CD_MONITOR (PRESERIAL, CFLAG) VALUES ('%1', '1')").arg(i)));
    AdoConnection reader;
    reader.setConnectionString(data.connectionString());
    AdoQuery query;
    query.setConnection(&reader);
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT * FROM RT_PRES..CD_MONITOR")));
    // All 200 rows are counted right after the open, before any other connection writes.
    EXPECT_EQ(query.recordCount(), 200);

    // Another connection writes and checkpoints the whole log: possible only
    // when no reader keeps a snapshot of it.
    ASSERT_TRUE(data.exec(QStringLiteral("RT_PRES"), QStringLiteral("UPDATE CD_MONITOR SET CFLAG = '0'")));
    // wal_checkpoint(TRUNCATE) returns 0 in its first column when no reader blocked it, and it
    // then truncates the -wal file to zero bytes.
    EXPECT_EQ(data.scalar(QStringLiteral("RT_PRES"), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).toStdString(), "0");
    EXPECT_EQ(QFileInfo(data.filePath(QStringLiteral("RT_PRES")) + QStringLiteral("-wal")).size(), 0);
    // The opened query still shows the old CFLAG, so its rows were fetched at open and need no
    // snapshot to be read.
    EXPECT_EQ(query.fieldByName(QStringLiteral("CFLAG")).asString().toStdString(), "1");
}

TEST_F(EmbeddedEngineTest, TransactionsOfAConnectionOfItsOwn)
{
    // A single CD_BASE row with serial 41, which the transactions below read and increment.
    ASSERT_TRUE(data.exec(QStringLiteral("RT_BASE"), QStringLiteral("INSERT INTO CD_BASE VALUES ('20260315', 0, 41, '')")));
    AdoConnection own;
    own.setConnectionString(data.connectionString());
    AdoQuery serial;
    serial.setConnection(&own);

    ASSERT_TRUE(own.beginTrans()) << own.lastError().toStdString();
    EXPECT_TRUE(own.inTransaction());
    // The write lock is taken at BEGIN: no other connection writes meanwhile.
    EXPECT_EQ(data.tryExec(QStringLiteral("RT_BASE"), QStringLiteral("UPDATE CD_BASE SET OPENTIME = '0900'")), SQLITE_BUSY);
    // A second begin is refused while a transaction is open.
    EXPECT_FALSE(own.beginTrans());
    ASSERT_TRUE(QueryOpen(&serial, QStringLiteral("SELECT CD_SE_SERIAL FROM RT_BASE..CD_BASE WHERE CD_DT_APPL = '20260315'")));
    // The serial is read and written back plus one inside the transaction, and the rollback must
    // restore 41.
    ASSERT_TRUE(QueryExec(&serial, QStringLiteral("UPDATE RT_BASE..CD_BASE SET CD_SE_SERIAL = %1 WHERE CD_DT_APPL = '20260315'")
                                       .arg(serial.field(0).asInteger() + 1)));
    ASSERT_TRUE(own.rollbackTrans());
    EXPECT_EQ(data.scalar(QStringLiteral("RT_BASE"), QStringLiteral("SELECT CD_SE_SERIAL FROM CD_BASE")).toStdString(), "41");

    ASSERT_TRUE(own.beginTrans());
    ASSERT_TRUE(QueryExec(&serial, QStringLiteral("UPDATE RT_BASE..CD_BASE SET CD_SE_SERIAL = 42")));
    AdoQuery other;
    other.setConnectionString(data.connectionString());
    // A separate connection still sees 41 before the commit and 42 after it.
    ASSERT_TRUE(QueryOpen(&other, QStringLiteral("SELECT CD_SE_SERIAL FROM RT_BASE..CD_BASE")));
    EXPECT_EQ(other.field(0).asInteger(), 41);
    ASSERT_TRUE(own.commitTrans());
    EXPECT_FALSE(own.inTransaction());
    ASSERT_TRUE(QueryOpen(&other, QStringLiteral("SELECT CD_SE_SERIAL FROM RT_BASE..CD_BASE")));
    EXPECT_EQ(other.field(0).asInteger(), 42);
    // A commit with no open transaction fails.
    EXPECT_FALSE(own.commitTrans());
}

// A statement that meets another process's write lock waits for it at most
// DbSite::busyTimeoutMs in all (the engine's own wait and the tries again
// together) and then fails; a lock that is let go within that time lets it
// through. Reads do not wait for a writer.
TEST_F(EmbeddedEngineTest, AStatementWaitsForAnotherWriterAtMostTheBusyTime)
{
    sqlite3 *other = nullptr;
    // A raw SQLite handle on RT_BASE's file plays the other process's writer, outside the
    // connection pool.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(data.filePath(QStringLiteral("RT_BASE"))).constData(), &other),
              SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    AdoQuery query;
    query.setConnection(&connection);
    // This first read opens the connection before the other handle takes its lock, so the timings
    // below cover only the writes.
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT COUNT(*) FROM RT_BASE..CD_BASE")));

    // BEGIN IMMEDIATE takes the write lock and holds it, with an uncommitted row, until COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO CD_BASE VALUES ('20260316', 0, 1, '')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const struct
    {
        const char *what;
        std::function<bool()> run;
    } writes[] = {
        {"an update",
         [&] { return QueryExec(&query, QStringLiteral("UPDATE RT_BASE..CD_BASE SET OPENTIME = '0900'")); }},
        {"a transaction's begin", [&] { return connection.beginTrans(); }},
    };
    for (const auto &write : writes) {
        SCOPED_TRACE(write.what);
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(write.run());
        // Each write must fail no sooner than 250 ms before the busy time and no later than 2.5 s
        // after it.
        EXPECT_GE(waited.elapsed(), DbSite::busyTimeoutMs - 250);
        EXPECT_LT(waited.elapsed(), DbSite::busyTimeoutMs + 2500);
        // A begin that failed on the lock must leave no transaction open.
        EXPECT_FALSE(connection.inTransaction());
    }
    QElapsedTimer read;
    read.start();
    ASSERT_TRUE(QueryOpen(&query, QStringLiteral("SELECT COUNT(*) FROM RT_BASE..CD_BASE")));
    // In WAL mode the reader sees the last committed state, so the count is 0, and the read
    // returns within a second instead of waiting for the writer.
    EXPECT_EQ(query.field(0).asInteger(), 0);
    EXPECT_LT(read.elapsed(), 1000);

    // The other writer commits while the update waits.
    std::thread commit([&] {
        // The commit comes 500 ms in, well within the busy time, so the waiting update must get
        // through.
        QThread::msleep(500);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const bool updated = QueryExec(&query, QStringLiteral("UPDATE RT_BASE..CD_BASE SET OPENTIME = '0900'"));
    commit.join();
    EXPECT_TRUE(updated) << query.lastError().toStdString();
    // The update also reached the row that the other writer committed.
    EXPECT_EQ(data.scalar(QStringLiteral("RT_BASE"), QStringLiteral("SELECT OPENTIME FROM CD_BASE")), "0900");
}

} // namespace
