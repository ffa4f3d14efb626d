#include "main/DayCounters.h"

#include "core/Unit_Const.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoField.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/HttpClient.h"
#include "core/host/SiteSetting.h"

#include <QDate>
#include <QHash>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcCounters, "tolvane.counters")

namespace {

const QString kUseDate = QStringLiteral("ChartUseDate");

// Set when the load at the start failed: the record then holds only the
// counts since this start, and today's stored rows are read before anything
// is stored over them.
bool g_storedUnread = false;

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// The counters as the load batch reads them: one value per name. The batch
// gives one row per stored row (more than one for a name that two first
// stores created at once); rows are taken in the order the server returns
// them, and a later row of a name overrides an earlier one, as the pharmacy
// options are read. A name without a row reads as the empty text and 0.
class StoredCounters
{
public:
    explicit StoredCounters(AdoQuery &query)
    {
        for (query.first(); !query.eof(); query.next())
            m_values.insert(query.fieldByName(QStringLiteral("OP_NAME")).asString(),
                            query.fieldByName(QStringLiteral("OP_RESULT")));
    }
    QString useDate() const { return m_values.value(kUseDate).asString(); }
    double counter(const char *name) const { return m_values.value(QLatin1String(name)).asFloat(); }

private:
    QHash<QString, AdoField> m_values;
};

// The rows of one counter, each under the counter's own name (the rows that
// the update of that name writes).
QString counterRows(const QString &name)
{
    return QStringLiteral("SELECT %1 AS OP_NAME, OP_RESULT FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = %1")
        .arg(QuotedStr(name));
}

} // namespace

const QStringList &DayCounterNames()
{
    static const QStringList names{kUseDate, QStringLiteral("ChartCashCnt"), QStringLiteral("ChartCashAmt"),
                                   QStringLiteral("ChartCardCnt"), QStringLiteral("ChartCardAmt")};
    return names;
}

QString CounterText(double value)
{
    return QString::number(value, 'g', 15);
}

QString DayCounterLoadSql()
{
    QStringList stored;
    for (const QString &name : DayCounterNames())
        stored << counterRows(name);
    const QString fresh =
        QStringLiteral("SELECT %1 AS OP_NAME, "
                       "REPLACE(LEFT(CONVERT(VARCHAR,GETDATE(),126),10),'-','') AS OP_RESULT")
            .arg(QuotedStr(kUseDate));
    return QStringLiteral(" IF EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = %1)"
                          " %2"
                          " ELSE"
                          " %3")
        .arg(QuotedStr(kUseDate), stored.join(QStringLiteral(" UNION ALL ")), fresh);
}

QString DayCounterInsertSql()
{
    QString sql;
    for (const QString &name : DayCounterNames()) {
        const QString initial = name == kUseDate ? QString() : QStringLiteral("0");
        sql += QStringLiteral(" IF NOT EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION WITH (UPDLOCK, HOLDLOCK)"
                              " WHERE OP_NAME =%1)"
                              " INSERT INTO RT_BASE..PHARM_OPTION (OP_NAME, OP_RESULT) VALUES (%1, %2)")
                   .arg(QuotedStr(name), QuotedStr(initial));
    }
    return sql;
}

QString DayCounterUpdateSql()
{
    const QStringList values{TReportRecord.ChartUseDate, CounterText(TReportRecord.ChartCashCnt),
                             CounterText(TReportRecord.ChartCashAmt), CounterText(TReportRecord.ChartCardCnt),
                             CounterText(TReportRecord.ChartCardAmt)};
    QString sql;
    for (qsizetype i = 0; i < DayCounterNames().size(); ++i) {
        sql += QStringLiteral(" UPDATE RT_BASE..PHARM_OPTION SET OP_RESULT =%1 WHERE OP_NAME =%2; ")
                   .arg(QuotedStr(values[i]), QuotedStr(DayCounterNames()[i]));
    }
    return sql;
}

