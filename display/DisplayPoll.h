#pragma once

#include "core/host/MonitorTable.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AdoQuery;

// What the display programs read from and write to the monitor table
// RT_PRES..CD_MONITOR (see MonitorTable), and the texts of their clock. Every
// statement runs through QueryOpen or QueryExec with bound values; a failure
// is an empty answer or false, logged by the data layer and shown to nobody.
class DisplayPoll
{
public:
    // One waiting customer: the name as stored and the state text, "(접수)"
    // for a received prescription, "(조제)" for one being dispensed.
    struct WaitingRow
    {
        QString PANAME;
        QString CFLAG;
    };
    // A completed prescription as read, to claim and then to call.
    struct CompletedRow
    {
        QString PANAME;
        QString PRESERIAL;
        std::optional<QString> STATE_TIME; // nullopt: NULL
        QString CFLAG;                     // '3', or another state for a row read by its serial
    };

    // The clock: "M월 D일 (요일) 오전|오후 hh:mm" (month and day without leading
    // zeros, the hour of the 12-hour clock and the minutes with two digits).
    static QString clockText(const QDateTime &now);
    // The waiting count as shown: "대기인원 : " + count + "명".
    static QString waitingCountText(const QString &count);
    // The message of a shown completion.
    static QString completionMessage();
    // The day of a moment as the table keeps it, "YYYYMMDD".
    static QString dayText(const QDateTime &now);

    // The change test of the day (MonitorTable::stateChanged): true when a
    // row of `today` changed after LastStateTime, which then holds the
    // newest change time.
    static bool stateChanged(AdoQuery *query, const QString &today);
    // The number of today's waiting rows ('1' and '2'), as its text.
    static std::optional<QString> waitingCount(AdoQuery *query, const QString &today);
    // The first `limit` waiting rows of today by PRESERIAL; empty on a
    // failure and without rows.
    static QList<WaitingRow> waitingRows(AdoQuery *query, const QString &today, int limit);
    // The completions to look at: every '3' row (of any date), the one
    // completed first first (the oldest STATE_TIME, then the lowest
    // PRESERIAL), and the rows of the serials in `also`, whatever their
    // state. Nothing on a failure; an empty list without such rows.
    static std::optional<QList<CompletedRow>> completedRows(AdoQuery *query, const QStringList &also = {});
    // The claim of a row as it was read (MonitorTable::claimCompletion):
    // '0' with the display's time.
    static MonitorTable::Claim claimCompletion(AdoQuery *query, const CompletedRow &row, const QString &time);
    // After a read that gave nothing: whether its statement failed (true)
    // or ran and returned no row (false).
    static bool failedOpen(const AdoQuery *query);
    // The start-up: every '3' row of any date goes to '0' with the given time
    // (the display's LastStateTime, empty then).
    static bool resetCompletions(AdoQuery *query, const QString &time);
    // The pharmacy's name from RT_BASE..APT_PHARM (first row).
    static std::optional<QString> pharmacyName(AdoQuery *query);
};
