/*
 * Counts nested waits and holds work by context. The end of the last wait queues one flush on the
 * application's event loop. The flush hands each held work with a live context back to
 * runWhenIdle, so it runs or is held again.
 */
#include "core/ui/WaitDepth.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

void WaitDepth::end()
{
    if (--m_depth == 0)
        queueFlush();
}

void WaitDepth::queueFlush()
{
    // A flush already queued covers all held work; with no application nothing is queued and the
    // work stays held.
    if (m_flushQueued || m_held.isEmpty() || !QCoreApplication::instance())
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { flush(); }, Qt::QueuedConnection);
}

void WaitDepth::flush()
{
    m_flushQueued = false;
    // A wait begun since the last one ended holds the work again; its end
    // queues the flush anew.
    if (m_depth > 0)
        return;
    // The list is emptied before any work runs, so work held again during the loop lands in a
    // fresh list.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &entry : held) {
        if (entry.context)
            runWhenIdle(entry.context, entry.work);
    }
}

void WaitDepth::runWhenIdle(QObject *context, std::function<void()> work)
{
    if (m_depth == 0) {
        work();
        return;
    }
    for (Held &entry : m_held) {
        // The key matches by address; the QPointer check keeps an object reusing a destroyed
        // context's address from taking over its entry.
        if (entry.key == context && entry.context) {
            entry.work = std::move(work);
            return;
        }
    }
    m_held.append({context, context, std::move(work)});
}
