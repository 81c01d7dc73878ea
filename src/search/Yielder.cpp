#include "search/Yielder.h"

#include <utility>

namespace {

// The gaps are measured with the precise clock: it is read only at hand-overs, so its
// cost does not matter, and the coarse clock would hide a gap's last few milliseconds.
qint64 preciseNowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

Yielder::Yielder(std::function<void()> handOver, qint64 intervalNs)
    : m_handOver(std::move(handOver))
    , m_intervalNs(intervalNs)
{
    restart();
}

void Yielder::restart()
{
    m_longestGapNs = 0;
    m_lastCoarseNs = coarseNowNs();
    m_lastPreciseNs = preciseNowNs();
}

void Yielder::handOverNow()
{
    const qint64 gap = preciseNowNs() - m_lastPreciseNs;
    if (gap > m_longestGapNs)
        m_longestGapNs = gap;
    if (m_handOver)
        m_handOver();
    m_lastCoarseNs = coarseNowNs();
    m_lastPreciseNs = preciseNowNs();
}
