#include "display/CustomerDisplay.h"

#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/db/AdoQuery.h"
#include "core/host/MonitorTable.h"
#include "core/platform/Clock.h"
#include "core/platform/IniFile.h"
#include "core/platform/SystemInfo.h"
#include "core/ui/FrameMover.h"
#include "core/ui/MessageCodes.h"
#include "core/ui/MessagePresenter.h"
#include "core/widgets/GridLabel.h"
#include "display/DisplayDatabase.h"
#include "display/DisplayName.h"
#include "display/DisplayPoll.h"
#include "display/VoiceAnnouncer.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QSet>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcDisplay, "tolvane.display")

using namespace MessageCode;

namespace {

const QString kProgramDir = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\");
constexpr int kTickMs = 2000;
// The waiting list is read again at least this often without a seen change.
constexpr qint64 kWaitingListSecs = 10;
constexpr int kSnapDistance = 10;

// Snaps one pair of edges: the window's low or high edge to the area's when
// it lies within the distance; returns the shift.
int snapShift(int low, int high, int areaLow, int areaHigh)
{
    if (std::abs(low - areaLow) <= kSnapDistance)
        return areaLow - low;
    if (std::abs(high - areaHigh) <= kSnapDistance)
        return areaHigh - high;
    return 0;
}

} // namespace

CustomerDisplay::CustomerDisplay(const QString &formName, const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setAccessibleName(caption);

    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(kTickMs);
    // Each tick starts the next one when it ends (see tmr1Timer).
    tmr1->setSingleShot(true);
    connect(tmr1, &QTimer::timeout, this, &CustomerDisplay::tmr1Timer);
    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    qry2 = new AdoQuery(this);
    qry2->setObjectName(QStringLiteral("qry2"));

    m_mover = new FrameMover(this, [this](TMessage &message) { moverMessage(message); });
}

CustomerDisplay::~CustomerDisplay() = default;

void CustomerDisplay::FormShow()
{
    const QList<ScreenInfo> screens = SystemInfo::screens();
    if (screens.size() > 1)
        placeOnSecondMonitor(screens.at(1).geometry);
    ProgramDir = kProgramDir;
    const IniFile settings(SettingIniPath());
    const int left = settings.readInteger(kFormSettingSection, formName() + QStringLiteral("_L"), -1);
    const int top = settings.readInteger(kFormSettingSection, formName() + QStringLiteral("_T"), -1);
    if (left >= 0)
        move(left, y());
    if (top >= 0)
        move(x(), top);
    FFullName = settings.readInteger(kFormSettingSection, QStringLiteral("FontDisplay"), 0) == 0;
}

void CustomerDisplay::placeOnSecondMonitor(const QRect &monitor)
{
    move(monitor.left(), 0);
}

void CustomerDisplay::FormActivate()
{
    if (!FFirstActivate)
        return;
    FFirstActivate = false;
    FirstActivate();
}

void CustomerDisplay::tmr1Timer()
{
    // Processing events inside the tick must not start another tick.
    if (m_inTick)
        return;
    m_inTick = true;
    const QDateTime now = Clock::now();
    if (QLabel *clock = clockLabel())
        clock->setText(DisplayPoll::clockText(now));
    QCoreApplication::processEvents();

    const QString today = DisplayPoll::dayText(now);
    const bool newDay = today != FToday;
    FToday = today;
    // A change written by a PC whose clock is behind is not seen by the
    // change test: the list is read again after a while all the same.
    // Yesterday's waiting customers are not today's.
    const qint64 sinceRead = m_waitingListRead.isValid() ? m_waitingListRead.secsTo(now) : kWaitingListSecs;
    // A read that ran out of its time-out (a table that another session
    // keeps locked) ends the tick: the next statements would wait as long,
    // one after another. A claim that runs out goes on to the next
    // completion instead (ShowCompletion).
    const int timeOutsBefore = tickTimeOuts();
    const bool changed = CheckStateChange();
    const bool listRead = changed || newDay || sinceRead >= kWaitingListSecs || sinceRead < 0;
    if (tickTimeOuts() == timeOutsBefore && listRead)
        RefreshWaitingList();
    if (tickTimeOuts() == timeOutsBefore) {
        // The clocks of the writers decide nothing here: every tick looks.
        m_claimed = false;
        ShowCompletion();
        // A customer called waits no more, also when the change test did not
        // see the completion: the list follows at once.
        if (m_claimed && !listRead)
            RefreshWaitingList();
    }
    m_inTick = false;
    // The next tick an interval after this one ended, however long it took.
    if (m_polling)
        tmr1->start();
}

int CustomerDisplay::tickTimeOuts() const
{
    return qry1->timeOuts() + qry2->timeOuts();
}

bool CustomerDisplay::CheckStateChange()
{
    return DisplayPoll::stateChanged(qry1, FToday);
}

