#pragma once

#include <QList>
#include <QPointer>

#include <functional>

// A count of nested waits of one kind and the work held until the last of
// them has ended (the shared part of UserWait and the payment steps).
class WaitDepth
{
public:
    void begin() { ++m_depth; }
    // When the last wait ends, the held work is queued to run from the
    // event loop.
    void end();
    bool active() const { return m_depth > 0; }

    // Runs work at once when no wait runs. Otherwise it runs once after the
    // last running wait has ended, from the event loop, or later still when
    // another wait has begun by then. One held work per context: a second
    // call for the same context while one is held replaces it. Held work is
    // dropped when its context is destroyed.
    void runWhenIdle(QObject *context, std::function<void()> work);

private:
    struct Held
    {
        const QObject *key;
        QPointer<QObject> context;
        std::function<void()> work;
    };
    void queueFlush();
    void flush();

    int m_depth = 0;
    QList<Held> m_held;
    bool m_flushQueued = false;
};
