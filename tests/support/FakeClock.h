#pragma once

#include "core/platform/Clock.h"

// A fixed wall clock, installed for the life of the object.
class FakeClock
{
public:
    explicit FakeClock(const QDateTime &now)
        : m_now(now)
        , m_previous(Clock::setSource([this] { return m_now; }))
    {
    }
    ~FakeClock() { Clock::setSource(std::move(m_previous)); }
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    void set(const QDateTime &now) { m_now = now; }

private:
    QDateTime m_now;
    Clock::Source m_previous;
};