bool CustomerDisplay::connectDatabase()
{
    const DisplayDatabase::Site site = DisplayDatabase::open(ProgramDir);
    TOptionSetting.Option2 = site.server;
    if (site.server.isEmpty()) {
        showPlainMessage(QStringLiteral("서버를 찾을 수 없습니다."), QStringLiteral("확인"),
                         MessageRequest::Icon::Error);
        emit programEnds();
        return false;
    }
    DbConnString = site.connectionString;
    qry1->setConnectionString(DbConnString);
    qry2->setConnectionString(DbConnString);
    return true;
}

void CustomerDisplay::startDay()
{
    FToday = DisplayPoll::dayText(Clock::now());
    FVoicePath = VoiceAnnouncer::find();
}

bool CustomerDisplay::startPoll(QLabel *pharmacyName)
{
    if (!connectDatabase())
        return false;
    // Completions left from before this start are not announced.
    DisplayPoll::resetCompletions(qry1, LastStateTime);
    if (const auto name = DisplayPoll::pharmacyName(qry1))
        pharmacyName->setText(*name);
    // Every statement of the tick gives up soon on a server that hangs (the
    // start-up's above wait as a user's do).
    qry1->setCommandTimeout(MonitorTable::kPollTimeoutSeconds);
    qry2->setCommandTimeout(MonitorTable::kPollTimeoutSeconds);
    m_waitingListRead = Clock::now();
    m_polling = true;
    tmr1->start();
    return true;
}

void CustomerDisplay::showWaitingList(QLabel *count, const QList<GridLabel *> &names,
                                      const QList<GridLabel *> &statuses)
{
    m_waitingListRead = Clock::now();
    const int shown = int(std::min(names.size(), statuses.size()));
    for (int row = 0; row < shown; ++row) {
        names.at(row)->clear();
        statuses.at(row)->clear();
    }
    const int timeOutsBefore = qry1->timeOuts();
    count->setText(
        DisplayPoll::waitingCountText(DisplayPoll::waitingCount(qry1, FToday).value_or(QStringLiteral("0"))));
    if (qry1->timeOuts() != timeOutsBefore)
        return; // the rows would wait as long
    const QList<DisplayPoll::WaitingRow> rows = DisplayPoll::waitingRows(qry1, FToday, shown);
    for (int row = 0; row < rows.size() && row < shown; ++row) {
        names.at(row)->setText(shownName(rows.at(row).PANAME));
        statuses.at(row)->setText(rows.at(row).CFLAG);
    }
}

void CustomerDisplay::announce(const QString &text)
{
    if (FFullName && !FVoicePath.isEmpty())
        VoiceAnnouncer::announce(FVoicePath, text);
}

QString CustomerDisplay::shownName(const QString &paname) const
{
    return displayName(paname, FFullName);
}

void CustomerDisplay::ShowCompletion()
{
    // An unknown claim of an earlier day: its customer has gone.
    m_unknownClaims.removeIf([this](const UnknownClaim &claim) { return claim.day != FToday; });
    QStringList unknown;
    for (const UnknownClaim &claim : std::as_const(m_unknownClaims))
        unknown << claim.row.PRESERIAL;
    const auto rows = DisplayPoll::completedRows(qry2, unknown);
    if (!rows)
        return; // the unknown claims wait for a look that works
    completionsRead(*rows);

    // What the unknown claims came to: a row that holds this display's
    // write is owed its call (one per tick, the others wait); a row still
    // '3' is claimed again below; any other belongs to another writer.
    std::optional<UnknownClaim> owed;
    QList<UnknownClaim> waiting;
    for (const UnknownClaim &claim : std::as_const(m_unknownClaims)) {
        const auto read =
            std::find_if(rows->cbegin(), rows->cend(), [&claim](const DisplayPoll::CompletedRow &row) {
                return row.PRESERIAL == claim.row.PRESERIAL;
            });
        if (read == rows->cend() || read->CFLAG != QLatin1String("0") || read->STATE_TIME != claim.written)
            continue;
        if (owed)
            waiting << claim;
        else
            owed = claim;
    }
    m_unknownClaims = waiting;

    const QSet<QString> repeats = claimRepeats(*rows);

    if (owed) {
        if (prepareCall(owed->row))
            call(owed->row);
        else
            m_unknownClaims.prepend(*owed);
        return;
    }
    for (const DisplayPoll::CompletedRow &row : *rows) {
        if (row.CFLAG != QLatin1String("3") || repeats.contains(row.PRESERIAL))
            continue;
        if (!prepareCall(row))
            return;
        const QString time = MonitorTable::timeText(Clock::now());
        switch (DisplayPoll::claimCompletion(qry1, row, time)) {
        case MonitorTable::Claim::Claimed: call(row); return;
        case MonitorTable::Claim::Failed: m_unknownClaims << UnknownClaim{row, time, FToday}; break;
        case MonitorTable::Claim::NotChanged: break; // another display has it, or it changed meanwhile
        }
    }
}

