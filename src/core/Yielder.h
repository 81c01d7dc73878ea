#pragma once

#include <QtGlobal>

#include <functional>

#include <time.h>

// The throttle between a long run and the window: the run calls yield() after every file
// or directory entry, and the window's hand-over (bring the labels up to date, process
// pending events) runs only when at least the interval has passed since the last one.
// Between hand-overs a yield costs one read of the coarse monotonic clock (tens of
// nanoseconds; its resolution, one kernel tick of 1 to 10 ms, is ample against 15 ms), so a
// walk of a million entries is not slowed by a million event-loop passes. For intervals too
// short for that resolution the precise monotonic clock is read instead.
class Yielder
{
public:
    explicit Yielder(std::function<void()> handOver, qint64 intervalNs = 15'000'000);

    void yield()
    {
        if (nowNs(m_clock) - m_lastNs >= m_intervalNs)
            handOverNow();
    }
    // Hands over at once, whatever the time since the last hand-over.
    void flush() { handOverNow(); }

    // The longest time the window waited, from the start (construction or restart()) or
    // the end of one hand-over to the beginning of the next; the benchmarks report it.
    qint64 longestGapNs() const { return m_longestGapNs; }
    // Forgets the longest gap and starts timing afresh, for a Yielder used by many runs.
    void restart();

    static qint64 nowNs(clockid_t clock)
    {
        timespec now;
        clock_gettime(clock, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    static qint64 coarseNowNs() { return nowNs(CLOCK_MONOTONIC_COARSE); }

private:
    void handOverNow();

    std::function<void()> m_handOver;
    qint64 m_intervalNs;
    clockid_t m_clock;
    qint64 m_lastNs = 0;          // m_clock at the end of the last hand-over
    qint64 m_lastPreciseNs = 0;
    qint64 m_longestGapNs = 0;
};
