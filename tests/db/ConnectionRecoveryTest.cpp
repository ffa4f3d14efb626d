#include "DbTestFixture.h"

#include "core/db/AdoConnection.h"
#include "core/db/AdoQuery.h"

#include <QFile>

#include <sqlite3.h>

#include <functional>

namespace {

// The files of the data folder as a network share that drops: a file layer
// (SQLite VFS, made the default while a test runs) over the real one. While
// the share is down, nothing opens and every read, write and lock of an open
// file fails with an I/O error; a file opened before the drop stays dead
// when the share is back, as a handle on a dropped share does. Only files
// opened after the share is back work.
class DroppingShare
{
public:
    static void install()
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.zName = "dropping-share";
        s_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        s_vfs.xOpen = &open;
        s_vfs.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
            return s_down ? SQLITE_IOERR_DELETE : s_real->xDelete(s_real, name, syncDir);
        };
        s_vfs.xAccess = [](sqlite3_vfs *, const char *name, int flags, int *result) {
            return s_down ? SQLITE_IOERR_ACCESS : s_real->xAccess(s_real, name, flags, result);
        };
        s_vfs.xFullPathname = [](sqlite3_vfs *, const char *name, int size, char *out) {
            return s_real->xFullPathname(s_real, name, size, out);
        };
        s_down = false;
        s_generation = 0;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    static void uninstall()
    {
        sqlite3_vfs_unregister(&s_vfs);
        s_down = false;
    }
    static void drop()
    {
        s_down = true;
        ++s_generation;
    }
    static void comeBack() { s_down = false; }

private:
    struct File
    {
        sqlite3_file base;
        int generation;
        sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
    };