QSet<QString> CustomerDisplay::claimRepeats(const QList<DisplayPoll::CompletedRow> &rows)
{
    // The prescription called last, completed again: neither called twice
    // in a row nor left to be called after a later completion. A repeat is
    // known by its serial and the time read; one completed again once more
    // (another time) after another call is a new completion.
    QHash<QString, std::optional<QString>> repeats;
    for (const DisplayPoll::CompletedRow &row : rows) {
        if (row.CFLAG != QLatin1String("3"))
            continue;
        const auto known = m_repeats.constFind(row.PRESERIAL);
        if (row.PRESERIAL == FLastSerial || (known != m_repeats.constEnd() && *known == row.STATE_TIME))
            repeats.insert(row.PRESERIAL, row.STATE_TIME);
    }
    m_repeats = repeats;
    QSet<QString> serials;
    for (const DisplayPoll::CompletedRow &row : rows) {
        if (row.CFLAG != QLatin1String("3") || !repeats.contains(row.PRESERIAL))
            continue;
        serials.insert(row.PRESERIAL);
        // One that did not go through is tried again at the next tick, unless
        // the next look finds it changed (a write that went through after
        // all leaves no '3' row to find).
        if (DisplayPoll::claimCompletion(qry1, row, MonitorTable::timeText(Clock::now()))
            == MonitorTable::Claim::Claimed) {
            m_claimed = true;
            m_repeats.remove(row.PRESERIAL);
        }
    }
    return serials;
}

void CustomerDisplay::call(const DisplayPoll::CompletedRow &row)
{
    m_claimed = true;
    FLastSerial = row.PRESERIAL;
    callCompletion(row);
}

bool CustomerDisplay::prepareCall(const DisplayPoll::CompletedRow &)
{
    return true;
}

void CustomerDisplay::completionsRead(const QList<DisplayPoll::CompletedRow> &) { }

void CustomerDisplay::savePosition()
{
    IniFile settings(SettingIniPath());
    if (!settings.writeInteger(kFormSettingSection, formName() + QStringLiteral("_L"), x())
        || !settings.writeInteger(kFormSettingSection, formName() + QStringLiteral("_T"), y()))
        qCWarning(lcDisplay).noquote() << "cannot write the window's place to" << settings.fileName();
}

void CustomerDisplay::addDragHandle(QWidget *handle)
{
    if (!handle || m_handles.contains(handle))
        return;
    m_handles.append(handle);
    handle->installEventFilter(this);
}

void CustomerDisplay::onDoubleClick(QWidget *widget, std::function<void()> handler)
{
    if (!widget)
        return;
    m_doubleClicks.insert(widget, std::move(handler));
    widget->installEventFilter(this);
}

bool CustomerDisplay::startsDrag(QWidget *handle, const QPoint &pos) const
{
    if (!m_handles.contains(handle))
        return false;
    // The form: only its bare background (a control's press reaches the
    // form too when the control does not take it).
    return handle != this || !childAt(pos);
}

bool CustomerDisplay::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        const auto handler = m_doubleClicks.constFind(widget);
        if (handler != m_doubleClicks.constEnd()) {
            m_pressedHandle = nullptr;
            (*handler)();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (startsDrag(widget, mouse->position().toPoint())) {
            m_pressedHandle = widget;
            m_pressCursor = mouse->globalPosition().toPoint();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        // The move starts with the mouse's first move, so that a second
        // press of a double-click still reaches its handler.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressedHandle == widget && mouse->buttons() != Qt::NoButton && !m_mover->isActive()) {
            m_mover->beginMove(m_pressCursor);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_pressedHandle == widget && !m_mover->isActive()) {
            // Pressed and released in place: the move ended where it began.
            m_pressedHandle = nullptr;
            savePosition();
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerDisplay::moverMessage(TMessage &message)
{
    if (message.Msg == WM_MOVING && m_snaps) {
        snapToScreenEdges(*reinterpret_cast<TRect *>(message.LParam));
    } else if (message.Msg == WM_EXITSIZEMOVE) {
        m_pressedHandle = nullptr;
        savePosition();
    }
}

void CustomerDisplay::snapToScreenEdges(TRect &rect) const
{
    // The work area of the monitor that holds most of the window.
    const QRect window(rect.Left, rect.Top, rect.width(), rect.height());
    QRect area;
    qint64 best = -1;
    for (const ScreenInfo &screen : SystemInfo::screens()) {
        const QRect common = screen.workArea.intersected(window);
        const qint64 size = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (size > best) {
            best = size;
            area = screen.workArea;
        }
    }
    if (area.isEmpty())
        return;
    rect.offset(snapShift(rect.Left, rect.Right, area.left(), area.left() + area.width()),
                snapShift(rect.Top, rect.Bottom, area.top(), area.top() + area.height()));
}

void CustomerDisplay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    // The first activation, also when the window system activates nothing.
    QTimer::singleShot(0, this, &CustomerDisplay::FormActivate);
}

void CustomerDisplay::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

int runCustomerDisplay(QApplication &app, CustomerDisplay *form)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(form, &CustomerDisplay::programEnds, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form->show();
    form->activateWindow();
    return app.exec();
}
