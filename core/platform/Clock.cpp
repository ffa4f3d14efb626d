/*
 * Keeps one installable time source in a function-local static and uses the system clock while
 * that source is empty.
 */
#include "core/platform/Clock.h"

namespace {

Clock::Source &installed()
{
    static Clock::Source source;
    return source;
}

} // namespace

QDateTime Clock::now()
{
    const Source &source = installed();
    return source ? source() : QDateTime::currentDateTime();
}

Clock::Source Clock::setSource(Source source)
{
    // The old source is moved out before the new one is moved in, so the caller gets it back and
    // can restore it later.
    Source previous = std::move(installed());
    installed() = std::move(source);
    return previous;
}
