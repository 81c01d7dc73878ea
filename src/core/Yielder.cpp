#include "core/Yielder.h"

#include <utility>

namespace {

// The gaps are measured with the precise clock: it is read only at hand-overs, so its
// cost does not matter, and the coarse clock would hide a gap's last few milliseconds.
qint64 preciseNowNs()
{
    return Yielder::nowNs(CLOCK_MONOTONIC);
}

// The coarse clock when its resolution is at most half the interval, so a hand-over comes
// at most half an interval late; the precise one otherwise (a few times dearer to read).
clockid_t clockFor(qint64 intervalNs)
{
    timespec resolution;
    if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) == 0 && resolution.tv_sec == 0
        && qint64(resolution.tv_nsec) * 2 <= intervalNs)
        return CLOCK_MONOTONIC_COARSE;
    return CLOCK_MONOTONIC;
}

} // namespace

Yielder::Yielder(std::function<void()> handOver, qint64 intervalNs)
    : m_handOver(std::move(handOver))
    , m_intervalNs(intervalNs)
    , m_clock(clockFor(intervalNs))
{
    restart();
}

void Yielder::restart()
{
    m_longestGapNs = 0;
    m_lastNs = nowNs(m_clock);
    m_lastPreciseNs = preciseNowNs();
}

void Yielder::handOverNow()
{
    const qint64 gap = preciseNowNs() - m_lastPreciseNs;
    if (gap > m_longestGapNs)
        m_longestGapNs = gap;
    if (m_handOver)
        m_handOver();
    m_lastNs = nowNs(m_clock);
    m_lastPreciseNs = preciseNowNs();
}
