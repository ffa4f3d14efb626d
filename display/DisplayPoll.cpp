/*
 * Formats the clock and count texts and runs the display's statements on the monitor table. Every
 * read binds its values as parameters. A failed read returns nullopt or an empty list. The change
 * test, the claim and the start-up reset pass straight to MonitorTable. completedRows is the one
 * read that can fetch rows in any state, through serials added to its WHERE clause.
 */
#include "display/DisplayPoll.h"

#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/MonitorTable.h"

#include <QLocale>

namespace {

// The array starts on Monday, matching the index computed from QDate::dayOfWeek below.
const QString kWeekdays[] = {QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"),
                             QStringLiteral("목"), QStringLiteral("금"), QStringLiteral("토"),
                             QStringLiteral("일")};

} // namespace

QString DisplayPoll::clockText(const QDateTime &now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    // The designators of the Korean system the displays are made for.
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    const QString designator = time.hour() < 12 ? korean.amText() : korean.pmText();
    // On the 12-hour clock, 00:05 becomes 12:05 with the morning text, 12:30 stays 12:30 with the
    // afternoon text, and 13:07 becomes 01:07.
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    // The two-string arg fills %3 and %4 together (weekday, designator), so the hour and minutes
    // go into %5 and %6.
    return QStringLiteral("%1월 %2일 (%3) %4 %5:%6")
        .arg(date.month())
        .arg(date.day())
        .arg(kWeekdays[(date.dayOfWeek() + 6) % 7], designator)
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString DisplayPoll::waitingCountText(const QString &count)
{
    return QStringLiteral("대기인원 : ") + count + QStringLiteral("명");
}

QString DisplayPoll::completionMessage()
{
    return QStringLiteral("조제가 완료되었습니다");
}

QString DisplayPoll::dayText(const QDateTime &now)
{
    return MonitorTable::dateText(now.date());
}

bool DisplayPoll::stateChanged(AdoQuery *query, const QString &today)
{
    return MonitorTable::stateChanged(query, today);
}

std::optional<QString> DisplayPoll::waitingCount(AdoQuery *query, const QString &today)
{
    if (!query)
        return std::nullopt;
    query->bindValue(QStringLiteral("today"), today);
    if (!QueryOpen(query,
                   QStringLiteral(" SELECT COUNT(*) AS PCNT FROM RT_PRES..CD_MONITOR "
                                  " WHERE INDATE = :today AND CFLAG IN ('1','2') ")))
        return std::nullopt;
    // The count is returned as text, ready for waitingCountText.
    return query->fieldByName(QStringLiteral("PCNT")).asString();
}

QList<DisplayPoll::WaitingRow> DisplayPoll::waitingRows(AdoQuery *query, const QString &today, int limit)
{
    QList<WaitingRow> rows;
    // A zero or negative limit returns nothing without running a statement. TOP takes the limit as
    // an integer, so only digits enter the SQL text.
    if (!query || limit <= 0)
        return rows;
    query->bindValue(QStringLiteral("today"), today);
    if (!QueryOpen(
            query,
            QStringLiteral(" SELECT TOP %1 PANAME, "
                           " CASE CFLAG WHEN '1' THEN '(접수)' WHEN '2' THEN '(조제)' ELSE '' END AS CFLAG "
                           " FROM RT_PRES..CD_MONITOR "
                           " WHERE INDATE = :today AND CFLAG IN ('1','2') ORDER BY PRESERIAL ")
                .arg(limit)))
        return rows;
    // The loop also stops at limit, so no more rows are returned than asked for.
    for (query->first(); !query->eof() && rows.size() < limit; query->next())
        rows.append({query->fieldByName(QStringLiteral("PANAME")).asString(),
                     query->fieldByName(QStringLiteral("CFLAG")).asString()});
    return rows;
}

std::optional<QList<DisplayPoll::CompletedRow>> DisplayPoll::completedRows(AdoQuery *query,
                                                                           const QStringList &also)
{
    if (!query)
        return std::nullopt;
    QStringList names;
    // Each serial gets its own bound name. Two serials give " OR PRESERIAL IN (:serial0, :serial1)
    // ", so the serial values never enter the statement text.
    for (int i = 0; i < also.size(); ++i) {
        const QString name = QStringLiteral("serial%1").arg(i);
        query->bindValue(name, also.at(i));
        names << QLatin1Char(':') + name;
    }
    const QString bySerial = names.isEmpty()
        ? QString()
        : QStringLiteral(" OR PRESERIAL IN (%1) ").arg(names.join(QStringLiteral(", ")));
    // The result of QueryOpen is not used. Failure is judged just after by failedOpen, from the
    // query's state.
    QueryOpen(query,
              QStringLiteral(" SELECT PANAME, PRESERIAL, STATE_TIME, CFLAG FROM RT_PRES..CD_MONITOR "
                             " WHERE CFLAG = '3' %1"
                             " ORDER BY STATE_TIME, PRESERIAL ")
                  .arg(bySerial));
    if (failedOpen(query))
        return std::nullopt;
    QList<CompletedRow> rows;
    for (query->first(); !query->eof(); query->next()) {
        const AdoField stateTime = query->fieldByName(QStringLiteral("STATE_TIME"));
        // A NULL STATE_TIME is kept as nullopt, so it stays distinct from an empty string when the
        // claim is made.
        rows.append({query->fieldByName(QStringLiteral("PANAME")).asString(),
                     query->fieldByName(QStringLiteral("PRESERIAL")).asString(),
                     stateTime.isNull() ? std::nullopt : std::optional<QString>(stateTime.asString()),
                     query->fieldByName(QStringLiteral("CFLAG")).asString()});
    }
    return rows;
}

bool DisplayPoll::failedOpen(const AdoQuery *query)
{
    // Both a null query and a query that is not active count as a failed statement.
    return !query || !query->isActive();
}

MonitorTable::Claim DisplayPoll::claimCompletion(AdoQuery *query, const CompletedRow &row,
                                                 const QString &time)
{
    return MonitorTable::claimCompletion(query, row.PRESERIAL, row.STATE_TIME, time);
}

bool DisplayPoll::resetCompletions(AdoQuery *query, const QString &time)
{
    return MonitorTable::resetCompletions(query, time);
}

std::optional<QString> DisplayPoll::pharmacyName(AdoQuery *query)
{
    if (!QueryOpen(query, QStringLiteral(" SELECT NAME FROM RT_BASE..APT_PHARM ")))
        return std::nullopt;
    query->first();
    return query->field(0).asString();
}
