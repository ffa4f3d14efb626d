/*
 * Drags a window's frame by hand, either moving it or resizing it from one edge, and reports each
 * step to a sink as Windows-style messages. begin records the start cursor and frame rect,
 * installs an application-wide event filter and sends WM_ENTERSIZEMOVE. Each mouse move then
 * derives the new rect from the cursor's offset, sends WM_MOVING or WM_SIZING, and applies the
 * rect. The release ends the session with WM_EXITSIZEMOVE. activeSession holds the one running
 * session of the application and activeCursor its last cursor.
 */
#include "core/ui/FrameMover.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

using namespace MessageCode;

namespace {

FrameMover *activeSession = nullptr;
QPoint activeCursor;

TRect rectOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    // Right and Bottom lie one past the frame: a frame at (10,20) of 300x200 gives
    // {10,20,310,220}.
    return {frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
}

bool movesLeft(uintptr_t edge)
{
    return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
}

bool movesRight(uintptr_t edge)
{
    return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
}

bool movesTop(uintptr_t edge)
{
    return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
}

bool movesBottom(uintptr_t edge)
{
    return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
}

// Keeps one extent within its limits by moving the dragged side, so the
// opposite side stays where it is.
void clampExtent(int &low, int &high, bool lowMoves, int minimum, int maximum)
{
    const int extent = high - low;
    // max(minimum, maximum) keeps the range valid when the maximum lies below the minimum. With
    // low 100, high 150, minimum 80 and lowMoves, low becomes 70 and high stays at 150.
    const int wanted = std::clamp(extent, minimum, std::max(minimum, maximum));
    if (wanted == extent)
        return;
    if (lowMoves)
        low = high - wanted;
    else
        high = low + wanted;
}

} // namespace

FrameMover::FrameMover(QWidget *window, MessageSink sink)
    : QObject(window)
    , m_window(window)
    , m_sink(std::move(sink))
{
}

FrameMover::~FrameMover()
{
    // A session destroyed mid-drag removes its filter but sends no WM_EXITSIZEMOVE.
    if (activeSession == this) {
        qApp->removeEventFilter(this);
        activeSession = nullptr;
    }
}

std::optional<QPoint> FrameMover::sessionCursor()
{
    if (!activeSession)
        return std::nullopt;
    return activeCursor;
}

void FrameMover::beginMove(const QPoint &globalCursor)
{
    begin(Mode::Move, 0, globalCursor);
}

void FrameMover::beginSize(uintptr_t edge, const QPoint &globalCursor)
{
    // An edge outside WMSZ_LEFT..WMSZ_BOTTOMRIGHT starts no session.
    if (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)
        return;
    begin(Mode::Size, edge, globalCursor);
}

void FrameMover::begin(Mode mode, uintptr_t edge, const QPoint &globalCursor)
{
    if (!m_window || !m_window->isVisible())
        return;
    // One session at a time in the application, as there is one mouse.
    if (activeSession)
        activeSession->end();
    m_mode = mode;
    m_edge = edge;
    m_startCursor = globalCursor;
    m_startRect = rectOf(m_window);
    activeSession = this;
    activeCursor = globalCursor;
    // The filter is application-wide, so moves are seen wherever the cursor goes.
    qApp->installEventFilter(this);

    TMessage enter{WM_ENTERSIZEMOVE, 0, 0, 0};
    send(enter);
}

void FrameMover::end()
{
    if (m_mode == Mode::None)
        return;
    // The mode is cleared first, so an end() reached again from the sink returns at once and the
    // exit message goes out only once.
    m_mode = Mode::None;
    if (activeSession == this) {
        qApp->removeEventFilter(this);
        activeSession = nullptr;
    }
    // When m_window has become null, no exit message is sent.
    if (!m_window)
        return;
    TMessage exit{WM_EXITSIZEMOVE, 0, 0, 0};
    send(exit);
}

void FrameMover::send(TMessage &message)
{
    if (m_sink)
        m_sink(message);
}

TRect FrameMover::proposedSize(const QPoint &globalCursor) const
{
    const int dx = globalCursor.x() - m_startCursor.x();
    const int dy = globalCursor.y() - m_startCursor.y();
    TRect r = m_startRect;
    // With WMSZ_BOTTOMRIGHT, a start rect {10,20,310,220} and a cursor offset of +30,-10, the rect
    // becomes {10,20,340,210} before clamping.
    if (movesLeft(m_edge))
        r.Left += dx;
    if (movesRight(m_edge))
        r.Right += dx;
    if (movesTop(m_edge))
        r.Top += dy;
    if (movesBottom(m_edge))
        r.Bottom += dy;
    clampToLimits(r);
    return r;
}

void FrameMover::clampToLimits(TRect &rect) const
{
    const QSize minimum = m_window->minimumSize();
    const QSize maximum = m_window->maximumSize();
    clampExtent(rect.Left, rect.Right, movesLeft(m_edge), minimum.width(), maximum.width());
    clampExtent(rect.Top, rect.Bottom, movesTop(m_edge), minimum.height(), maximum.height());
}

void FrameMover::step(const QPoint &globalCursor)
{
    if (!m_window || !m_window->isVisible()) {
        end();
        return;
    }
    activeCursor = globalCursor;
    if (m_mode == Mode::Move) {
        TRect proposed = m_startRect;
        proposed.offset(globalCursor.x() - m_startCursor.x(), globalCursor.y() - m_startCursor.y());
        TMessage moving = TMessage::withRect(WM_MOVING, 0, proposed);
        send(moving);
        // The sink may have destroyed the window, so nothing more is applied.
        if (!m_window)
            return;
        const TRect now = rectOf(m_window);
        // A move that keeps the size uses move(); otherwise the whole geometry is set.
        if (proposed.width() == now.width() && proposed.height() == now.height())
            m_window->move(proposed.Left, proposed.Top);
        else
            m_window->setGeometry(proposed.Left, proposed.Top, proposed.width(), proposed.height());
    } else {
        TRect proposed = proposedSize(globalCursor);
        TMessage sizing = TMessage::withRect(WM_SIZING, m_edge, proposed);
        send(sizing);
        if (!m_window)
            return;
        // Clamped again before use, so the geometry set stays within the window's minimum and
        // maximum size.
        clampToLimits(proposed);
        m_window->setGeometry(proposed.Left, proposed.Top, proposed.width(), proposed.height());
    }
}

bool FrameMover::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events reach the window object first and then the widget; only
    // the widget's delivery is taken, so that the window's own bookkeeping
    // of pressed buttons stays right.
    if (m_mode == Mode::None || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move with no button held means the release was never seen here.
        if (mouse->buttons() == Qt::NoButton)
            end(); // the release went elsewhere
        else
            step(mouse->globalPosition().toPoint());
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == Qt::NoButton)
            end();
        event->accept();
        return true;
    }
    // Presses during a session are swallowed so that nothing under the cursor reacts.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        event->accept();
        return true;
    default:
        return false;
    }
}
