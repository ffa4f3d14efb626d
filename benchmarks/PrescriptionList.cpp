// What the prescription list costs beside its statement: RefreshList of the
// list panel (the T-SQL statement through the translator and the query
// component, the reselection, the grid) against the same statement written
// by hand for SQLite and run directly on the engine, reading every value of
// every row. A month of about 10,000 prescriptions with their customers,
// sub-headers, notes, monitor rows and approvals lies in the embedded host
// databases; the list of one day (about 330 rows) and of the whole month
// are measured. The list may add at most 20% to the bare statement; the
// ratios are printed after the timings, and the exit status is 1 when one
// is over.
#include "BenchmarkMain.h"
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "core/platform/HeapRetention.h"
#include "core/ui/SnapWindow.h"
#include "panels/Unit_Main_List.h"

#include "BareStatements.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const QDate kFirstDay(2026, 3, 1);
const int kDays = 30;
const int kPerDay = 333;
const int kCustomers = 3000;
const QDate kOneDay(2026, 3, 16);
// What the list may add to the bare statement, in per cent.
const double kMostAdded = 20.0;

// The list statement written for SQLite by hand: the same sources, columns
// and order, with SQLite's own functions and the customers joined directly.
const char *const kHandWritten =
    "SELECT DISTINCT"
    " CASE WHEN A.PREGUBUN = '0' THEN '보험' WHEN A.PREGUBUN = '1' THEN '급여' WHEN A.PREGUBUN = '2' THEN '산재'"
    "  WHEN A.PREGUBUN = '3' THEN '자동차' WHEN A.PREGUBUN = '4' AND E.GITA_GUBUN = '9' THEN '장기'"
    "  WHEN A.PREGUBUN = '4' THEN '보훈' WHEN A.PREGUBUN = '5' THEN '공상' WHEN A.PREGUBUN = '6' THEN '본인'"
    "  WHEN A.PREGUBUN = '7' THEN '차상위1' WHEN A.PREGUBUN = '8' THEN '희귀' WHEN A.PREGUBUN = '9' THEN '비급여'"
    "  WHEN A.PREGUBUN IN ('E','F') THEN '차상위2' ELSE '기타' END AS GUBUN,"
    " CAST(A.DAY_SERIAL AS TEXT) AS DAYSERIAL, substr(A.REPPASSNO, -5) AS PRENUM,"
    " CASE WHEN substr(A.INSERTTIME, 21) = '000' THEN substr(A.INSERTTIME, 1, 19) ELSE A.INSERTTIME END AS INTIME,"
    " substr(A.INDATE, 1, 4) || '/' || substr(A.INDATE, 5, 2) || '/' || substr(A.INDATE, 7, 2) AS INDATE,"
    " substr(B.PANUM, 1, 6) || '-' || substr(B.PANUM, 7, 7) AS PANUM,"
    " substr(B.PANUM, 1, 6) || '-' || substr(B.PANUM, 7, 2) || '*****' AS PANUM_CRYPT,"
    " A.ST1, A.EDU_CODE, A.DAY_SERIAL, A.PRESERIAL, A.PREPASS, A.DRLICENSE, A.PREGUBUN,"
    " B.PHONE, B.PANAME, B.INSNAME, B.INSCODE, B.RELATION,"
    " A.ORDERNAME || '(' || A.DRNAME || ')' AS ORDERNAME, A.ELECHK AS OCR, A.CUSCODE,"
    " A.S_PREP AS 조제, A.DRUG_T4 AS 비급여, A.PRICE_C AS 청구액, A.PRICE_N AS 입금,"
    " A.PRICE_T - A.S_PREP AS 급여,"
    " CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_T + A.DRUG_T4 END AS 약제비,"
    " CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_P + A.DRUG_T4 END AS 본인,"
    " CASE WHEN D.CDAYS > D.SAMENUM THEN D.CDAYS ELSE D.SAMENUM END AS TDAYS,"
    " C.NSUPAMT AS PRICE_CASH, C.PTRADEAMT AS PRICE_CARD,"
    " CASE WHEN C.APPR_GUBUN IN ('1','3','4') AND C.DAERISUNAB = '2' THEN '카드합산'"
    "  WHEN C.APPR_GUBUN IN ('1','3','4') AND C.DAERISUNAB = '1' THEN '카드결제'"
    "  WHEN C.APPR_GUBUN = '9' THEN '타사카드' WHEN C.APPR_GUBUN = 'A' THEN '타사현금'"
    "  WHEN C.APPR_GUBUN = 'D' THEN '대리승인' WHEN C.APPR_GUBUN = '2' AND C.DAERISUNAB = '2' THEN '현금합산'"
    "  WHEN C.APPR_GUBUN = '2' AND C.AUTOGUBUN <> '1' THEN '현금승인' ELSE '' END AS PAYCHK,"
    " C.PRICE_OTC, C.PTRADEAMT + C.NSUPAMT + C.PRICE_OTC AS PAY_TOTAL, ifnull(F.CFLAG, '0') AS CFLAG,"
    " CASE WHEN F.CFLAG IS NULL OR F.CFLAG IN ('3','0') THEN '완료' WHEN F.CFLAG = '1' THEN '접수'"
    "  WHEN F.CFLAG = '2' THEN '조제' ELSE NULL END AS JSTATUS,"
    " '' AS PRE_MEMO, '' AS EDI_MEMO, '' AS SPC_MEMO, C.DaeRiSunab"
    " FROM RT_PRES.PS_MAIN AS A"
    " LEFT JOIN RT_BASE.CD_PERSON AS B ON A.CUSCODE = B.CUSCODE AND B.CUSACT = '1' AND B.PANUM <> ''"
    " INNER JOIN RT_PRES.PS_MAIN_SUB AS D ON A.PRESERIAL = D.PRESERIAL"
    " LEFT JOIN RT_PRES.PS_SUB_BOJO AS E ON A.PRESERIAL = E.PRESERIAL"
    " LEFT JOIN RT_PRES.CD_MONITOR AS F ON A.PRESERIAL = F.PRESERIAL AND F.FORMNAME = 'FrmPrescriptionEdit'"
    " LEFT JOIN (SELECT CUSCODE, INDATE, PRESERIAL, MAX(PTRADEAMT + PTAXAMT) AS PTRADEAMT,"
    "  MAX(NSUPAMT + NVATAMT) AS NSUPAMT, SUM(OTC_CARD + OTC_CASH) AS PRICE_OTC, SUM(ETC_CASH) AS ETC_CASH,"
    "  SUM(OTC_CASH) AS OTC_CASH, SUM(ETC_CARD) AS ETC_CARD, SUM(OTC_CARD) AS OTC_CARD,"
    "  MAX(APPR_GUBUN) AS APPR_GUBUN, MAX(AUTOGUBUN) AS AUTOGUBUN, DaeRiSunab FROM RT_PRES.CD_SUNAB"
    "  WHERE INDATE BETWEEN ?1 AND ?2 AND (APPR_GUBUN IN ('1','3','4','9','A','D')"
    "  OR (APPR_GUBUN = '2' AND AUTOGUBUN <> '1')) GROUP BY CUSCODE, INDATE, PRESERIAL, DaeRiSunab) AS C"
    " ON A.CUSCODE = C.CUSCODE AND A.INDATE = C.INDATE AND A.PRESERIAL = C.PRESERIAL"
    " WHERE A.INDATE BETWEEN ?1 AND ?2"
    " ORDER BY INDATE DESC, DAY_SERIAL DESC";

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

