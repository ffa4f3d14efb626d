// The T-SQL translation on the statement path: a first translation of a large
// list statement, a cache hit (what every repeated statement costs), and a
// registered '+' per row.
#include "core/db/TsqlBatch.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString listStatement(int variant)
{
    return QStringLiteral(
               "SELECT DISTINCT CASE A.PREGUBUN WHEN '0' THEN '보험' WHEN '1' THEN '급여' ELSE '기타' END AS GUBUN,"
               " CAST(A.DAY_SERIAL AS NVARCHAR) AS DAYSERIAL, RIGHT(A.REPPASSNO, 5) AS PRENUM,"
               " CONVERT(VARCHAR, A.INSERTTIME, 126) AS INTIME,"
               " LEFT(A.INDATE, 4) + '/' + SUBSTRING(A.INDATE, 5, 2) + '/' + SUBSTRING(A.INDATE, 7, 2) AS INDATE,"
               " LEFT(B.PANUM, 6) + '-' + SUBSTRING(B.PANUM, 7, 2) + '*****' AS PANUM_CRYPT,"
               " A.ORDERNAME + '(' + A.DRNAME + ')' AS ORDERNAME, A.PRICE_T - A.S_PREP AS 급여,"
               " CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_P + A.DRUG_T4 END AS 본인,"
               " CASE WHEN C.APPR_GUBUN IN ('1','3','4') AND C.DAERISUNAB = '2' THEN '카드합산' ELSE '' END AS PAYCHK"
               " FROM (SELECT * FROM RT_PRES..PS_MAIN WHERE INDATE BETWEEN '%1' AND '%1') AS A"
               " LEFT JOIN (SELECT PANAME, PANUM, CUSCODE FROM RT_BASE..CD_PERSON WHERE CUSACT = '1') AS B"
               " ON A.CUSCODE = B.CUSCODE INNER JOIN RT_PRES..PS_MAIN_SUB AS D ON A.PRESERIAL = D.PRESERIAL"
               " LEFT JOIN (SELECT CUSCODE, INDATE, PRESERIAL, DaeRiSunab, MAX(APPR_GUBUN) AS APPR_GUBUN"
               " FROM RT_PRES..CD_SUNAB GROUP BY CUSCODE, INDATE, PRESERIAL, DaeRiSunab) AS C"
               " ON A.CUSCODE = C.CUSCODE AND A.PRESERIAL = C.PRESERIAL ORDER BY INDATE DESC, DAY_SERIAL DESC")
        .arg(20240101 + variant);
}

void BM_TranslateListStatement(benchmark::State &state)
{
    const QString statement = listStatement(0);
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(tsql::translate(statement, &error));
}
BENCHMARK(BM_TranslateListStatement);

void BM_TranslateCachedHit(benchmark::State &state)
{
    const QString statement = listStatement(1);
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
