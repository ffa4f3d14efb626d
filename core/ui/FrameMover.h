#pragma once

#include "core/ui/MessageCodes.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// The move and size session of one frameless top-level window. The window
// system gives a program no say in the moves it makes itself, so the program
// moves and sizes its own windows: a session starts on a press (a drag
// handle, a window edge), follows the mouse until every button is released
// and hands each step to the window's message sink before it is applied:
//   WM_ENTERSIZEMOVE at the start;
//   WM_MOVING or WM_SIZING (with the edge code) with the proposed rectangle
//   at every mouse move; the sink may change it, and the window then takes
//   the rectangle as the sink left it;
//   WM_EXITSIZEMOVE at the end.
// While a session runs it sees every mouse event of the application first
// and keeps them from the widgets, as the system's move loop does.
class FrameMover : public QObject
{
    Q_OBJECT

public:
    using MessageSink = std::function<void(TMessage &)>;

    FrameMover(QWidget *window, MessageSink sink);
    ~FrameMover() override;

    // Moves the window as by its title bar, the cursor now at globalCursor.
    void beginMove(const QPoint &globalCursor);
    // Sizes the window by one edge or corner (a WMSZ_ code).
    void beginSize(uintptr_t edge, const QPoint &globalCursor);
    bool isActive() const { return m_mode != Mode::None; }
    // Ends the session now (WM_EXITSIZEMOVE); nothing when none runs.
    void end();

    // The cursor as the session running in the application last saw it;
    // empty when none runs.
    static std::optional<QPoint> sessionCursor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { None, Move, Size };

    void begin(Mode mode, uintptr_t edge, const QPoint &globalCursor);
    void step(const QPoint &globalCursor);
    TRect proposedSize(const QPoint &globalCursor) const;
    void clampToLimits(TRect &rect) const;
    void send(TMessage &message);

    QPointer<QWidget> m_window;
    MessageSink m_sink;
    Mode m_mode = Mode::None;
    uintptr_t m_edge = 0;
    QPoint m_startCursor;
    TRect m_startRect;
};
