/*
 * Runs the statements on RT_PRES..CD_MONITOR through bound AdoQuery values. The global
 * LastStateTime and the file-static day in lastStateDayText() together hold the newest STATE_TIME
 * seen for the current day. stateChanged() reads and advances that pair, and setLastStateTime()
 * sets it. The update calls write CFLAG and STATE_TIME, some of them only when the row still holds
 * what the caller read.
 */
#include "core/host/MonitorTable.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/platform/Clock.h"

namespace {

QString &lastStateDayText()
{
    // The static lives for the whole program, starts empty, and is shared by every caller.
    static QString day;
    return day;
}

QString now()
{
    return MonitorTable::timeText(Clock::now());
}

// A text value, never the null QString (which a driver may bind as NULL):
// the display programs write the empty text on purpose.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// A null query runs nothing and reports failure. Each hash entry is bound under its key before the
// statement runs.
bool exec(AdoQuery *query, const QString &sql, const QVariantHash &values)
{
    if (!query)
        return false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query->bindValue(it.key(), it.value());
    return QueryExec(query, sql);
}

// The action bar's buttons: the prescription's row takes the state with the
// current time, whatever it held.
bool setRowState(AdoQuery *query, const QString &preserial, const QString &cflag)
{
    return exec(query,
                QStringLiteral(" UPDATE RT_PRES..CD_MONITOR SET CFLAG = :cflag, STATE_TIME = :state_time "
                               " WHERE PRESERIAL = :preserial "),
                {{QStringLiteral("cflag"), cflag},
                 {QStringLiteral("state_time"), now()},
                 {QStringLiteral("preserial"), preserial}});
}

} // namespace

// The times are 24-hour and zero-padded, so 9:05:03 pm becomes "21:05:03". Being fixed-width, they
// sort as text in time order, which the comparisons below rely on.
QString MonitorTable::timeText(const QDateTime &moment)
{
    return moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString MonitorTable::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

void MonitorTable::setLastStateTime(const QString &time, const QString &day)
{
    LastStateTime = time;
    lastStateDayText() = day;
}

QString MonitorTable::lastStateDay()
{
    return lastStateDayText();
}

bool MonitorTable::stateChanged(AdoQuery *query, const QString &today)
{
    if (!query)
        return false;
    QString &day = lastStateDayText();
    // The first call adopts today and keeps any LastStateTime already set.
    if (day.isEmpty()) {
        day = today;
    } else if (day != today) {
        // Yesterday's last time says nothing about today: start afresh.
        LastStateTime.clear();
        day = today;
    }
    query->bindValue(QStringLiteral("last_state_time"), text(LastStateTime));
    query->bindValue(QStringLiteral("today"), today);
    // The comparison is on text, which works because the times are fixed-width: "09:05:00" <
    // "10:00:00". TOP 1 with descending order picks the newest change of today past the last one
    // seen.
    if (!QueryOpen(query, QStringLiteral(
            " SELECT TOP 1 STATE_TIME FROM RT_PRES..CD_MONITOR "
            " WHERE STATE_TIME > :last_state_time AND INDATE = :today "
            " ORDER BY STATE_TIME DESC ")))
        return false;
    // LastStateTime takes the STATE_TIME that the query returned.
    LastStateTime = query->fieldByName(QStringLiteral("STATE_TIME")).asString();
    return true;
}

bool MonitorTable::setDispensing(AdoQuery *query, const QString &preserial)
{
    return setRowState(query, preserial, QStringLiteral("2"));
}

bool MonitorTable::setCompleted(AdoQuery *query, const QString &preserial)
{
    return setRowState(query, preserial, QStringLiteral("3"));
}

// The update is a compare-and-set. It changes the row only while CFLAG is still '3' and STATE_TIME
// still equals what the caller read. When another writer changed the row first, or no row exists,
// no rows are affected and the result is NotChanged.
MonitorTable::Claim MonitorTable::claimCompletion(AdoQuery *query, const QString &preserial,
                                                  const std::optional<QString> &stateTime,
                                                  const QString &time)
{
    QVariantHash values{{QStringLiteral("state_time"), text(time)}, {QStringLiteral("preserial"), preserial}};
    QString sql = QStringLiteral(" UPDATE RT_PRES..CD_MONITOR SET STATE_TIME = :state_time, CFLAG = '0' "
                                 " WHERE PRESERIAL = :preserial AND CFLAG = '3' ");
    if (stateTime) {
        sql += QStringLiteral(" AND STATE_TIME = :read_time ");
        values.insert(QStringLiteral("read_time"), text(*stateTime));
    } else {
        // A NULL STATE_TIME needs IS NULL, because "= :read_time" never matches NULL.
        sql += QStringLiteral(" AND STATE_TIME IS NULL ");
    }
    if (!exec(query, sql, values))
        return Claim::Failed;
    return query->rowsAffected() > 0 ? Claim::Claimed : Claim::NotChanged;
}

// Every row with CFLAG '3' is reset, whatever its INDATE.
bool MonitorTable::resetCompletions(AdoQuery *query, const QString &time)
{
    return exec(query,
                QStringLiteral(" UPDATE RT_PRES..CD_MONITOR SET STATE_TIME = :state_time, CFLAG = '0' "
                               " WHERE CFLAG = '3' "),
                {{QStringLiteral("state_time"), text(time)}});
}

// Only today's rows with CFLAG '1' or '2' are set to '0', and they are stamped with the current
// time.
bool MonitorTable::clearWaitingList(AdoQuery *query, const QString &today)
{
    return exec(query,
                QStringLiteral(" UPDATE RT_PRES..CD_MONITOR SET CFLAG = '0', STATE_TIME = :state_time "
                               " WHERE INDATE = :today AND CFLAG IN ('1','2') "),
                {{QStringLiteral("state_time"), now()}, {QStringLiteral("today"), today}});
}