    static File *file(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
    static bool dead(sqlite3_file *f) { return s_down || file(f)->generation != s_generation; }

    template <typename... Args> using Method = int (*sqlite3_io_methods::*)(sqlite3_file *, Args...);

    // Forwards a call of an open file to the real one; a dead file answers
    // the failure instead (SQLITE_OK: the call always goes through).
    template <typename... Args>
    static int forward(sqlite3_file *f, int failure, Method<Args...> method, Args... args)
    {
        if (failure != SQLITE_OK && dead(f))
            return failure;
        sqlite3_file *real = file(f)->real();
        return (real->pMethods->*method)(real, args...);
    }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
    {
        f->pMethods = nullptr;
        if (s_down)
            return SQLITE_CANTOPEN;
        File *shim = file(f);
        shim->generation = s_generation;
        const int rc = s_real->xOpen(s_real, name, shim->real(), flags, outFlags);
        if (shim->real()->pMethods)
            f->pMethods = &s_methods;
        return rc;
    }

    static const sqlite3_io_methods s_methods;
    static inline sqlite3_vfs *s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline bool s_down = false;
    static inline int s_generation = 0;
};

const sqlite3_io_methods DroppingShare::s_methods = {
    3,
    [](sqlite3_file *f) { return forward(f, SQLITE_OK, &sqlite3_io_methods::xClose); },
    [](sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset) {
        return forward<void *, int, sqlite3_int64>(f, SQLITE_IOERR_READ, &sqlite3_io_methods::xRead, buffer,
                                                   amount, offset);
    },
    [](sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset) {
        return forward<const void *, int, sqlite3_int64>(f, SQLITE_IOERR_WRITE, &sqlite3_io_methods::xWrite,
                                                         buffer, amount, offset);
    },
    [](sqlite3_file *f, sqlite3_int64 size) {
        return forward<sqlite3_int64>(f, SQLITE_IOERR_TRUNCATE, &sqlite3_io_methods::xTruncate, size);
    },
    [](sqlite3_file *f, int flags) {
        return forward<int>(f, SQLITE_IOERR_FSYNC, &sqlite3_io_methods::xSync, flags);
    },
    [](sqlite3_file *f, sqlite3_int64 *size) {
        return forward<sqlite3_int64 *>(f, SQLITE_IOERR_FSTAT, &sqlite3_io_methods::xFileSize, size);
    },
    [](sqlite3_file *f, int lock) {
        return forward<int>(f, SQLITE_IOERR_LOCK, &sqlite3_io_methods::xLock, lock);
    },
    [](sqlite3_file *f, int lock) { return forward<int>(f, SQLITE_OK, &sqlite3_io_methods::xUnlock, lock); },
    [](sqlite3_file *f, int *out) {
        return forward<int *>(f, SQLITE_IOERR_CHECKRESERVEDLOCK, &sqlite3_io_methods::xCheckReservedLock,
                              out);
    },
    [](sqlite3_file *f, int op, void *arg) {
        return forward<int, void *>(f, SQLITE_OK, &sqlite3_io_methods::xFileControl, op, arg);
    },
    [](sqlite3_file *f) { return forward(f, SQLITE_OK, &sqlite3_io_methods::xSectorSize); },
    [](sqlite3_file *f) { return forward(f, SQLITE_OK, &sqlite3_io_methods::xDeviceCharacteristics); },
    [](sqlite3_file *f, int region, int size, int extend, void volatile **out) {
        return forward<int, int, int, void volatile **>(f, SQLITE_IOERR_SHMMAP, &sqlite3_io_methods::xShmMap,
                                                        region, size, extend, out);
    },
    [](sqlite3_file *f, int offset, int n, int flags) {
        const int failure = (flags & SQLITE_SHM_UNLOCK) ? SQLITE_OK : SQLITE_IOERR_SHMLOCK;
        return forward<int, int, int>(f, failure, &sqlite3_io_methods::xShmLock, offset, n, flags);
    },
    [](sqlite3_file *f) {
        sqlite3_file *real = file(f)->real();
        real->pMethods->xShmBarrier(real);
    },
    [](sqlite3_file *f, int deleteFlag) {
        return forward<int>(f, SQLITE_OK, &sqlite3_io_methods::xShmUnmap, deleteFlag);
    },
    [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) {
        *out = nullptr;
        return forward<sqlite3_int64, int, void **>(f, SQLITE_IOERR_READ, &sqlite3_io_methods::xFetch, offset,
                                                    amount, out);
    },
    [](sqlite3_file *f, sqlite3_int64 offset, void *p) {
        return forward<sqlite3_int64, void *>(f, SQLITE_OK, &sqlite3_io_methods::xUnfetch, offset, p);
    },
};

// A temporary folder that cannot be written: the files SQLite keeps there
// (statement journals, temporary databases and indexes) do not open, as when
// their folder takes no new file; every other file opens through the file
// layer below. Made the default while it is installed.
class UnwritableTemporaryFolder
{
public:
    static void install()
    {
        s_below = sqlite3_vfs_find(nullptr);
        s_vfs = *s_below;
        s_vfs.zName = "unwritable-temporary-folder";
        s_vfs.xOpen = [](sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags) {
            constexpr int temporary =
                SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TRANSIENT_DB;
            if (flags & temporary) {
                f->pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
            return s_below->xOpen(s_below, name, f, flags, outFlags);
        };
        sqlite3_vfs_register(&s_vfs, 1);
    }
    static void uninstall() { sqlite3_vfs_unregister(&s_vfs); }

private:
    static inline sqlite3_vfs *s_below = nullptr;
    static inline sqlite3_vfs s_vfs{};
};

class ConnectionRecoveryTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(
            data.exec(QStringLiteral("RT_PRES"),
                      QStringLiteral("INSERT INTO CD_MONITOR VALUES"
                                     " ('20260315', '20260315000001', '김하나', '3', '09:00:01', NULL)")));
        DroppingShare::install();
        DbSite::setEmbedded(data.windowsPath());
    }

    void TearDown() override
    {
        DbTest::TearDown();
        DroppingShare::uninstall();
    }

    QString flag() const
    {
        return data.scalar(QStringLiteral("RT_PRES"), QStringLiteral("SELECT CFLAG FROM CD_MONITOR"));
    }
    QString name() const
    {
        return data.scalar(QStringLiteral("RT_PRES"), QStringLiteral("SELECT PANAME FROM CD_MONITOR"));
    }
};

const QString kRead = QStringLiteral("SELECT CFLAG FROM RT_PRES..CD_MONITOR");
const QString kWrite = QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0' WHERE CFLAG = '3'");

