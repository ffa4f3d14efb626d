#pragma once

#include <cstdint>
#include <random>

// The demo content's source of variety: a Mersenne twister with a fixed
// seed, so that one day's layout is the same every time. Only the engine's
// raw output is used (its sequence is fixed by the standard; the library's
// distributions are not).
class DemoRandom
{
public:
    explicit DemoRandom(uint32_t seed = 4400) : m_engine(seed) {}

    // 0 .. n-1; 0 when n is 0 or less.
    int below(int n) { return n > 0 ? int(m_engine() % uint32_t(n)) : 0; }
    // low .. high, both included.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True in about percent cases out of 100.
    bool chance(int percent) { return below(100) < percent; }
    // A text of n decimal digits.
    template<typename String>
    String digits(int n)
    {
        String text;
        for (int i = 0; i < n; ++i)
            text += char('0' + below(10));
        return text;
    }

private:
    std::mt19937 m_engine;
};
