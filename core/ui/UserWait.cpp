#include "core/ui/UserWait.h"

#include "core/ui/WaitDepth.h"

#include <utility>

namespace {

WaitDepth &waits()
{
    static WaitDepth depth;
    return depth;
}

} // namespace

UserWait::UserWait()
{
    waits().begin();
}

UserWait::~UserWait()
{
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
