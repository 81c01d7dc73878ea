/*
 * Counts the seconds of the day already passed at construction, plus whole monotonic seconds since
 * then. The division truncates a partial second.
 */
#include "core/ElapsedClock.h"

#include "core/Yielder.h"

namespace {
constexpr qint64 SecondsPerDay = 24 * 60 * 60;
constexpr qint64 NanosecondsPerSecond = 1'000'000'000;
} // namespace

ElapsedClock::ElapsedClock(const QTime &runStart)
    : m_secondsAtStart(runStart.isValid() ? secondsSince(runStart, QTime::currentTime()) : 0)
    , m_monotonicAtStartNs(Yielder::coarseNowNs())
{
}

qint64 ElapsedClock::elapsedSeconds() const
{
    return m_secondsAtStart + (Yielder::coarseNowNs() - m_monotonicAtStartNs) / NanosecondsPerSecond;
}

qint64 ElapsedClock::secondsSince(const QTime &start, const QTime &now)
{
    const qint64 seconds = start.secsTo(now);
    // A start at 23:59:50 seen at 00:00:05 gives -86385, and adding 86400 gives 15.
    return seconds < 0 ? seconds + SecondsPerDay : seconds;
}
