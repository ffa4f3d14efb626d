// What the stock receipt history and the sales history add to their
// statements: a search of each panel (its grid or grids filled, its caption)
// against its own statements, with the same bound values, run bare on a
// query component of their own (through the T-SQL translation and the
// embedded engine, every row read), in the same iterations. The demo
// pharmacy's databases hold, on top of the demo content, a busy month of its
// suppliers' receipts (about 40 lines a day) and of sales over the counter
// (about 60 a day with their items and approvals, some cancelled and
// approved again); the month's search of each panel is measured. A panel may
// take at most 1.15 times its bare statements. The same statements written
// by hand for SQLite and run directly on the engine are timed too: what the
// translation's run-time functions and the query component's reading cost
// shows in that second ratio, at most 1.2 for the stock receipts and
// reported for the sales. The ratios are printed after the timings, and the
// exit status is 1 when one is over.
#include "BenchmarkMain.h"
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "core/db/QueryRoutines.h"
#include "core/platform/HeapRetention.h"
#include "core/widgets/ComputedGrid.h"
#include "panels/Unit_Order.h"
#include "panels/Unit_SaleHistory.h"

#include "BareStatements.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

const QDateTime kNow(QDate(2026, 3, 31), QTime(18, 30));
const QDate kFirstDay(2026, 3, 1);
const int kDays = 31;
const int kReceiptLinesPerDay = 40;
const int kSalesPerDay = 60;
// What a panel may take beside its statements, and the receipts' translated
// statements beside the same written by hand, both in processor time.
const double kPanelLimit = 1.15;
const double kTranslationLimit = 1.2;

// The panels' statements written for SQLite by hand: the same sources,
// columns and order, with SQLite's own functions.
const char *const kReceipts =
    "SELECT C.CD_NM_CUSTOM, A.WH_CD_CUST_SALE, A.DRUGCODE,"
    " substr(A.WH_DT_APPL, 3, 2) || '/' || substr(A.WH_DT_APPL, 5, 2) || '/' || substr(A.WH_DT_APPL, 7, 2)"
    "  AS WH_DT_APPL,"
    " CASE WHEN instr(B.GOODSNAME, '(') > 0 THEN substr(B.GOODSNAME, 1, instr(B.GOODSNAME, '(') - 1)"
    "  ELSE B.GOODSNAME END AS GOODSNAME,"
    " A.WH_NM_ITEM_A * A.WH_NM_UNIT AS WH_NM_ITEM, A.WH_MY_AMOUNT_A + A.WH_MY_VAT_A AS WH_MY_AMOUNT"
    " FROM RT_DRUG.WH_SUB AS A"
    " INNER JOIN RT_DRUG.CD_GOODS AS B ON A.DRUGCODE = B.DRUGCODE"
    " LEFT JOIN RT_BASE.CD_CUSTOM AS C ON A.WH_CD_CUST_SALE = C.CD_CD_CUSTOM"
    " WHERE A.WH_DT_APPL BETWEEN ?1 AND ?2";
// Their orders by supplier and by drug.
const char *const kReceiptOrders[] = {" ORDER BY A.WH_CD_CUST_SALE, A.WH_SR_STOCK DESC",
                                      " ORDER BY GOODSNAME, A.WH_SR_STOCK DESC"};

const char *const kSales =
    "SELECT substr(A.SL_DT_APPL, 1, 4) || '/' || substr(A.SL_DT_APPL, 5, 2) || '/' || substr(A.SL_DT_APPL, 7, 2)"
    "  AS SL_DT_APPL,"
    " A.SL_NO_ORDER, A.SL_DT_APPL, A.SL_DAY_SERIAL, A.SL_MY_TOTAL, A.SL_MY_SALE, A.SL_MY_DISCOUNT, A.SL_NM_CUSTOM,"
    " CASE WHEN EXISTS (SELECT 1 FROM RT_PRES.CD_SUNAB AS B WHERE B.PRESERIAL = A.PRESERIAL"
    "   AND B.DAY_SERIAL = A.SL_DAY_SERIAL AND B.CUSCODE = A.SL_CD_CUSTOM AND B.OTC_CARD > 0) THEN '카드'"
    "  WHEN EXISTS (SELECT 1 FROM RT_PRES.CD_SUNAB AS B WHERE B.PRESERIAL = A.PRESERIAL"
    "   AND B.DAY_SERIAL = A.SL_DAY_SERIAL AND B.CUSCODE = A.SL_CD_CUSTOM AND B.OTC_CASH > 0) THEN '현금'"
    "  ELSE '' END AS GUBUN"
    " FROM RT_PRES.SALE_MAIN AS A WHERE A.SL_DT_APPL BETWEEN ?1 AND ?2 ORDER BY A.SL_NO_ORDER DESC";

