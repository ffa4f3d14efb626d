#pragma once

#include <functional>

class QObject;

// A wait on the user or on a payment step: a modal message box or dialog,
// a printer choice, a menu, an HTTP request, a card read, an approval or a
// cancellation. Every such wait processes events, so timers keep firing
// inside it; what the wait acts on when it ends must still be what the user
// had when it began. While any wait runs, background refreshes (the list's
// poll) are held back and run once after the last wait has ended.
//
// Held as a scoped object for the length of the wait; waits nest.
class UserWait
{
public:
    UserWait();
    // A wait that the program's close can end before its time: `end` closes
    // the box, dialog or menu unanswered or gives the request up, so that
    // the local event loop returns to its caller. It is called at most
    // once, and only while the wait runs.
    explicit UserWait(std::function<void()> end);
    ~UserWait();
    UserWait(const UserWait &) = delete;
    UserWait &operator=(const UserWait &) = delete;

    // Whether a wait runs.
    static bool active();

    // Runs work at once when no wait runs. Otherwise it runs once after the
    // last running wait has ended, from the event loop (so after the handler
    // that held the wait has returned), or later still when another wait has
    // begun by then. One held work per context: a second call for the same
    // context while one is held replaces it. Held work is dropped when its
    // context is destroyed.
    static void runWhenIdle(QObject *context, std::function<void()> work);

    // Ends every running wait that can be ended (see the constructor), the
    // innermost first. The waits that cannot be ended (a payment step) end
    // by themselves.
    static void endAll();

private:
    std::function<void()> m_end;
};