// The ways statements reach a connection: the connection a connection string
// shares (every panel and display), and a connection of one's own (the
// login's main connection).
struct Route
{
    const char *name;
    bool ownConnection;
};

TEST_F(ConnectionRecoveryTest, ALostConnectionIsClosedAndTheNextStatementOpensANewOne)
{
    for (const Route route : {Route{"shared", false}, Route{"own", true}}) {
        SCOPED_TRACE(route.name);
        AdoConnection own;
        own.setConnectionString(data.connectionString());
        AdoQuery query;
        if (route.ownConnection)
            query.setConnection(&own);
        else
            query.setConnectionString(data.connectionString());

        query.setSql(kRead);
        ASSERT_TRUE(query.open()) << query.lastError().toStdString();

        DroppingShare::drop();
        // The write fails on the lost connection and is not sent again.
        query.setSql(kWrite);
        EXPECT_FALSE(query.execute());
        // While the share is down no connection opens: each statement fails
        // once, none waits or loops.
        query.setSql(kRead);
        EXPECT_FALSE(query.open());
        EXPECT_FALSE(query.open());

        DroppingShare::comeBack();
        ASSERT_TRUE(query.open()) << query.lastError().toStdString();
        EXPECT_EQ(query.fieldByName(QStringLiteral("CFLAG")).asString(), QStringLiteral("3"))
            << "the failed write was sent again";
        query.setSql(kWrite);
        EXPECT_TRUE(query.execute()) << query.lastError().toStdString();
        EXPECT_EQ(flag(), QStringLiteral("0"));

        ASSERT_TRUE(
            data.exec(QStringLiteral("RT_PRES"), QStringLiteral("UPDATE CD_MONITOR SET CFLAG = '3'")));
        DbConnectionPool::closeAll();
    }
}

TEST_F(ConnectionRecoveryTest, ATransactionOnALostConnectionEndsWithIt)
{
    AdoConnection connection;
    connection.setConnectionString(data.connectionString());
    ASSERT_TRUE(connection.beginTrans()) << connection.lastError().toStdString();
    EXPECT_TRUE(connection.run(kWrite).ok);

    DroppingShare::drop();
    EXPECT_FALSE(connection.commitTrans());
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_FALSE(connection.isConnected());

    DroppingShare::comeBack();
    // The write of the lost transaction never reached the file.
    const QueryResult read = connection.run(kRead);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.rows.value(0, 0).toString(), QStringLiteral("3"));
    EXPECT_TRUE(connection.beginTrans()) << connection.lastError().toStdString();
    EXPECT_TRUE(connection.run(kWrite).ok);
    EXPECT_TRUE(connection.commitTrans()) << connection.lastError().toStdString();
    EXPECT_EQ(flag(), QStringLiteral("0"));
}

TEST_F(ConnectionRecoveryTest, ATransactionLostWithItsConnectionStaysLostUntilItsCallerEndsIt)
{
    const QString secondWrite =
        QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET PANAME = '이둘' WHERE PRESERIAL = '20260315000001'");
    // A database the transaction has not read yet: its first read needs the
    // files.
    const QString otherRead = QStringLiteral("SELECT COUNT(*) FROM RT_BASE..CD_BASE");
    for (const Route route : {Route{"shared", false}, Route{"own", true}}) {
        SCOPED_TRACE(route.name);
        AdoConnection own;
        own.setConnectionString(data.connectionString());
        AdoQuery query;
        AdoConnection *connection = &own;
        if (route.ownConnection) {
            query.setConnection(&own);
        } else {
            // As the memo pad does: the transaction on the shared connection,
            // its statements through the connection string.
            QString error;
            connection = DbConnectionPool::connectionFor(data.connectionString(), &error);
            ASSERT_TRUE(connection) << error.toStdString();
            query.setConnectionString(data.connectionString());
        }
        ASSERT_TRUE(connection->beginTrans()) << connection->lastError().toStdString();
        query.setSql(kWrite);
        ASSERT_TRUE(query.execute()) << query.lastError().toStdString();

        DroppingShare::drop();
        query.setSql(otherRead);
        EXPECT_FALSE(query.open());
        const QString lostError = query.lastError();
        EXPECT_FALSE(lostError.isEmpty());

        // The share is back, but the transaction is not: its later steps fail
        // as the loss did, and nothing opens a connection under it.
        DroppingShare::comeBack();
        query.setSql(secondWrite);
        EXPECT_FALSE(query.execute());
        EXPECT_EQ(query.lastError(), lostError);
        EXPECT_FALSE(connection->isConnected());
        EXPECT_TRUE(connection->inTransaction());
        EXPECT_FALSE(connection->beginTrans());
        EXPECT_EQ(name(), QStringLiteral("김하나")) << "a later step of the lost transaction committed alone";

        EXPECT_FALSE(connection->commitTrans());
        EXPECT_EQ(connection->lastError(), lostError);
        EXPECT_FALSE(connection->inTransaction());
        EXPECT_FALSE(connection->rollbackTrans());

        // Ended: the next statement runs on a new connection, and nothing of
        // the lost transaction reached the file.
        query.setSql(kRead);
        ASSERT_TRUE(query.open()) << query.lastError().toStdString();
        EXPECT_EQ(query.fieldByName(QStringLiteral("CFLAG")).asString(), QStringLiteral("3"));
        EXPECT_TRUE(connection->isConnected());
        EXPECT_EQ(flag(), QStringLiteral("3"));
        DbConnectionPool::closeAll();
    }
}

