#pragma once

// What the benchmarks of a panel against its statements share: the host
// databases laid out as the embedded site, a fixed sequence for the
// generated data, a row insert and a statement run bare on the engine.

#include "core/db/DbSite.h"
#include "standins/host/HostDatabases.h"
#include "standins/host/ScopedConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>

namespace bench {

// A deterministic sequence for the generated data.
class Sequence
{
public:
    explicit Sequence(uint64_t seed) : m_state(seed) {}

    int below(int n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % uint64_t(n));
    }

private:
    uint64_t m_state;
};

// Lays out the host databases in folder (with the demo content when asked,
// dated now), fills them through one connection that has them attached and
// makes folder the embedded site; false (and the error printed) on a failure.
inline bool layOutSite(const QString &folder, bool withDemo, const QDateTime &now,
                       const std::function<bool(QSqlDatabase &)> &fill)
{
    QString error;
    bool ok = HostDatabases::create(folder, withDemo, now, &error);
    if (ok) {
        ScopedConnection connection(QStringLiteral(":memory:"));
        QSqlDatabase db = connection.database();
        ok = HostDatabases::attach(db, folder, HostDatabases::coreDatabaseNames(), &error) && fill(db);
    }
    if (!ok) {
        std::fprintf(stderr, "the month could not be laid out: %s\n", qPrintable(error));
        return false;
    }
    DbSite::setEmbedded(folder);
    return true;
}

// The engine itself, in memory, with the named databases of folder attached
// under their names, for the hand-written statements; nullptr when one does
// not attach.
inline sqlite3 *openBareEngine(const QString &folder, std::initializer_list<const char *> names)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK;
    for (const char *name : names) {
        const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS %2")
                                      .arg(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".sqlite")),
                                           QLatin1String(name))
                                      .toUtf8();
        ok = ok && sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!ok) {
        std::fprintf(stderr, "the bare engine could not be opened: %s\n", db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Runs a prepared insert with its values; false (and the error printed) on
// a failure.
inline bool insert(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    std::fprintf(stderr, "insert failed: %s\n", qPrintable(query.lastError().text()));
    return false;
}

// Runs a statement written for SQLite directly on the engine with its text
// parameters (?1, ?2, ...), reading every value of every row; the number of
// rows, -1 when it does not prepare.
inline int runBare(sqlite3 *db, const char *sql, const QList<QByteArray> &parameters)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return -1;
    }
    for (int i = 0; i < parameters.size(); ++i)
        sqlite3_bind_text(statement, i + 1, parameters.at(i).constData(), int(parameters.at(i).size()),
                          SQLITE_TRANSIENT);
    int rows = 0;
    const int columns = sqlite3_column_count(statement);
    int64_t sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                sum += int64_t(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                sum += sqlite3_column_bytes(statement, c);
                break;
            default:
                break;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(statement);
    return rows;
}

} // namespace bench
