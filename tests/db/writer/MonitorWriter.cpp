// Writes the monitor table the way the main program and a display program
// do, as fast as it can, for the two-process test:
//   db_monitor_writer DATA_FOLDER WORKER_ID ITERATIONS
// Each iteration adds one to the shared counter row, adds one inside a
// read-then-write transaction, runs a completion batch, polls for changes
// and stamps the worker's own row. Any failure ends it with exit code 1 and
// the error on standard error.
#include "core/db/AdoConnection.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Prints "what: error" and returns 1, so main can return the result as its exit code.
int fail(const QString &what, const QString &error)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly three arguments are required. A wrong count exits with 2, apart from the 1 that
    // failed steps give.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: db_monitor_writer DATA_FOLDER WORKER_ID ITERATIONS\n");
        return 2;
    }
    const QString connectionString = QStringLiteral("Provider=SQLite;Data Folder=") + args.at(1);
    const QString worker = args.at(2);
    // A non-numeric count reads as 0. The loop then does not run and the program prints "ok 0".
    const int iterations = args.at(3).toInt();

    AdoQuery query;
    query.setConnectionString(connectionString);
    AdoConnection own;
    own.setConnectionString(connectionString);
    AdoQuery counter;
    // counter runs on own, so its read and write fall inside own's transaction, while query keeps
    // a connection of its own.
    counter.setConnection(&own);

    QString lastSeen;
    for (int i = 1; i <= iterations; ++i) {
        // Both the read and the write happen inside this one statement. PANAME holds text, so it
        // is cast to a number and back.
        if (!QueryExec(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET PANAME = CAST(CAST(PANAME AS INT) + 1 AS VARCHAR(10))"
                                              " WHERE PRESERIAL = 'COUNTER'")))
            return fail(QStringLiteral("counter"), query.lastError());
        // Zero rows changed means the COUNTER row is missing, which counts as a failure even
        // though the statement itself succeeded.
        if (query.rowsAffected() != 1)
            return fail(QStringLiteral("counter"), QStringLiteral("no row changed"));

        // The new value is computed here from the value read. The TXN count stays exact across
        // processes only if the transaction keeps another writer out between the read and the
        // write.
        if (!own.beginTrans())
            return fail(QStringLiteral("begin"), own.lastError());
        if (!QueryOpen(&counter, QStringLiteral("SELECT PANAME FROM RT_PRES..CD_MONITOR WHERE PRESERIAL = 'TXN'")))
            return fail(QStringLiteral("read"), counter.lastError());
        const int value = counter.fieldByName(QStringLiteral("PANAME")).asInteger();
        if (!QueryExec(&counter, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET PANAME = ") + QuotedStr(QString::number(value + 1))
                                     + QStringLiteral(" WHERE PRESERIAL = 'TXN'")))
            return fail(QStringLiteral("write"), counter.lastError());
        if (!own.commitTrans())
            return fail(QStringLiteral("commit"), own.lastError());

        // For worker "A" at iteration 42 this gives "A-000042". The padding keeps text order the
        // same as iteration order, which the poll's ">" and MAX rely on.
        const QString time = worker + QStringLiteral("-%1").arg(i, 6, 10, QLatin1Char('0'));
        query.bindValue(QStringLiteral("time"), time);
        // The serial cycles through P0 to P4. For example, iteration 7 marks P2.
        query.bindValue(QStringLiteral("serial"), QStringLiteral("P%1").arg(i % 5));
        // Both statements run in one call. The first returns every '3' row to '0' and the second
        // marks one row '3', both with the same time.
        if (!QueryExec(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0', STATE_TIME = :time WHERE CFLAG = '3';"
                                              " UPDATE RT_PRES..CD_MONITOR SET CFLAG = '3', STATE_TIME = :time"
                                              " WHERE PRESERIAL = :serial")))
            return fail(QStringLiteral("completion"), query.lastError());

        // lastSeen starts empty. MAX gives NULL when no row is newer, and lastSeen then keeps its
        // value.
        query.bindValue(QStringLiteral("last"), lastSeen);
        if (!QueryOpen(&query, QStringLiteral("SELECT MAX(STATE_TIME) AS STATE_TIME FROM RT_PRES..CD_MONITOR"
                                              " WHERE STATE_TIME > :last")))
            return fail(QStringLiteral("poll"), query.lastError());
        if (!query.fieldByName(QStringLiteral("STATE_TIME")).isNull())
            lastSeen = query.fieldByName(QStringLiteral("STATE_TIME")).asString();

        // For worker 2 at iteration 42, row "W2" gets PANAME "42".
        query.bindValue(QStringLiteral("count"), QString::number(i));
        query.bindValue(QStringLiteral("own"), QStringLiteral("W") + worker);
        if (!QueryExec(&query, QStringLiteral("UPDATE RT_PRES..CD_MONITOR SET PANAME = :count WHERE PRESERIAL = :own")))
            return fail(QStringLiteral("own row"), query.lastError());
        // The bindings are cleared so this iteration's values do not reach the next iteration's
        // statements.
        query.clearBindings();
    }
    std::printf("ok %d\n", iterations);
    return 0;
}
