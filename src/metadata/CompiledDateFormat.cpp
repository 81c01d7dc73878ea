/*
 * Breaks a Qt date or time format into parts: runs of literal characters and numeric or name
 * fields. It also caches the locale's month names and AM/PM texts. The constructor then writes a
 * set of probe dates or times with appendParts and compares each with QLocale::toString. m_ok
 * stays true only if every probe matches. A locale whose zero digit is not "0", or a format that
 * parse rejects, leaves m_ok false before any probe runs. Both append overloads go through
 * appendParts, which walks m_parts in order.
 */
#include "metadata/CompiledDateFormat.h"

namespace {

// Only ASCII letters count as format letters here; digits, punctuation and blanks all become
// literal text.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Collects the digits least significant first, pads with zeros up to width, then writes them in
// reverse. For example, 7 with width 2 gives "07", and 123 with width 2 gives "123" because
// nothing is cut off. The do-while loop makes 0 give "0".
void appendNumber(int value, int width, QString &out)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        out += QLatin1Char('0');
    while (count > 0)
        out += QLatin1Char(digits[--count]);
}

} // namespace

CompiledDateFormat::CompiledDateFormat(const QLocale &locale, const QString &format, Kind kind)
{
    // Returning here leaves m_ok false, so every date or time goes to Qt.
    if (locale.zeroDigit() != QLatin1String("0") || !parse(format, kind))
        return;
    for (int month = 1; month <= 12; ++month) {
        m_monthShort[month - 1] = locale.monthName(month, QLocale::ShortFormat);
        m_monthLong[month - 1] = locale.monthName(month, QLocale::LongFormat);
    }
    // The capital forms serve "AP"/"A" and the small ones "ap"/"a".
    m_am[0] = locale.amText().toUpper();
    m_am[1] = locale.amText().toLower();
    m_pm[0] = locale.pmText().toUpper();
    m_pm[1] = locale.pmText().toLower();

    // Taken only when it writes what Qt writes for this locale, on every month and on the
    // days, hours, minutes and seconds of one and two digits, before and after noon.
    m_ok = true;
    QString mine;
    if (kind == Kind::Date) {
        // Years 1999 and 2000 give the two-digit years 99 and 00. Days 1, 9, 10 and 28 cover one
        // and two digits, and day 28 exists in every month.
        for (int year : {1999, 2000, 2026}) {
            for (int month = 1; month <= 12; ++month) {
                for (int day : {1, 9, 10, 28}) {
                    const QDate date(year, month, day);
                    mine.clear();
                    append(date, mine);
                    if (mine != locale.toString(date, format)) {
                        m_ok = false;
                        return;
                    }
                }
            }
        }
    } else {
        // Hours 0, 12 and 13 test the 12-hour wrap: they should give 12 AM, 12 PM and 1 PM.
        for (int hour : {0, 1, 9, 11, 12, 13, 21, 23}) {
            for (int minute : {0, 5, 59}) {
                for (int second : {0, 7, 59}) {
                    const QTime time(hour, minute, second);
                    mine.clear();
                    append(time, mine);
                    if (mine != locale.toString(time, format)) {
                        m_ok = false;
                        return;
                    }
                }
            }
        }
    }
}