bool LoadDayCounters(AdoQuery *Query)
{
    const QString date = today();
    const bool read = QueryOpen(Query, DayCounterLoadSql());
    g_storedUnread = !read;
    if (!read)
        qCWarning(lcCounters).noquote()
            << "the day's counters could not be read; the day counts from zero and the stored "
               "counters are read again before anything is stored over them:"
            << Query->lastError();
    if (read) {
        const StoredCounters stored(*Query);
        if (stored.useDate() == date) {
            TReportRecord.ChartUseDate = date;
            TReportRecord.ChartCashCnt = stored.counter("ChartCashCnt");
            TReportRecord.ChartCashAmt = stored.counter("ChartCashAmt");
            TReportRecord.ChartCardCnt = stored.counter("ChartCardCnt");
            TReportRecord.ChartCardAmt = stored.counter("ChartCardAmt");
            return true;
        }
    }
    TReportRecord = TReportRecordRecord();
    TReportRecord.ChartUseDate = date;
    return false;
}

bool StoreDayCounters(AdoQuery *Query)
{
    // One transaction on a connection of its own: the five rows are stored
    // all or none, and nothing else runs inside it.
    AdoConnection connection;
    connection.setConnectionString(Query->connectionString());
    AdoQuery query;
    query.setConnection(&connection);
    const TReportRecordRecord counted = TReportRecord;
    const auto fail = [&](const char *why, const QString &error) {
        qCWarning(lcCounters).noquote() << why << error;
        if (connection.inTransaction())
            connection.rollbackTrans();
        TReportRecord = counted;
        return false;
    };
    if (!connection.beginTrans())
        return fail("the day's counters are not stored: no transaction could be begun;",
                    connection.lastError());
    if (g_storedUnread) {
        // The counts since this start go on from the day's stored counts.
        if (!QueryOpen(&query, DayCounterLoadSql()))
            return fail("the day's counters are not stored: the stored counters could not be read again, and "
                        "nothing is stored over counters that were not read;",
                        query.lastError());
        const StoredCounters stored(query);
        if (stored.useDate() == TReportRecord.ChartUseDate) {
            TReportRecord.ChartCashCnt += stored.counter("ChartCashCnt");
            TReportRecord.ChartCashAmt += stored.counter("ChartCashAmt");
            TReportRecord.ChartCardCnt += stored.counter("ChartCardCnt");
            TReportRecord.ChartCardAmt += stored.counter("ChartCardAmt");
        }
    }
    if (!QueryExec(&query, DayCounterInsertSql()))
        return fail("the counter rows could not be created; the stored counters stay as they were:",
                    query.lastError());
    if (!QueryExec(&query, DayCounterUpdateSql()))
        return fail("the day's counters could not be stored; the stored counters stay as they were:",
                    query.lastError());
    if (!connection.commitTrans())
        return fail("the day's counters could not be stored; the stored counters stay as they were:",
                    connection.lastError());
    g_storedUnread = false;
    return true;
}

QList<QPair<QString, QString>> DayCounterReportFields()
{
    return {
        {QStringLiteral("IsCode"), TPharmSetting.ISCODE},
        {QStringLiteral("BisCode"), TPharmSetting.COMCODE},
        {QStringLiteral("InDate"), TReportRecord.ChartUseDate},
        {QStringLiteral("S_cnt"), CounterText(TReportRecord.ChartCashCnt)},
        {QStringLiteral("S_amt"), CounterText(TReportRecord.ChartCashAmt)},
        {QStringLiteral("P_cnt"), CounterText(TReportRecord.ChartCardCnt)},
        {QStringLiteral("P_amt"), CounterText(TReportRecord.ChartCardAmt)},
    };
}

bool PostDayCounters(HttpClient &client)
{
    const QString host = SiteSetting::serviceHost();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(SiteSetting::kReportPath);
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        qCInfo(lcCounters) << "no valid web ordering service host in Setting.ini; the day's counters are not reported";
        return false;
    }
    const HttpClient::Result result = client.postForm(url, DayCounterReportFields());
    if (!result.ok)
        qCInfo(lcCounters) << "the day's counters were not reported:" << result.error;
    return result.ok;
}
