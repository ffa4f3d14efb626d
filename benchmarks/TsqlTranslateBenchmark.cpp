// The T-SQL translation on the statement path: a first translation of the
// prescription list's statement, a cache hit (what every repeated statement
// costs), and a registered '+' per row.
#include "core/host/PrescriptionListStatement.h"
#include "core/db/TsqlBatch.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The prescription list's own statement: all customers, or one customer's
// (another text, for the cache).
QString listStatement(bool withCustomer)
{
    return PrescriptionListStatement::build(withCustomer, PrescriptionListStatement::defaultOrderClause());
}

void BM_TranslateListStatement(benchmark::State &state)
{
    const QString statement = listStatement(false);
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(tsql::translate(statement, &error));
}
BENCHMARK(BM_TranslateListStatement);

void BM_TranslateCachedHit(benchmark::State &state)
{
    const QString statement = listStatement(true);
    QString error;
    tsql::translateCached(statement, &error);
    for (auto _ : state)
        benchmark::DoNotOptimize(tsql::translateCached(statement, &error));
}
BENCHMARK(BM_TranslateCachedHit);

void BM_RegisteredPlusOverRows(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    tsql::registerFunctions(db);
    sqlite3_exec(db,
                 "CREATE TABLE t(a TEXT, n INTEGER);"
                 "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 10000)"
                 " INSERT INTO t SELECT 'name' || i, i FROM c;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT tsql_add(tsql_add(a, '('), a), tsql_add(n, n) FROM t", -1, &statement, nullptr);
    for (auto _ : state) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_reset(statement);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(BM_RegisteredPlusOverRows);

} // namespace

BENCHMARK_MAIN();
