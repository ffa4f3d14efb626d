#pragma once

#include "display/DisplayPoll.h"

#include <QDateTime>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class AdoQuery;
class GridLabel;
class QApplication;
class FrameMover;
class QLabel;
class QTimer;
struct TMessage;
struct TRect;

// The window of a customer display program (Patronview, Twinview): a
// borderless window that follows the monitor table and shows the day's
// waiting customers and each completed prescription.
//
// What both programs share lives here:
// - the fields of the form (FLastSerial, FVoicePath, FToday, FFirstActivate,
//   FFullName), the timer tmr1 (2000 ms, started by the first activation)
//   and the query components qry1 and qry2;
// - the show: the window goes to the left edge of the second monitor when
//   there is one, then to the saved place (the form name + "_L" and "_T" in
//   Setting.ini [FormSetting], each taken when 0 or more), and FontDisplay 0
//   shows names in full;
// - the first activation runs once: at the window's first activation, or
//   right after its first show when the window system activates nothing
//   (a display on a second monitor need not get the focus);
// - the tick: the clock, pending events once, the change test of today, the
//   waiting list when the test saw a change, on a new day or when it was
//   last read 10 seconds ago or more (a change written by a PC whose clock
//   is behind is not seen by the test), then the look for a completion,
//   which runs at every tick whatever the clocks say. Today is taken from
//   the clock at every tick: on a new day the change test starts afresh.
//   Every '3' row is called once, one per tick, the one completed first
//   before the others, and only by the display whose claim (its '0' write
//   of the row as read) changed it. A claim that changes nothing or fails
//   holds back no other: the tick goes on to the next '3' row, and the
//   refused one is claimed again at every later tick. A claim whose
//   statement failed may have reached the table all the same: the next
//   looks read that row too and call it when it holds this display's
//   write. The prescription called last, completed again, is claimed
//   without a call. The next tick starts an interval after this one ended,
//   so that slow ticks never follow one another;
// - the database without login (DisplayDatabase), the announcer
//   (VoiceAnnouncer), the names as shown (displayName);
// - the drag handles: a press of any mouse button on a handle moves the
//   window as by its title bar; when the move ends, its Left and Top are
//   written to Setting.ini. The form itself as a handle means its bare
//   background, not its controls.
class CustomerDisplay : public QWidget
{
    Q_OBJECT

public:
    ~CustomerDisplay() override;

    // The form name the settings keys carry ("frm_custom1080").
    QString formName() const { return objectName(); }

    // The fields of the form.
    QString FLastSerial;        // PRESERIAL of the last completion shown; empty at start
    QString FVoicePath;         // the voice announcer's full path; empty when not installed
    QString FToday;             // the day of the last tick (or of the first activation), "YYYYMMDD"
    bool FFirstActivate = true; // until the first activation has run
    bool FFullName = true;      // FontDisplay 0: names in full and announced by voice

    QTimer *tmr1 = nullptr;
    AdoQuery *qry1 = nullptr;
    AdoQuery *qry2 = nullptr;

    // The handlers, callable as the window system calls them.
    void FormShow();
    void FormActivate();
    void tmr1Timer();

    // The change test of FToday: true when the monitor table has a change
    // of the day newer than LastStateTime, which then takes its time.
    bool CheckStateChange();
    // The waiting list of FToday (its count and first rows).
    virtual void RefreshWaitingList() = 0;
    // The look for a completion, one statement that reads every '3' row
    // (and the rows of the claims whose outcome is unknown). First the
    // prescription called last, completed again, is claimed without a call
    // (its claim, also a failed one, holds back nothing). Then one
    // completion is called: one whose unknown claim turned out to have
    // changed its row ('0' with the time this display wrote), else the
    // first '3' row, in the order of completion, whose claim changes it; a
    // row whose claim changes nothing (another display has it) or fails is
    // passed over, one claim statement each. Whatever prepareCall leaves
    // for a later tick ends the look. LastStateTime keeps the change times
    // read from the table only: the display's clock there would hide a
    // change that another PC writes in the same second. The display's own
    // write is then seen once as a change, one more reload.
    void ShowCompletion();

