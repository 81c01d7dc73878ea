/*
 * Parses ISO 8601 and PDF date texts by hand, moving one cursor `at` forward with the small
 * readers `digits` and `startsWith`, and hands the fields it gathers to `localFrom`. `localFrom`
 * turns them into UTC from the zone, or from the rule for a missing zone, drops instants outside
 * the shown range and returns local time. `minutesOfDuration` walks an xsd:duration unit by unit
 * and keeps the order of its units. `setDate` stores a parsed date as both text and value, but
 * only when the date is valid.
 */
#include "metadata/documents/DocumentDates.h"

#include "metadata/DateTexts.h"

#include <QTimeZone>

namespace DocumentDates {

namespace {

// Reads the digits at text[at] onward, exactly `count` of them.
bool digits(QStringView text, qsizetype &at, int count, int *value)
{
    // The digits must all fit in the text. On any failure `at` and `*value` stay as they were, so
    // a caller may try another form at the same place.
    if (at + count > text.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[at + i];
        // Only ASCII digits count, so "٢" or a full-width digit fails here.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Builds the number left to right: "07" gives 0 and then 7.
        v = v * 10 + (c.unicode() - '0');
    }
    at += count;
    *value = v;
    return true;
}

bool startsWith(QStringView text, qsizetype at, char c)
{
    // Past the end it gives false rather than reading out of range, so callers can test the next
    // character without a size check of their own.
    return at < text.size() && text[at] == QLatin1Char(c);
}

// The first instant that is no longer shown (the year 10000) and the last that means
// "never" (FILETIME 0), both in UTC.
bool withinShownRange(const QDateTime &utc)
{
    // Both bounds are built once. The comparisons are strict, so 1601-01-01 00:00 UTC itself is
    // rejected as "never".
    static const QDateTime never(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    static const QDateTime tooLate(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
    return utc.isValid() && utc > never && utc < tooLate;
}

// Date and time as written; then with the zone (offset seconds east of UTC) or, without
// one, as the rule for a missing zone says.
QDateTime localFrom(const QDate &date, const QTime &time, bool hasZone, int offsetSeconds,
                    bool wallClockWithoutZone)
{
    // An impossible day such as 2003-02-30 gives an invalid QDate, and the result is invalid.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    QDateTime utc;
    // The offset is east of UTC, so it is subtracted: 10:00 with "+02:00" (7200 seconds) gives
    // 08:00 UTC.
    if (hasZone)
        utc = QDateTime(date, time, Qt::UTC).addSecs(-qint64(offsetSeconds));
    else if (wallClockWithoutZone)
        utc = QDateTime(date, time, Qt::LocalTime).toUTC();
    else
        utc = QDateTime(date, time, Qt::UTC);
    // The range is checked in UTC, before the conversion to local time, so the bounds do not
    // depend on the local zone.
    if (!withinShownRange(utc))
        return QDateTime();
    return utc.toLocalTime();
}

// hh, hh:mm or hhmm after a sign; the offset in seconds.
bool zoneOffset(QStringView text, qsizetype &at, int sign, int *offsetSeconds)
{
    int hours = 0;
    int minutes = 0;
    if (!digits(text, at, 2, &hours))
        return false;
    if (startsWith(text, at, ':')) {
        ++at;
        if (!digits(text, at, 2, &minutes))
            return false;
    } else if (at < text.size() && !digits(text, at, 2, &minutes)) {
        return false;
    }
    // "+24:00" and "+05:60" are rejected; the sign then applies to the whole offset, so "-05:30"
    // gives -19800.
    if (hours > 23 || minutes > 59)
        return false;
    *offsetSeconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

} // namespace

QDateTime fromIso8601(QStringView text, WithoutZone withoutZone)
{
    text = text.trimmed();
    qsizetype at = 0;
    // Month and day start at 1 and the time at midnight, so "2003" gives 2003-01-01 00:00.
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    if (!digits(text, at, 4, &year))
        return QDateTime();
    if (startsWith(text, at, '-')) {
        ++at;
        if (!digits(text, at, 2, &month))
            return QDateTime();
        if (startsWith(text, at, '-')) {
            ++at;
            if (!digits(text, at, 2, &day))
                return QDateTime();
        }
    }
    bool hasZone = false;
    int offset = 0;
    // A time needs at least hh:mm; the seconds and the fraction are optional, and a zone is only
    // taken after a time.
    if (startsWith(text, at, 'T')) {
        ++at;
        if (!digits(text, at, 2, &hour) || !startsWith(text, at, ':'))
            return QDateTime();
        ++at;
        if (!digits(text, at, 2, &minute))
            return QDateTime();
        if (startsWith(text, at, ':')) {
            ++at;
            if (!digits(text, at, 2, &second))
                return QDateTime();
            if (startsWith(text, at, '.') || startsWith(text, at, ',')) {
                ++at;
                const qsizetype fractionStart = at;
                // The fraction digits are only passed over. A '.' or ',' with no digit after it
                // fails.
                while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80)
                    ++at;
                if (at == fractionStart)
                    return QDateTime();
            }
        }
        if (startsWith(text, at, 'Z')) {
            ++at;
            hasZone = true;
        } else if (startsWith(text, at, '+') || startsWith(text, at, '-')) {
            const int sign = text[at] == QLatin1Char('+') ? 1 : -1;
            ++at;
            if (!zoneOffset(text, at, sign, &offset))
                return QDateTime();
            hasZone = true;
        }
    }
    // Any character left over, such as a "Z" after a date alone, makes the whole text invalid.
    if (at != text.size())
        return QDateTime();
    // QTime rejects hour 24 or minute 60, and the invalid time then makes `localFrom` return an
    // invalid date.
    return localFrom(QDate(year, month, day), QTime(hour, minute, second), hasZone, offset,
                     withoutZone == WithoutZone::WallClock);
}

QDateTime fromPdf(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1String("D:")))
        text = text.mid(2);
    qsizetype at = 0;
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    if (!digits(text, at, 4, &year))
        return QDateTime();
    // Each later part is there or not; once one is missing, so are the rest.
    int *const parts[] = {&month, &day, &hour, &minute, &second};
    // Parts are read two digits at a time until the first non-digit. "D:200308" gives August 1st
    // at midnight, and an odd digit as in "2003081" fails.
    for (int *part : parts) {
        if (at >= text.size() || !text[at].isDigit())
            break;
        if (!digits(text, at, 2, part))
            return QDateTime();
    }
    bool hasZone = false;
    int offset = 0;
    if (startsWith(text, at, 'Z')) {
        ++at;
        hasZone = true;
        // Some writers add a zero offset after the Z ("Z00'00'"), others an apostrophe alone.
        int ignored = 0;
        // The hours and minutes after a Z are read only to step over them; the time stays UTC.
        if (at < text.size() && text[at].isDigit()) {
            int hours = 0;
            if (!digits(text, at, 2, &hours))
                return QDateTime();
            if (startsWith(text, at, '\''))
                ++at;
            if (at < text.size() && text[at].isDigit() && !digits(text, at, 2, &ignored))
                return QDateTime();
        }
        if (startsWith(text, at, '\''))
            ++at;
    } else if (startsWith(text, at, '+') || startsWith(text, at, '-')) {
        const int sign = text[at] == QLatin1Char('+') ? 1 : -1;
        ++at;
        int hours = 0, minutes = 0;
        if (!digits(text, at, 2, &hours))
            return QDateTime();
        if (startsWith(text, at, '\''))
            ++at;
        // The minutes are optional: "+05'30'" gives 19800 seconds, and "-08'" gives -28800.
        if (at < text.size() && text[at].isDigit()) {
            if (!digits(text, at, 2, &minutes))
                return QDateTime();
            if (startsWith(text, at, '\''))
                ++at;
        }
        if (hours > 23 || minutes > 59)
            return QDateTime();
        offset = sign * (hours * 3600 + minutes * 60);
        hasZone = true;
    }
    if (at != text.size())
        return QDateTime();
    // A PDF date without a zone is taken as local wall-clock time.
    return localFrom(QDate(year, month, day), QTime(hour, minute, second), hasZone, offset, true);
}

QString minutesOfDuration(QStringView text)
{
    text = text.trimmed();
    // A sign before the P, as in "-PT5M", fails here.
    if (!text.startsWith(QLatin1Char('P')))
        return QString();
    qsizetype at = 1;
    bool inTime = false;
    bool anyPart = false;
    bool partAfterT = false;
    qint64 seconds = 0;
    // The units in the order they may come, each at most once.
    const QString dateUnits = QStringLiteral("YMD");
    const QString timeUnits = QStringLiteral("HMS");
    int nextUnit = 0;
    constexpr qint64 kLimit = qint64(1) << 40;  // far beyond any real editing time
    while (at < text.size()) {
        // Only the first T opens the time part; a second T fails as a missing number.
        if (!inTime && text[at] == QLatin1Char('T')) {
            inTime = true;
            nextUnit = 0;
            ++at;
            continue;
        }
        qint64 number = 0;
        const qsizetype numberStart = at;
        while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9')) {
            number = number * 10 + (text[at].unicode() - '0');
            // Each number is checked after every digit, so it never exceeds 2^40. Even that number
            // times 86400 stays far inside qint64, and so do the sums.
            if (number > kLimit)
                return QString();
            ++at;
        }
        // Every number needs a unit letter after it.
        if (at == numberStart || at >= text.size())
            return QString();
        bool fraction = false;
        if (text[at] == QLatin1Char('.')) {
            // Only the seconds may carry a fraction; it is dropped.
            ++at;
            const qsizetype fractionStart = at;
            while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'))
                ++at;
            if (at == fractionStart || at >= text.size())
                return QString();
            fraction = true;
        }
        const QString &units = inTime ? timeUnits : dateUnits;
        const qsizetype unit = units.indexOf(text[at], nextUnit);
        // A fraction is allowed only on the seconds, index 2 of "HMS".
        if (unit < 0 || (fraction && !(inTime && unit == 2)))
            return QString();
        nextUnit = int(unit) + 1;
        ++at;
        anyPart = true;
        partAfterT = partAfterT || inTime;
        if (!inTime) {
            // Years and months of zero ("P0Y0M1D") are accepted and add nothing.
            if (unit < 2 && number != 0)
                return QString();
            if (unit == 2)
                seconds += number * 86400;
        } else {
            static const qint64 perUnit[] = {3600, 60, 1};
            seconds += number * perUnit[unit];
        }
    }
    // "P" alone, "PT" and "P1DT" all fail.
    if (!anyPart || (inTime && !partAfterT))
        return QString();
    // Integer division rounds down: "PT1H2M3S" is 3723 seconds, which gives "62".
    return QString::number(seconds / 60);
}

void setDate(const QDateTime &when, QString *text, QDateTime *value)
{
    // An invalid date changes nothing, so a value set earlier from another source is kept.
    if (!when.isValid())
        return;
    *value = when;
    *text = DateTexts::standard(when);
}

} // namespace DocumentDates