const char *const kSaleItems =
    "SELECT A.SL_NO_ORDER, B.GOODSNAME, rtrim(C.CD_NM_UNIT) AS CD_NM_UNIT, A.SL_NM_UNIT, A.SL_NM_ITEM,"
    " A.SL_NM_COST_A, A.SL_MY_AMOUNT_A, A.SL_MY_IN_COST"
    " FROM RT_PRES.SALE_SUB AS A INNER JOIN RT_DRUG.CD_GOODS AS B ON A.DRUGCODE = B.DRUGCODE"
    " LEFT JOIN RT_DRUG.CD_ITEM_UNIT AS C ON A.SL_UN_ITEM = C.CD_CD_UNIT WHERE A.SL_NO_ORDER = ?1";

const char *const kSaleTotal =
    "SELECT SUM(SL_MY_SALE) AS SL_MY_SALE FROM RT_PRES.SALE_MAIN WHERE SL_DT_APPL BETWEEN ?1 AND ?2";

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

using bench::insert;

QStringList column(QSqlDatabase &db, const char *sql)
{
    QStringList values;
    QSqlQuery query(db);
    if (query.exec(QString::fromLatin1(sql)))
        while (query.next())
            values << query.value(0).toString();
    return values;
}

// The busy month on top of the demo content: the demo's drugs, goods,
// suppliers and units, its customers or walk-in customers.
bool fillMonth(QSqlDatabase &db)
{
    const QStringList drugs = column(db, "SELECT DRUGCODE FROM RT_DRUG.CD_GOODS");
    const QStringList suppliers = column(db, "SELECT CD_CD_CUSTOM FROM RT_BASE.CD_CUSTOM");
    const QStringList units = column(db, "SELECT CD_CD_UNIT FROM RT_DRUG.CD_ITEM_UNIT");
    const QStringList customers = column(db, "SELECT CUSCODE FROM RT_BASE.CD_PERSON");
    if (drugs.isEmpty() || suppliers.isEmpty() || units.isEmpty() || customers.isEmpty())
        return false;
    bench::Sequence random(20260331);
    if (!db.transaction())
        return false;
    QSqlQuery receipt(db), sale(db), item(db), approval(db);
    bool ok = receipt.prepare(QStringLiteral(
                  "INSERT INTO RT_DRUG.WH_SUB (WH_DT_APPL, WH_CD_CUST_SALE, DRUGCODE, WH_NM_ITEM_A, WH_NM_UNIT,"
                  " WH_MY_AMOUNT_A, WH_MY_VAT_A, WH_SR_STOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
              && sale.prepare(QStringLiteral(
                  "INSERT INTO RT_PRES.SALE_MAIN (SL_NO_ORDER, SL_DT_APPL, SL_DAY_SERIAL, SL_CD_CUSTOM, SL_NM_CUSTOM,"
                  " SL_MY_TOTAL, SL_MY_DISCOUNT, SL_MY_SALE, PRESERIAL) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"))
              && item.prepare(QStringLiteral(
                  "INSERT INTO RT_PRES.SALE_SUB (SL_NO_ORDER, DRUGCODE, SL_UN_ITEM, SL_NM_UNIT, SL_NM_ITEM,"
                  " SL_NM_COST_A, SL_MY_AMOUNT_A, SL_MY_IN_COST) VALUES (?, ?, ?, 1, ?, ?, ?, ?)"))
              && approval.prepare(QStringLiteral(
                  "INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, DAY_SERIAL, PRESERIAL, OTC_CARD, OTC_CASH,"
                  " OTC_PAPER, APPR_GUBUN, DaeRiSunab) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1')"));
    int line = 100000;
    for (int d = 0; ok && d < kDays; ++d) {
        const QString day = ymd(kFirstDay.addDays(d));
        for (int n = 0; ok && n < kReceiptLinesPerDay; ++n) {
            const int packs = 1 + random.below(10);
            const int amount = (1 + random.below(200)) * 500;
            ok = insert(receipt, {day, suppliers.at(random.below(int(suppliers.size()))),
                                  drugs.at(random.below(int(drugs.size()))), packs, 1 + random.below(3) * 50,
                                  amount, amount / 10, ++line});
        }
        // Serials after the demo's own of the day.
        for (int n = 0; ok && n < kSalesPerDay; ++n) {
            const int serial = 500 + n;
            const QString number = day + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
            const bool walkIn = random.below(2) == 0;
            const QString customer = walkIn ? QString(QLatin1String("")) : customers.at(random.below(int(customers.size())));
            const int items = 1 + random.below(3);
            int total = 0;
            for (int i = 0; ok && i < items; ++i) {
                const int count = 1 + random.below(3);
                const int price = (2 + random.below(40)) * 500;
                total += count * price;
                ok = insert(item, {number, drugs.at(random.below(int(drugs.size()))),
                                   units.at(random.below(int(units.size()))), count, price, count * price,
                                   price * 6 / 10});
            }
            ok = ok && insert(sale, {number, day, serial, customer, walkIn ? QStringLiteral("일반고객") : customer,
                                     total, total, number});
            const int roll = random.below(100);
            const auto pay = [&](int card, int cash, int paper, const char *kind) {
                return insert(approval, {customer, day, serial, number, card, cash, paper, QString::fromLatin1(kind)});
            };
            if (roll < 45)
                ok = ok && pay(total, 0, 0, "1");
            else if (roll < 70)
                ok = ok && pay(0, total, 0, "2");
            else if (roll < 73)
                ok = ok && pay(0, 0, total, "5") && pay(total, 0, 0, "1");
        }
    }
    return ok && db.commit();
}

// A hand-written statement with text parameters, run bare on the engine.
int runBare(sqlite3 *db, const char *sql, const QStringList &parameters)
{
    QList<QByteArray> texts;
    for (const QString &parameter : parameters)
        texts.append(parameter.toUtf8());
    return bench::runBare(db, sql, texts);
}

// The databases of the month and the two panels.
class Fixture
{
public:
    Fixture()
    {
        const QString folder = m_dir.path();
        m_ok = bench::layOutSite(folder, true, kNow, fillMonth);
        if (!m_ok)
            return;
        DbConnString = QStringLiteral("Provider=SQLite");
        FormOpen_Order();
        FormOpen_SaleHistory();
        for (QDateEdit *from : {frm_Order->dtp1, frm_SaleHistory->dtp1})
            from->setDate(kFirstDay);
        for (QDateEdit *to : {frm_Order->dtp2, frm_SaleHistory->dtp2})
            to->setDate(kFirstDay.addDays(kDays - 1));

        for (AdoQuery &query : m_queries)
            query.setConnectionString(DbConnString);
        m_bare = bench::openBareEngine(folder, {"RT_BASE", "RT_PRES", "RT_DRUG"});
        m_ok = m_bare != nullptr;
    }
    ~Fixture()
    {
        delete frm_Order.data();
        delete frm_SaleHistory.data();
        sqlite3_close(m_bare);
        DbConnectionPool::closeAll();
        DbSite::clearEmbedded();
    }

    bool ok() const { return m_ok; }
    sqlite3 *bare() const { return m_bare; }
    AdoQuery *query(int index) { return &m_queries[index]; }
    QStringList period() const { return {ymd(kFirstDay), ymd(kFirstDay.addDays(kDays - 1))}; }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    sqlite3 *m_bare = nullptr;
    AdoQuery m_queries[3];
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// Opens one of the panel's statements on a query component of the fixture's
// with the panel's bound values; its rows.
int openBare(AdoQuery *query, const QString &sql, const QList<QPair<QString, QString>> &values)
{
    for (const auto &[name, value] : values)
        query->bindValue(name, value);
    if (!QueryOpen(query, sql)) {
        std::fprintf(stderr, "%s\n", qPrintable(query->lastError()));
        return -1;
    }
    return query->recordCount();
}

// Wall-clock and processor time from its making, in seconds.
class Stopwatch
{
public:
    Stopwatch() { m_wall.start(); }
    // Adds both to the sums; the wall-clock time.
    double addTo(double *wall, double *cpu) const
    {
        const double elapsed = double(m_wall.nsecsElapsed()) / 1e9;
        *wall += elapsed;
        *cpu += double(std::clock() - m_cpu) / CLOCKS_PER_SEC;
        return elapsed;
    }

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu = std::clock();
};

// Runs pending messages and paints every shown window now.
void settlePaints()
{
    QCoreApplication::processEvents();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
    // What the paint itself asked for.
    QCoreApplication::processEvents();
}

// One iteration runs the bare statements, the hand-written ones and the
// panel's search, each timed on its own, so that all meet the same load of
// the machine; the time reported is the panel's.
template <class Bare, class Native, class Search, class Rows>
void measure(benchmark::State &state, Bare bare, Native native, Search search, Rows rows)
{
    Fixture &f = fixture();
    if (!f.ok() || bare() <= 0 || native() <= 0) {
        state.SkipWithError("the bare statements failed");
        return;
    }
    search();
    if (rows() <= 0) {
        state.SkipWithError("the panel found nothing");
        return;
    }
    settlePaints();
    // Wall-clock time for the report; the ratios on the processor time the
    // program spends, which the other work of a busy machine does not
    // stretch (a search that yields the processor, as its processing of
    // pending messages does, would otherwise wait out others' time slices).
    double statements = 0, handWritten = 0, panel = 0;
    double statementsCpu = 0, handWrittenCpu = 0, panelCpu = 0;
    for (auto _ : state) {
        const Stopwatch bareTime;
        benchmark::DoNotOptimize(bare());
        bareTime.addTo(&statements, &statementsCpu);
        const Stopwatch nativeTime;
        benchmark::DoNotOptimize(native());
        nativeTime.addTo(&handWritten, &handWrittenCpu);
        const Stopwatch panelTime;
        search();
        state.SetIterationTime(panelTime.addTo(&panel, &panelCpu));
        // The grids paint later, in the event loop, whatever the statement;
        // painted here, so that a paint the window system holds back for a
        // few milliseconds does not fall into the next search's own
        // processing of pending messages.
        settlePaints();
    }
    const double iterations = double(state.iterations());
    state.counters["rows"] = rows();
    state.counters["statements_ms"] = statements / iterations * 1e3;
    state.counters["handwritten_ms"] = handWritten / iterations * 1e3;
    state.counters["panel_ms"] = panel / iterations * 1e3;
    state.counters["ratio"] = panelCpu / statementsCpu;
    state.counters["translation_ratio"] = statementsCpu / handWrittenCpu;
}

QList<QPair<QString, QString>> periodValues()
{
    return {{QStringLiteral("d1"), ymd(kFirstDay)}, {QStringLiteral("d2"), ymd(kFirstDay.addDays(kDays - 1))}};
}

void StockReceipts(benchmark::State &state, int grouping)
{
    Fixture &f = fixture();
    if (f.ok())
        frm_Order->cbb2->setCurrentIndex(grouping);
    measure(
        state,
        [&f, grouping] {
            return openBare(f.query(0), Tfrm_Order::receiptsStatement(grouping, false), periodValues());
        },
        [&f, sql = QByteArray(kReceipts) + kReceiptOrders[grouping]] {
            return runBare(f.bare(), sql.constData(), f.period());
        },
        [] { frm_Order->LoadReceipts(QString()); },
        [] { return frm_Order->advclmngrd1->gridRowCount() - 1; });
}

void SalesHistory(benchmark::State &state)
{
    Fixture &f = fixture();
    // The items of the newest sale, which the search shows first.
    const QString newest = ymd(kFirstDay.addDays(kDays - 1)) + QStringLiteral("000559");
    measure(
        state,
        [&f, newest] {
            const int sales = openBare(f.query(0), Tfrm_SaleHistory::salesStatement(), periodValues());
            const bool rest = openBare(f.query(1), Tfrm_SaleHistory::itemsStatement(), {{QStringLiteral("order"), newest}}) > 0
                              && openBare(f.query(2), Tfrm_SaleHistory::totalStatement(), periodValues()) > 0;
            return rest ? sales : -1;
        },
        [&f, newest] {
            const int sales = runBare(f.bare(), kSales, f.period());
            return runBare(f.bare(), kSaleItems, {newest}) > 0 && runBare(f.bare(), kSaleTotal, f.period()) > 0
                       ? sales
                       : -1;
        },
        [] { frm_SaleHistory->btn2Click(); }, [] { return frm_SaleHistory->qry1->recordCount(); });
}

BENCHMARK_CAPTURE(StockReceipts, BySupplier, 0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StockReceipts, ByDrug, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SalesHistory)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::CountersReporter reporter;
    bench::runBenchmarks(argc, argv, reporter, [] { theFixture.reset(); });
    // A benchmark that could not run has measured nothing.
    int result = reporter.failed ? 1 : 0;
    for (const bench::CountersReporter::Summary &summary : reporter.summaries) {
        const double ratio = summary.counter("ratio");
        const double translation = summary.counter("translation_ratio");
        // The translation is bounded for the stock receipts, whose
        // statements compute on every row.
        const bool receipts = summary.name.rfind("StockReceipts", 0) == 0;
        std::printf(
            "%s: the statements %.2f ms, the panel %.2f ms: %.2f times (at most %.2f); the statements "
            "written by hand for SQLite %.2f ms: the translated ones %.2f times (%s)\n",
            summary.name.c_str(), summary.counter("statements_ms"), summary.counter("panel_ms"), ratio,
            kPanelLimit, summary.counter("handwritten_ms"), translation,
            receipts ? "at most 1.20" : "reported");
        if (ratio > kPanelLimit || (receipts && translation > kTranslationLimit))
            result = 1;
    }
    return result;
}
