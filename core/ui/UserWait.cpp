#include "core/ui/UserWait.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace {

struct HeldWork
{
    const QObject *key;
    QPointer<QObject> context;
    std::function<void()> work;
};

int g_depth = 0;
QList<HeldWork> g_held;
bool g_flushQueued = false;

void flushHeld();

void queueFlush()
{
    if (g_flushQueued || g_held.isEmpty() || !QCoreApplication::instance())
        return;
    g_flushQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &flushHeld, Qt::QueuedConnection);
}

void flushHeld()
{
    g_flushQueued = false;
    // A wait begun since the last one ended holds the work again; its end
    // queues the flush anew.
    if (g_depth > 0)
        return;
    const QList<HeldWork> held = std::exchange(g_held, {});
    for (const HeldWork &entry : held) {
        if (entry.context)
            UserWait::runWhenIdle(entry.context, entry.work);
    }
}

} // namespace

UserWait::UserWait()
{
    ++g_depth;
}

UserWait::~UserWait()
{
    if (--g_depth == 0)
        queueFlush();
}

bool UserWait::active()
{
    return g_depth > 0;
}

void UserWait::runWhenIdle(QObject *context, std::function<void()> work)
{
    if (g_depth == 0) {
        work();
        return;
    }
    for (HeldWork &entry : g_held) {
        if (entry.key == context && entry.context) {
            entry.work = std::move(work);
            return;
        }
    }
    g_held.append({context, context, std::move(work)});
}
