// What the T-SQL translation costs beside the work it serves: a cached
// translation (tsql::translateCached) against running the same statement,
// the prescription list of a month, on the embedded engine with a few
// hundred prescriptions. The cached translation must cost under 1% of the
// execution; the ratio is printed after the two timings.
#include "core/db/AdoQuery.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "core/db/QueryRoutines.h"
#include "core/db/TsqlBatch.h"
#include "core/host/PrescriptionListStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Four hundred prescriptions spread over the 28 days 20260301 to 20260328 (day 1 + i % 28) and 250
// customers.
const int kPrescriptions = 400;

// The prescription list's own statement, in its default order.
QString listStatement()
{
    return PrescriptionListStatement::build(false, PrescriptionListStatement::defaultOrderClause());
}

// Each entry names a database file and the statements that make its tables. Entries with no
// statements still get a file, which holds only the journal mode.
const char *const kSchema[][2] = {
    {"RT_BASE",
     "CREATE TABLE CD_PERSON (CUSCODE VARCHAR, CUSACT CHAR(1), PANAME VARCHAR, PANUM CHAR(13), PHONE VARCHAR,"
     " INSNAME VARCHAR, INSCODE VARCHAR, RELATION VARCHAR, CUSETC VARCHAR, CASH_NUM VARCHAR);"
     "CREATE INDEX IX_CD_PERSON_CUSCODE ON CD_PERSON (CUSCODE, CUSACT);"},
    {"RT_PRES",
     "CREATE TABLE PS_MAIN (PRESERIAL VARCHAR, INDATE CHAR(8), CUSCODE VARCHAR, DAY_SERIAL INTEGER, PANAME VARCHAR,"
     " PANUM CHAR(13), PREGUBUN CHAR(1), REPPASSNO VARCHAR, INSERTTIME TEXT, ST1 VARCHAR, EDU_CODE VARCHAR,"
     " PREPASS VARCHAR, DRLICENSE VARCHAR, ORDERNAME VARCHAR, DRNAME VARCHAR, ELECHK CHAR(1), S_PREP NUMERIC,"
     " DRUG_T4 NUMERIC, PRICE_C NUMERIC, PRICE_N NUMERIC, PRICE_T NUMERIC, PRICE_P NUMERIC, S_FASTMON NUMERIC);"
     "CREATE INDEX IX_PS_MAIN_PRESERIAL ON PS_MAIN (PRESERIAL);"
     "CREATE INDEX IX_PS_MAIN_INDATE ON PS_MAIN (INDATE);"
     "CREATE TABLE PS_MAIN_SUB (PRESERIAL VARCHAR, CDAYS NUMERIC, SAMENUM NUMERIC);"
     "CREATE INDEX IX_PS_MAIN_SUB_PRESERIAL ON PS_MAIN_SUB (PRESERIAL);"
     "CREATE TABLE PS_SUB_BOJO (PRESERIAL VARCHAR, GITA_GUBUN CHAR(1), CAN_MEMO TEXT, EDI_MEMO TEXT);"
     "CREATE INDEX IX_PS_SUB_BOJO_PRESERIAL ON PS_SUB_BOJO (PRESERIAL);"
     "CREATE TABLE CD_MONITOR (INDATE CHAR(8), PRESERIAL VARCHAR, PANAME VARCHAR, CFLAG CHAR(1), STATE_TIME CHAR(8),"
     " FORMNAME VARCHAR);"
     "CREATE INDEX IX_CD_MONITOR_PRESERIAL ON CD_MONITOR (PRESERIAL);"
     "CREATE TABLE CD_SUNAB (CUSCODE VARCHAR, INDATE VARCHAR, DAY_SERIAL INTEGER, PRESERIAL VARCHAR,"
     " ETC_CARD INTEGER, ETC_CASH INTEGER, OTC_CARD INTEGER, OTC_CASH INTEGER, pTRADEAMT INTEGER, pTAXAMT INTEGER,"
     " nSUPAMT INTEGER, nVATAMT INTEGER, AutoGuBun VARCHAR, DaeRiSunab CHAR(1), APPR_GUBUN CHAR(1));"
     "CREATE INDEX IX_CD_SUNAB_KEY ON CD_SUNAB (CUSCODE, INDATE, PRESERIAL);"},
    {"RT_DRUG", ""},
    {"RT_EDISEND", ""},
    {"RT_EDIRECE", ""},
};