bool CompiledDateFormat::parse(const QString &format, Kind kind)
{
    // The test covers the whole format, so an "a" placed after "h" still makes "h" a 12-hour
    // field.
    const bool hasAmPm = format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        // Quoted literals are not handled; returning false leaves the format to Qt.
        if (c == QLatin1Char('\''))
            return false;
        if (!isAsciiLetter(c)) {
            // Neighbouring non-letters join one Literal part, so ", " becomes a single part.
            if (m_parts.empty() || m_parts.back().field != Field::Literal)
                m_parts.push_back(Part{});
            m_parts.back().literal += c;
            ++i;
            continue;
        }
        // The run counts repeats of the same letter: "dd" gives 2. A run outside the accepted
        // lengths, such as "ddd", falls through to return false.
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        Field field = Field::Literal;
        const char letter = c.toLatin1();
        if (kind == Kind::Date && letter == 'd' && run <= 2) {
            field = run == 1 ? Field::Day : Field::Day2;
        } else if (kind == Kind::Date && letter == 'M' && run <= 4) {
            const Field months[] = {Field::Month, Field::Month2, Field::MonthShort, Field::MonthLong};
            // Run lengths 1 to 4 map to index run - 1, so "MMM" becomes MonthShort.
            field = months[run - 1];
        } else if (kind == Kind::Date && letter == 'y' && (run == 2 || run == 4)) {
            field = run == 2 ? Field::Year2 : Field::Year4;
        } else if (kind == Kind::Time && letter == 'H' && run <= 2) {
            field = run == 1 ? Field::Hour : Field::Hour2;
        } else if (kind == Kind::Time && letter == 'h' && run <= 2) {
            field = hasAmPm ? (run == 1 ? Field::Hour12 : Field::Hour12Two) : (run == 1 ? Field::Hour : Field::Hour2);
        } else if (kind == Kind::Time && letter == 'm' && run <= 2) {
            field = run == 1 ? Field::Minute : Field::Minute2;
        } else if (kind == Kind::Time && letter == 's' && run <= 2) {
            field = run == 1 ? Field::Second : Field::Second2;
        } else if (kind == Kind::Time && (letter == 'A' || letter == 'a') && run == 1) {
            // "AP" or "A" in capitals, "ap" or "a" in small letters; a mixed pair is not taken.
            const QChar next = i + 1 < format.size() ? format.at(i + 1) : QChar();
            if (next == QLatin1Char('p') || next == QLatin1Char('P')) {
                // Mixed pairs such as "Ap" or "aP" are rejected. For an accepted pair, run = 2
                // consumes the "p" as well.
                if ((letter == 'A') != (next == QLatin1Char('P')))
                    return false;
                run = 2;
            }
            field = letter == 'A' ? Field::AmPmUpper : Field::AmPmLower;
        } else {
            return false;
        }
        // Field parts carry an empty literal, which appendParts never reads.
        m_parts.push_back(Part{field, QString()});
        i += run;
    }
    return true;
}

void CompiledDateFormat::append(const QDate &date, QString &out) const
{
    appendParts(date.year(), date.month(), date.day(), 0, 0, 0, out);
}

void CompiledDateFormat::append(const QTime &time, QString &out) const
{
    appendParts(0, 0, 0, time.hour(), time.minute(), time.second(), out);
}

void CompiledDateFormat::appendParts(int year, int month, int day, int hour, int minute, int second,
                                     QString &out) const
{
    for (const Part &part : m_parts) {
        switch (part.field) {
        case Field::Literal: out += part.literal; break;
        case Field::Day: appendNumber(day, 1, out); break;
        case Field::Day2: appendNumber(day, 2, out); break;
        case Field::Month: appendNumber(month, 1, out); break;
        case Field::Month2: appendNumber(month, 2, out); break;
        case Field::MonthShort: out += m_monthShort[month - 1]; break;
        case Field::MonthLong: out += m_monthLong[month - 1]; break;
        // year % 100 padded to width 2 turns 2005 into "05".
        case Field::Year2: appendNumber(year % 100, 2, out); break;
        // The four-digit width is exact only for years 1000 to 9999, which is the range
        // formatsAlone allows.
        case Field::Year4: appendNumber(year, 4, out); break;
        case Field::Hour: appendNumber(hour, 1, out); break;
        case Field::Hour2: appendNumber(hour, 2, out); break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        case Field::Hour12: appendNumber(hour % 12 == 0 ? 12 : hour % 12, 1, out); break;
        case Field::Hour12Two: appendNumber(hour % 12 == 0 ? 12 : hour % 12, 2, out); break;
        case Field::Minute: appendNumber(minute, 1, out); break;
        case Field::Minute2: appendNumber(minute, 2, out); break;
        case Field::Second: appendNumber(second, 1, out); break;
        case Field::Second2: appendNumber(second, 2, out); break;
        // Noon counts as PM, because only hours 0 to 11 take the AM text.
        case Field::AmPmUpper: out += hour < 12 ? m_am[0] : m_pm[0]; break;
        case Field::AmPmLower: out += hour < 12 ? m_am[1] : m_pm[1]; break;
        }
    }
}
