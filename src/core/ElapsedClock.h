#pragma once

#include <QTime>

// The time a run has been going, counted from a time of day as the run's labels show it.
//
// The time of day is read once, when the clock starts: a start before midnight seen after
// it was yesterday, so the count never goes negative. From then on the monotonic clock
// counts, so a change of the system time or of the time zone during a run moves nothing.
class ElapsedClock
{
public:
    // Starts counting now, from the given start of the run (an invalid time counts from 0).
    explicit ElapsedClock(const QTime &runStart);

    qint64 elapsedSeconds() const;

    // Seconds from start to now on a 24-hour clock face: a start later in the day than now
    // was yesterday.
    static qint64 secondsSince(const QTime &start, const QTime &now);

private:
    qint64 m_secondsAtStart = 0;
    qint64 m_monotonicAtStartNs = 0;
};
