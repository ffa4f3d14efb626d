#include "main/DayCounters.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/HttpClient.h"
#include "core/host/SiteSetting.h"

#include <QDate>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcCounters, "tolvane.counters")

namespace {

const QString kUseDate = QStringLiteral("ChartUseDate");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

QString optionSelect(const QString &name)
{
    return QStringLiteral("(SELECT OP_RESULT FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = %1) AS %2")
        .arg(QuotedStr(name), name);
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
    QStringList fresh{QStringLiteral("REPLACE(LEFT(CONVERT(VARCHAR,GETDATE(),126),10),'-','') AS ChartUseDate")};
    for (const QString &name : DayCounterNames()) {
        stored << optionSelect(name);
        if (name != kUseDate)
            fresh << QStringLiteral("'0' AS %1").arg(name);
    }
    return QStringLiteral(" IF EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = %1)"
                          " SELECT %2"
                          " ELSE"
                          " SELECT %3")
        .arg(QuotedStr(kUseDate), stored.join(QStringLiteral(", ")), fresh.join(QStringLiteral(", ")));
}

QString DayCounterInsertSql()
{
    QString sql;
    for (const QString &name : DayCounterNames()) {
        const QString initial = name == kUseDate ? QString() : QStringLiteral("0");
        sql += QStringLiteral(" IF NOT EXISTS (SELECT * FROM RT_BASE..PHARM_OPTION WHERE OP_NAME =%1)"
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
    if (QueryOpen(Query, DayCounterLoadSql()) && Query->fieldByName(kUseDate).asString() == date) {
        TReportRecord.ChartUseDate = date;
        TReportRecord.ChartCashCnt = Query->fieldByName(QStringLiteral("ChartCashCnt")).asFloat();
        TReportRecord.ChartCashAmt = Query->fieldByName(QStringLiteral("ChartCashAmt")).asFloat();
        TReportRecord.ChartCardCnt = Query->fieldByName(QStringLiteral("ChartCardCnt")).asFloat();
        TReportRecord.ChartCardAmt = Query->fieldByName(QStringLiteral("ChartCardAmt")).asFloat();
        return true;
    }
    TReportRecord = TReportRecordRecord();
    TReportRecord.ChartUseDate = date;
    return false;
}

bool StoreDayCounters(AdoQuery *Query)
{
    if (!QueryExec(Query, DayCounterInsertSql())) {
        qCWarning(lcCounters) << "the counter rows could not be created; the stored counters stay as they were";
        return false;
    }
    return QueryExec(Query, DayCounterUpdateSql());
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