using bench::insert;

// The month: customers, then per day its prescriptions with a sub-header, a
// note, a monitor row and (for most) approvals: card, cash receipt, the
// automatic receipt of a cash payment, a combined payment, a cancellation.
bool fillMonth(QSqlDatabase &db)
{
    static const char *const family[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임"};
    static const char *const given[] = {"민준", "서연", "도윤", "지우", "하준", "서윤", "은우", "지호", "수아", "예린"};
    static const char kinds[] = "000000000012345678E9";
    bench::Sequence random(20260301);
    if (!db.transaction())
        return false;
    QSqlQuery person(db), main(db), sub(db), note(db), monitor(db), approval(db);
    bool ok = person.prepare(QStringLiteral("INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM, PHONE,"
                                            " INSNAME, INSCODE, RELATION) VALUES (?, '1', ?, ?, ?, ?, ?, '본인')"))
              && main.prepare(QStringLiteral(
                  "INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, CUSCODE, DAY_SERIAL, PANAME, PANUM, PREGUBUN,"
                  " REPPASSNO, INSERTTIME, ST1, EDU_CODE, PREPASS, DRLICENSE, ORDERNAME, DRNAME, ELECHK, S_PREP,"
                  " DRUG_T4, PRICE_C, PRICE_N, PRICE_T, PRICE_P, S_FASTMON)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '', '', '12345', '새솔의원', '이도윤', ?, ?, ?, ?, ?, ?, ?, ?)"))
              && sub.prepare(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN_SUB (PRESERIAL, CDAYS, SAMENUM) VALUES (?, ?, 0)"))
              && note.prepare(QStringLiteral("INSERT INTO RT_PRES.PS_SUB_BOJO (PRESERIAL, GITA_GUBUN) VALUES (?, ?)"))
              && monitor.prepare(QStringLiteral("INSERT INTO RT_PRES.CD_MONITOR (INDATE, PRESERIAL, PANAME, CFLAG,"
                                                " STATE_TIME, FORMNAME) VALUES (?, ?, ?, ?, ?, 'FrmPrescriptionEdit')"))
              && approval.prepare(QStringLiteral(
                  "INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, DAY_SERIAL, PRESERIAL, ETC_CARD, ETC_CASH, pTRADEAMT,"
                  " pTAXAMT, nSUPAMT, nVATAMT, AutoGuBun, DaeRiSunab, APPR_GUBUN) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?)"));
    QStringList names;
    QStringList panums;
    for (int c = 0; ok && c < kCustomers; ++c) {
        const QString name = QString::fromUtf8(family[c % 10]) + QString::fromUtf8(given[(c / 10) % 10]);
        const QString panum = QStringLiteral("%1%2%3%4")
                                  .arg(40 + c % 60)
                                  .arg(1 + c % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + c % 28, 2, 10, QLatin1Char('0'))
                                  .arg(1000000 + random.below(1000000) + (c % 2 ? 0 : 1000000));
        names << name;
        panums << panum;
        ok = insert(person, {QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0')), name, panum,
                             QStringLiteral("010-%1").arg(c, 8, 10, QLatin1Char('0')), name,
                             QStringLiteral("5%1").arg(c, 10, 10, QLatin1Char('0'))});
    }
    for (int d = 0; ok && d < kDays; ++d) {
        const QString day = ymd(kFirstDay.addDays(d));
        for (int n = 1; ok && n <= kPerDay; ++n) {
            const QString serial = day + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            const int c = random.below(kCustomers);
            const QString cuscode = QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0'));
            const int seconds = 9 * 3600 + n * 97;
            const QString time = QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
            const int total = 5000 + random.below(40) * 500;
            const int own = total * 3 / 10 / 100 * 100;
            const QString kind = QString(QLatin1Char(kinds[random.below(20)]));
            ok = insert(main, {serial, day, cuscode, n, names.at(c), panums.at(c), kind,
                               day + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')),
                               day.left(4) + QLatin1Char('-') + day.mid(4, 2) + QLatin1Char('-') + day.mid(6, 2)
                                   + QLatin1Char('T') + time + QStringLiteral(".000"),
                               random.below(10) == 0 ? QStringLiteral("3") : QStringLiteral("1"), 3000, 0,
                               total - own, own, total, own, 0})
                 && insert(sub, {serial, 1 + random.below(30)})
                 && insert(note, {serial, kind == QLatin1String("4") ? QStringLiteral("9") : QStringLiteral("")})
                 && insert(monitor, {day, serial, names.at(c), QString::number(d == kDays - 1 ? random.below(4) : 0),
                                     QTime(0, 0).addSecs(seconds + 600).toString(QStringLiteral("HH:mm:ss"))});
            const int roll = random.below(100);
            const auto pay = [&](bool card, const char *autoGubun, const char *daeRi, const char *apprGubun) {
                return insert(approval, {cuscode, day, n, serial, card ? own : 0, card ? 0 : own, card ? own : 0,
                                         card ? 0 : own, QString::fromLatin1(autoGubun), QString::fromLatin1(daeRi),
                                         QString::fromLatin1(apprGubun)});
            };
            if (roll < 45)
                ok = ok && pay(true, "", "1", "1");
            else if (roll < 65)
                ok = ok && pay(false, "", "1", "2");
            else if (roll < 72)
                ok = ok && pay(false, "1", "1", "2");
            else if (roll < 75)
                ok = ok && pay(true, "", "1", "1") && pay(true, "", "2", "1");
            else if (roll < 77)
                ok = ok && pay(true, "", "1", "5") && pay(true, "", "1", "1");
        }
    }
    return ok && db.commit();
}

// The place of the month's databases and of the list panel.
class Fixture
{
public:
    Fixture()
    {
        const QString folder = m_dir.path();
        m_ok = bench::layOutSite(folder, false, QDateTime::currentDateTime(), fillMonth);
        if (!m_ok)
            return;
        DbConnString = QStringLiteral("Provider=SQLite");
        m_bar.setObjectName(QStringLiteral("frm_TolvanePlusMain"));
        m_from = new QDateEdit(&m_bar);
        m_from->setObjectName(QStringLiteral("dtp1"));
        m_to = new QDateEdit(&m_bar);
        m_to->setObjectName(QStringLiteral("dtp2"));
        MainBarWindow = &m_bar;
        FormOpen_Main_List();
        frm_Main_List->tmr1->stop();

        m_bare = bench::openBareEngine(folder, {"RT_BASE", "RT_PRES"});
        m_ok = m_bare != nullptr;
    }
    ~Fixture()
    {
        delete frm_Main_List.data();
        MainBarWindow = nullptr;
        sqlite3_close(m_bare);
        DbConnectionPool::closeAll();
        DbSite::clearEmbedded();
    }

    bool ok() const { return m_ok; }

    void setPeriod(const QDate &from, const QDate &to)
    {
        m_from->setDate(from);
        m_to->setDate(to);
    }

    // The hand-written statement run on the engine, every value read.
    int runBare(const QDate &from, const QDate &to)
    {
        return bench::runBare(m_bare, kHandWritten, {ymd(from).toLatin1(), ymd(to).toLatin1()});
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    SnapWindow m_bar;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    sqlite3 *m_bare = nullptr;
};

// Made at the first benchmark, freed before the application object goes.
std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// One iteration runs the hand-written statement, then RefreshList, each
// timed on its own, so that both meet the same load of the machine; the
// time reported is RefreshList's.
void RefreshList(benchmark::State &state, QDate from, QDate to)
{
    Fixture &f = fixture();
    const int bareRows = f.ok() ? f.runBare(from, to) : -1;
    if (bareRows <= 0) {
        state.SkipWithError("the hand-written statement failed");
        return;
    }
    f.setPeriod(from, to);
    frm_Main_List->RefreshList(QString(), QString());
    if (frm_Main_List->ADOQM->recordCount() == 0) {
        state.SkipWithError(qPrintable(QStringLiteral("the list failed: ") + frm_Main_List->ADOQM->lastError()));
        return;
    }
    // The comparison holds only while both statements list the same rows.
    if (frm_Main_List->ADOQM->recordCount() != bareRows) {
        state.SkipWithError("the hand-written statement lists other rows than the list");
        return;
    }
    QCoreApplication::processEvents();
    double statement = 0;
    double list = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(f.runBare(from, to));
        const qint64 bare = timer.nsecsElapsed();
        timer.restart();
        // A refresh as a poll makes it: the order kept, the row selected again.
        frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
        const qint64 refresh = timer.nsecsElapsed();
        statement += double(bare);
        list += double(refresh);
        state.SetIterationTime(double(refresh) / 1e9);
        // The grid paints later, in the event loop, whatever the statement.
        QCoreApplication::processEvents();
    }
    const double iterations = double(state.iterations());
    state.counters["rows"] = frm_Main_List->ADOQM->recordCount();
    state.counters["statement_ms"] = statement / iterations / 1e6;
    state.counters["list_ms"] = list / iterations / 1e6;
    state.counters["added_pct"] = 100.0 * (list / statement - 1.0);
}

BENCHMARK_CAPTURE(RefreshList, Day, kOneDay, kOneDay)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RefreshList, Month, kFirstDay, kFirstDay.addDays(kDays - 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::CountersReporter reporter;
    bench::runBenchmarks(argc, argv, reporter, [] { theFixture.reset(); });
    // A benchmark that could not run has measured nothing.
    int result = reporter.failed ? 1 : 0;
    for (const bench::CountersReporter::Summary &summary : reporter.summaries) {
        const double added = summary.counter("added_pct");
        std::printf("%s: the statement %.2f ms, RefreshList %.2f ms: the list adds %.1f%% (at most %.0f%%)\n",
                    summary.name.c_str(), summary.counter("statement_ms"), summary.counter("list_ms"), added,
                    kMostAdded);
        if (added > kMostAdded)
            result = 1;
    }
    return result;
}