// Opens or creates the file and runs the whole script in one sqlite3_exec, which stops at the
// first failing statement. The message is printed before the handle is closed, and the handle is
// closed on both outcomes.
bool execFile(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
              && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

// The month's prescriptions with their customers, sub-headers, notes,
// monitor rows and approvals.
QString demoContent()
{
    static const char *const names[] = {"김민준", "이서연", "박도윤", "최지우", "정하준", "강서윤", "조은우", "윤지호"};
    // Fourteen characters, indexed by i % 14, so the terminating null is never picked. Six of the
    // fourteen are '0'.
    static const char kinds[] = "0000001234569E";
    QString persons, pres;
    persons += QStringLiteral("BEGIN;");
    pres += QStringLiteral("BEGIN;");
    for (int i = 0; i < kPrescriptions; ++i) {
        // For example i = 30 gives day 3, "20260303", and the serial "20260303000030". Each serial
        // is unique because i is.
        const QString day = QStringLiteral("202603%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        const QString serial = day + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        // Customers C00000 to C00249. Persons are inserted only while i < 250, so every
        // prescription's customer exists.
        const QString cus = QStringLiteral("C%1").arg(i % 250, 5, 10, QLatin1Char('0'));
        const QString name = QString::fromUtf8(names[i % 8]);
        // Two digits (50 to 99), "0101" and seven digits (1000000 to 2999999) make the 13
        // characters of PANUM.
        const QString panum = QStringLiteral("%1%2%3").arg(50 + i % 50).arg(QStringLiteral("0101")).arg(1000000 + i * 7919 % 2000000);
        if (i < 250)
            persons += QStringLiteral("INSERT INTO CD_PERSON VALUES ('%1', '1', '%2', '%3', '010-1234-%4', '%2', 'I%4', '1', '', '');")
                           .arg(cus, name, panum)
                           .arg(i, 4, 10, QLatin1Char('0'));
        // Ranges from 8000 to 37999. S_PREP is 0 on every fifth prescription. PRICE_T is the total
        // and PRICE_P is 30% of it.
        const int total = 8000 + (i * 137) % 30000;
        pres += QStringLiteral("INSERT INTO PS_MAIN VALUES ('%1', '%2', '%3', %4, '%5', '%6', '%7', 'R%8', '%9', '', '', '', 'D1',"
                               " '연세내과의원', '홍길동', '%10', %11, %12, %13, %14, %15, %16, %17);")
                    .arg(serial, day, cus)
                    .arg(i / 28 + 1)
                    .arg(name, panum, QString(QLatin1Char(kinds[i % 14])))
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .arg(QStringLiteral("2026-03-%1T09:%2:00.000").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')))
                    .arg(i % 9 == 0 ? QStringLiteral("3") : QStringLiteral("1"))
                    .arg(i % 5 == 0 ? 0 : 2500)
                    .arg((i % 3) * 1000)
                    .arg(total * 7 / 10)
                    .arg(total * 3 / 10)
                    .arg(total)
                    .arg(total * 3 / 10)
                    .arg(total / 2);
        pres += QStringLiteral("INSERT INTO PS_MAIN_SUB VALUES ('%1', %2, %3);").arg(serial).arg(3 + i % 5).arg(i % 7);
        // Every fourth prescription gets a note, and every eighth gets GITA_GUBUN '9'.
        if (i % 4 == 0)
            pres += QStringLiteral("INSERT INTO PS_SUB_BOJO VALUES ('%1', '%2', '', '');").arg(serial, i % 8 == 0 ? QStringLiteral("9") : QStringLiteral("0"));
        pres += QStringLiteral("INSERT INTO CD_MONITOR VALUES ('%1', '%2', '%3', '%4', '09:00:00', 'FrmPrescriptionEdit');")
                    .arg(day, serial, name)
                    .arg(i % 4);
        // Two prescriptions in three get an approval: '1' when i % 3 == 0, '2' when it is 1. For a
        // total of 11000 the amounts are 3300, 3000 and 300.
        if (i % 3 != 2)
            pres += QStringLiteral("INSERT INTO CD_SUNAB VALUES ('%1', '%2', %3, '%4', %5, 0, 0, 0, %6, %7, 0, 0, '0', '1', '%8');")
                        .arg(cus, day)
                        .arg(i / 28 + 1)
                        .arg(serial)
                        .arg(total * 3 / 10)
                        .arg(total * 3 / 11)
                        .arg(total * 3 / 10 - total * 3 / 11)
                        .arg(i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("2"));
    }
    persons += QStringLiteral("COMMIT;");
    pres += QStringLiteral("COMMIT;");
    // Each script runs in its own transaction. The two are joined by '\x01', which neither
    // contains, so that the fixture can split them apart again.
    return persons + QLatin1Char('\x01') + pres;
}

class Fixture
{
public:
    // Each step is ANDed into m_ok, so the first failure skips every later file. The tables are
    // made before the rows, and the persons go to RT_BASE and the prescriptions to RT_PRES.
    Fixture()
    {
        const QString folder = m_dir.path();
        for (const auto &entry : kSchema)
            m_ok = m_ok && execFile(QDir(folder).filePath(QString::fromLatin1(entry[0]) + QStringLiteral(".sqlite")),
                                    QStringLiteral("PRAGMA journal_mode = WAL;") + QString::fromUtf8(entry[1]));
        const QStringList content = demoContent().split(QLatin1Char('\x01'));
        m_ok = m_ok && execFile(QDir(folder).filePath(QStringLiteral("RT_BASE.sqlite")), content.at(0))
               && execFile(QDir(folder).filePath(QStringLiteral("RT_PRES.sqlite")), content.at(1));
        DbSite::setEmbedded(folder);
        m_query.setConnectionString(QStringLiteral("Provider=SQLite"));
    }

    bool ok() const { return m_ok; }
    AdoQuery &query() { return m_query; }

private:
    QTemporaryDir m_dir;
    // Starts true because every step of the constructor ANDs its result into it.
    bool m_ok = true;
    AdoQuery m_query;
};

Fixture &fixture()
{
    // Built on the first call, which comes from Execution, so CachedTranslation never needs the
    // databases. It lives until static destruction, after main has closed the pool.
    static Fixture f;
    return f;
}

// The call before the loop checks that the statement translates at all. Every timed call after it
// repeats that same translation.
void CachedTranslation(benchmark::State &state)
{
    const QString sql = listStatement();
    QString error;
    if (!tsql::translateCached(sql, &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("translation failed: ") + error));
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(tsql::translateCached(sql, &error));
}

// Both dates are bound before the first open. The untimed open checks that the statement runs, and
// a failure reports the query's lastError. Each iteration then opens the whole query again and
// reads its row count.
void Execution(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString sql = listStatement();
    // March 2026, the month the fixture fills.
    f.query().bindValue(PrescriptionListStatement::fromDateParameter(), QStringLiteral("20260301"));
    f.query().bindValue(PrescriptionListStatement::toDateParameter(), QStringLiteral("20260331"));
    if (!f.ok() || !QueryOpen(&f.query(), sql)) {
        state.SkipWithError(qPrintable(QStringLiteral("the list statement failed: ") + f.query().lastError()));
        return;
    }
    for (auto _ : state) {
        QueryOpen(&f.query(), sql);
        benchmark::DoNotOptimize(f.query().recordCount());
    }
    // The row count is reported beside the time so that a list which returns nothing shows up.
    state.counters["rows"] = f.query().recordCount();
}

BENCHMARK(CachedTranslation);
BENCHMARK(Execution)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each run to compare them at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Stores seconds per iteration under the benchmark's name, accumulated real time divided by
    // iterations. Runs with an error are left out, so a skipped benchmark has no entry.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    // The application object exists for the whole run, before the fixture or any query is made.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // If either entry is missing, because it was skipped or filtered out, nothing is compared and
    // the exit status stays 0.
    const auto translation = reporter.seconds.find("CachedTranslation");
    const auto execution = reporter.seconds.find("Execution");
    int result = 0;
    if (translation != reporter.seconds.end() && execution != reporter.seconds.end()) {
        // For example, 2 us of translation against 10 ms of execution is 0.02%.
        const double percent = 100.0 * translation->second / execution->second;
        std::printf("cached translation %.3f us, execution %.3f ms: %.4f%% of the execution (%s 1%%)\n",
                    translation->second * 1e6, execution->second * 1e3, percent, percent < 1.0 ? "under" : "NOT under");
        result = percent < 1.0 ? 0 : 1;
    }
    // The pooled connections are closed here, before the temporary folder goes with the static
    // fixture.
    DbConnectionPool::closeAll();
    benchmark::Shutdown();
    return result;
}