TEST_F(ConnectionRecoveryTest, AFileThatDoesNotOpenBreaksTheConnectionOnlyWhenADatabaseFileIsGone)
{
    // Enough rows that the statement journal of a change to all of them goes
    // from memory to a file of the temporary folder.
    ASSERT_TRUE(data.exec(QStringLiteral("RT_DRUG"),
                          QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 4000)"
                                         " INSERT INTO CD_LABEL SELECT printf('D%06d', x), printf('%080d', x), ''"
                                         " FROM n")));
    // A change of the primary key may meet a duplicate halfway: it needs a
    // statement journal.
    const QString renumber = QStringLiteral("UPDATE RT_DRUG..CD_LABEL SET LB_DRUGCODE = LB_DRUGCODE + 'x'");
    const struct
    {
        const char *name;
        bool databaseFileGone;
    } cases[] = {
        {"the temporary folder cannot be written", false},
        {"and the database file is gone as well", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A connection opens its temporary files where it opened its
        // database files.
        UnwritableTemporaryFolder::install();
        AdoConnection own;
        own.setConnectionString(data.connectionString());
        ASSERT_TRUE(own.beginTrans()) << own.lastError().toStdString();
        ASSERT_TRUE(own.run(kWrite).ok);

        if (c.databaseFileGone) {
            ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("RT_DRUG"))));
        }
        const QueryResult failed = own.run(renumber);
        EXPECT_FALSE(failed.ok);
        EXPECT_TRUE(failed.error.contains(QStringLiteral("unable to open"))) << failed.error.toStdString();
        EXPECT_EQ(failed.connectionLost, c.databaseFileGone);
        EXPECT_EQ(own.isConnected(), !c.databaseFileGone);
        EXPECT_TRUE(own.inTransaction());

        const QueryResult next = own.run(kRead);
        if (c.databaseFileGone) {
            EXPECT_FALSE(next.ok);
            EXPECT_FALSE(own.commitTrans());
            EXPECT_EQ(flag(), QStringLiteral("3"));
        } else {
            // Only the statement failed: the transaction goes on and commits.
            ASSERT_TRUE(next.ok) << next.error.toStdString();
            EXPECT_EQ(next.rows.value(0, 0).toString(), QStringLiteral("0"));
            EXPECT_TRUE(own.commitTrans()) << own.lastError().toStdString();
            EXPECT_EQ(flag(), QStringLiteral("0"));
            EXPECT_EQ(data.scalar(QStringLiteral("RT_DRUG"),
                                  QStringLiteral("SELECT COUNT(*) FROM CD_LABEL WHERE LB_DRUGCODE LIKE '%x'")),
                      QStringLiteral("0"));
            ASSERT_TRUE(data.exec(QStringLiteral("RT_PRES"), QStringLiteral("UPDATE CD_MONITOR SET CFLAG = '3'")));
        }
        own.close();
        UnwritableTemporaryFolder::uninstall();
    }
}

} // namespace