    // Writes Left and Top to Setting.ini [FormSetting] under the form name
    // followed by "_L" and "_T".
    void savePosition();

signals:
    // The program ends (no database server): the entry quits its loop.
    void programEnds();

protected:
    CustomerDisplay(const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // The program's own first activation (FFirstActivate is already false).
    virtual void FirstActivate() = 0;
    // The label the tick writes the clock into.
    virtual QLabel *clockLabel() const = 0;
    // Places the window on the second monitor (its geometry): by default at
    // the monitor's left edge with Top 0.
    virtual void placeOnSecondMonitor(const QRect &monitor);

    // The first activation's database steps: the server of the host INI
    // into TOptionSetting, then, without one, the message "서버를 찾을 수
    // 없습니다." and the end of the program (false); otherwise DbConnString
    // and both query components take the connection string (true).
    bool connectDatabase();
    // The first activation's shared steps: FToday from the clock and
    // FVoicePath from the registry (startDay); then the database
    // (connectDatabase), the start-up reset of completions left from before,
    // the pharmacy's name into the label (kept as it is when the name cannot
    // be read), the short command time-out of the tick's statements
    // (MonitorTable::kPollTimeoutSeconds) and the timer (startPoll; false
    // when the program ends).
    void startDay();
    bool startPoll(QLabel *pharmacyName);
    // The waiting list of the day: empties the rows, shows the count
    // ("대기인원 : 0명" when it cannot be read) and the first rows, one for
    // each pair of name and status texts.
    void showWaitingList(QLabel *count, const QList<GridLabel *> &names, const QList<GridLabel *> &statuses);
    // Starts the announcer with the text, when names are shown in full and
    // the announcer is installed.
    void announce(const QString &text);
    // A name as this window shows it (trimmed; masked unless FFullName).
    QString shownName(const QString &paname) const;
    // Before the claim of a completion (or the call of one whose unknown
    // claim went through): what the call shows is read. False: the row is
    // looked at again at the next tick, and the look ends here.
    virtual bool prepareCall(const DisplayPoll::CompletedRow &row);
    // The call of a claimed completion: shows and announces it. The row is
    // the one prepareCall had.
    virtual void callCompletion(const DisplayPoll::CompletedRow &row) = 0;
    // The rows a look has read (its '3' rows and the rows of unknown
    // claims), before any claim.
    virtual void completionsRead(const QList<DisplayPoll::CompletedRow> &rows);

    // Makes a widget a drag handle (the form itself: its bare background).
    void addDragHandle(QWidget *handle);
    // Whether a dragged window snaps to the work area's edges within 10 pixels.
    void setSnapsToScreenEdges(bool snaps) { m_snaps = snaps; }
    // Runs the handler at a double-click on the widget.
    void onDoubleClick(QWidget *widget, std::function<void()> handler);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void moverMessage(TMessage &message);
    void snapToScreenEdges(TRect &rect) const;
    bool startsDrag(QWidget *handle, const QPoint &pos) const;

    FrameMover *m_mover = nullptr;
    QList<QPointer<QWidget>> m_handles;
    QHash<QWidget *, std::function<void()>> m_doubleClicks;
    QPointer<QWidget> m_pressedHandle;
    QPoint m_pressCursor;
    bool m_snaps = false;
    // Statements of the tick's queries that ran out of their time-out.
    int tickTimeOuts() const;

    bool m_inTick = false;
    // The poll is on: each tick starts the next one.
    bool m_polling = false;
    // A claim whose statement failed (a time-out, a connection lost after
    // it was sent): it may have reached the table with its answer lost.
    // Kept until a look reads its row: '0' with the time written is this
    // display's claim, and is called once; '3' is claimed again as any;
    // anything else belongs to another writer. Forgotten on a new day.
    struct UnknownClaim
    {
        DisplayPoll::CompletedRow row; // as read before the claim
        QString written;               // the STATE_TIME the claim wrote
        QString day;                   // FToday of the claim
    };

    // A completion called, or its call owed after an unknown claim.
    void call(const DisplayPoll::CompletedRow &row);
    // The '0' write without a call of the repeats among the rows read; gives
    // their serials.
    QSet<QString> claimRepeats(const QList<DisplayPoll::CompletedRow> &rows);

    bool m_claimed = false; // a row was claimed in this tick
    QList<UnknownClaim> m_unknownClaims;
    // The completions of the prescription called last read after its call
    // (PRESERIAL, the STATE_TIME read) whose '0' write without a call has
    // not gone through yet: they stay uncalled, also once a later
    // completion has been called.
    QHash<QString, std::optional<QString>> m_repeats;
    // When the waiting list was last read (or the poll started).
    QDateTime m_waitingListRead;
};

// The run of a display program with its window: shows it, deletes it when
// it closes and ends the event loop when it closes or emits programEnds;
// 0 at the end.
int runCustomerDisplay(QApplication &app, CustomerDisplay *form);
