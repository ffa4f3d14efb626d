#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class AdoQuery;

// The monitor table RT_PRES..CD_MONITOR, the one channel between the main
// program and the display programs: one row per prescription with its
// dispensing state CFLAG ('1' received, '2' being dispensed, '3' completed
// and to be announced, '0' or NULL done) and STATE_TIME, the 'HH:NN:SS' of
// the writer's clock at the last change. The host inserts the rows; the
// system only updates CFLAG and STATE_TIME.
//
// Every poller (the list panel every 5 s, the display programs every 2 s)
// runs the change test and reloads when it saw a change; the display
// programs also look for '3' rows at every tick and read their waiting list
// again at least every 10 s, since the test compares the writers' clocks.
// Statements go through the given query component with bound values; a
// failure is the result false, logged by the query layer and shown to nobody.
class MonitorTable
{
public:
    // 'HH:NN:SS' (24-hour clock) and 'YYYYMMDD' of a moment.
    static QString timeText(const QDateTime &moment);
    static QString dateText(const QDate &date);

    // The command time-out (seconds) of the pollers' statements (the list
    // panel's change test, every statement of a display's tick) on SQL
    // Server: after this long without an answer the driver cancels the
    // statement and waits as long again for the cancel's answer. A server
    // that hangs thus holds the user-interface thread up about 2 seconds
    // once and is then away (ServerReach); one that answers the cancel (a
    // row another session keeps locked) fails that one poll only.
    static constexpr int kPollTimeoutSeconds = 1;

    // LastStateTime := time, a change time of the day 'YYYYMMDD'. The main
    // program stamps the current time when it creates its list panel.
    static void setLastStateTime(const QString &time, const QString &day);
    // The day LastStateTime belongs to; empty until a stamp or a change test.
    static QString lastStateDay();

    // The change test: true when a row of today ('YYYYMMDD') has a
    // STATE_TIME later than LastStateTime, which then takes the newest such
    // time. No row or a failed statement: false, nothing changes. On the
    // first test of a new day LastStateTime starts empty again, so every
    // change of the new day counts, whatever time the last day ended at.
    static bool stateChanged(AdoQuery *query, const QString &today);

    // The action bar, dispensing-room PC: the prescription's row becomes '2'
    // with the current time.
    static bool setDispensing(AdoQuery *query, const QString &preserial);
    // The action bar, counter PC: the prescription's row becomes '3' with the
    // current time. Other '3' rows stay: prescriptions completed one right
    // after the other are each called by the displays, oldest first.
    static bool setCompleted(AdoQuery *query, const QString &preserial);
    // What became of a display's claim.
    enum class Claim {
        Claimed,    // this write changed the row
        NotChanged, // it ran and changed nothing: the row is another's or no longer as read
        Failed,     // the statement failed: it may have reached the table all the same
    };
    // A display program claims a '3' row it has read, before it calls the
    // customer: the row becomes '0' with the display's time, only while it is
    // still '3' with the STATE_TIME that was read (nullopt: a NULL time).
    // A row completed again meanwhile (another time), set to another state
    // or claimed by another display first is left as it is.
    static Claim claimCompletion(AdoQuery *query, const QString &preserial,
                                 const std::optional<QString> &stateTime, const QString &time);
    // A display program's start: every '3' row of any date becomes '0' with
    // the given STATE_TIME (the display's LastStateTime, empty at its start).
    static bool resetCompletions(AdoQuery *query, const QString &time);
    // The settings dialog's reset of the waiting list: today's '1' and '2'
    // rows become '0' with the current time.
    static bool clearWaitingList(AdoQuery *query, const QString &today);
};
