#include "core/ui/UserWait.h"

#include "core/ui/WaitDepth.h"

#include <QList>

#include <utility>

namespace {

WaitDepth &waits()
{
    static WaitDepth depth;
    return depth;
}

// The running waits that can be ended, the innermost last.
QList<UserWait *> &endable()
{
    static QList<UserWait *> list;
    return list;
}

} // namespace

UserWait::UserWait()
{
    waits().begin();
}

UserWait::UserWait(std::function<void()> end) : m_end(std::move(end))
{
    waits().begin();
    if (m_end)
        endable().append(this);
}

UserWait::~UserWait()
{
    endable().removeOne(this);
    waits().end();
}

bool UserWait::active()
{
    return waits().active();
}

void UserWait::runWhenIdle(QObject *context, std::function<void()> work)
{
    waits().runWhenIdle(context, std::move(work));
}

void UserWait::endAll()
{
    // An end may end other waits or begin none; each is looked up again.
    while (!endable().isEmpty()) {
        UserWait *wait = endable().takeLast();
        if (const std::function<void()> end = std::exchange(wait->m_end, {}))
            end();
    }
}
