/*
 * Decides what kind of workbook cell an export field becomes, and the cell's numeric value.
 * recognise trims the spaces, screens the first character, and then tries in order TRUE or FALSE,
 * a number, a time, and a date with an optional time; anything else stays text. The parsers share
 * a Cursor and copy it wherever a try must be undone. Numbers are rebuilt as plain ASCII text and
 * read with from_chars, so the locale cannot change the decimal point. Dates become days since 30
 * Dec 1899, times become fractions of a day, and a date with a time adds the two.
 */
#include "export/SheetCells.h"

#include <QDate>

#include <cfloat>
#include <charconv>
#include <string>

namespace {

// Only ASCII '0' to '9' count, because the digits are later narrowed to char and read by stoi and
// from_chars.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only U+0020 is trimmed, so a tab stays; for example "\t5" keeps its tab and then fails the
// first-character check, ending as text.
QStringView withoutBlanks(QStringView s)
{
    while (!s.isEmpty() && s.front() == QLatin1Char(' '))
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// A cursor over the field; every reader either moves past what it read or leaves the
// position alone.
struct Cursor
{
    QStringView s;
    // Index into s; it equals s.size() once everything has been read.
    qsizetype at = 0;

    bool atEnd() const { return at >= s.size(); }
    // Past the end it returns a null QChar, which matches none of the characters the parsers look
    // for, so callers need not test atEnd first.
    QChar peek() const { return atEnd() ? QChar() : s.at(at); }
    bool take(QChar c)
    {
        if (atEnd() || s.at(at) != c)
            return false;
        ++at;
        return true;
    }
    // Digits, as text and as their count; 0 when none.
    qsizetype digits(std::string *out = nullptr)
    {
        const qsizetype start = at;
        while (!atEnd() && isDigit(s.at(at))) {
            if (out)
                *out += char(s.at(at).unicode());
            ++at;
        }
        return at - start;
    }
    qsizetype blanks()
    {
        const qsizetype start = at;
        while (take(QLatin1Char(' '))) {
        }
        return at - start;
    }
    bool takeWord(const char *word)
    {
        // Compares case-insensitively against a lower-case word and moves only on a full match;
        // for example "Sep" does not match "september", because the text ends first.
        qsizetype k = 0;
        for (; word[k]; ++k) {
            if (at + k >= s.size() || s.at(at + k).toLower() != QLatin1Char(word[k]))
                return false;
        }
        at += k;
        return true;
    }
};

// More than nine digits give -1, which keeps stoi within int; every caller passes a run of at
// least one digit.
int numberOf(const std::string &digits)
{
    // Never more than a year's digits reach here; a longer run is refused before.
    return digits.size() > 9 ? -1 : std::stoi(digits);
}

// An unsigned number as en-US writes it: "1234", "1,234,567.5", ".5", "5.", "1.5E3".
// Thousands separators stand only before the decimal point, each followed by three digits.
bool unsignedNumber(QStringView body, double &value, bool &scientific)
{
    Cursor c{body};
    std::string whole, fraction, exponent;
    if (c.digits(&whole) > 0) {
        // A comma counts only after some digits and needs exactly three digits after it, so
        // "1,234" reads while "1,23" and "1,2345" do not; the digits are joined without the
        // commas.
        while (c.peek() == QLatin1Char(',')) {
            ++c.at;
            if (c.digits(&whole) != 3)
                return false;
        }
    }
    const bool point = c.take(QLatin1Char('.'));
    if (point)
        c.digits(&fraction);
    // A lone point is not a number, but ".5" and "5." are, because either side is enough.
    if (whole.empty() && fraction.empty())
        return false;
    scientific = false;
    if (c.peek() == QLatin1Char('e') || c.peek() == QLatin1Char('E')) {
        ++c.at;
        // The exponent needs at least one digit after its optional sign, so "1E" and "1e+" fail.
        if (c.take(QLatin1Char('-')))
            exponent = "-";
        else
            c.take(QLatin1Char('+'));
        if (c.digits(&exponent) == 0)
            return false;
        scientific = true;
    }
    // Anything left over, such as a second point or a letter, means the field is not a number.
    if (!c.atEnd())
        return false;

    // Rebuilt in one ASCII form, for example "1,234.5E3" becomes "1234.5e3" and ".5" becomes
    // "0.5", so from_chars sees no commas and no empty side.
    std::string text = (whole.empty() ? std::string("0") : whole) + '.' + (fraction.empty() ? std::string("0") : fraction);
    if (scientific)
        text += 'e' + exponent;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Too large a number reads as the largest there is, too small a one as 0.
    if (error == std::errc::result_out_of_range)
        value = (!exponent.empty() && exponent.front() == '-') ? 0.0 : DBL_MAX;
    else if (error != std::errc())
        return false;
    return true;
}

// Takes at most one sign: parentheses, a leading sign, a sign right after a leading dollar, or a
// trailing sign. Once signed_ is set, later takeSign calls do nothing, so "-5-" leaves "5-" and
// fails.
bool number(QStringView t, SheetCell &cell)
{
    bool negative = false;
    bool signed_ = false;
    // For example "(1,234)" gives -1234; "()" is too short to count as parentheses.
    const bool parenthesised = t.size() > 2 && t.front() == QLatin1Char('(') && t.back() == QLatin1Char(')');
    if (parenthesised) {
        t = t.mid(1, t.size() - 2);
        negative = true;
        signed_ = true;
    }
    const auto takeSign = [&](bool atFront) {
        if (signed_ || t.isEmpty())
            return;
        const QChar c = atFront ? t.front() : t.back();
        if (c != QLatin1Char('+') && c != QLatin1Char('-'))
            return;
        negative = c == QLatin1Char('-');
        signed_ = true;
        t = atFront ? t.mid(1) : t.chopped(1);
    };

    takeSign(true);
    bool dollar = false;
    bool percent = false;
    // After a leading dollar, spaces and then a sign may follow, so "$ -5" gives -5 as Currency; a
    // trailing dollar or per cent sign also drops the spaces before it, as in "5 %".
    if (t.startsWith(QLatin1Char('$'))) {
        dollar = true;
        t = withoutBlanks(t.mid(1));
        takeSign(true);
    } else if (t.endsWith(QLatin1Char('$'))) {
        dollar = true;
        t = withoutBlanks(t.chopped(1));
    } else if (t.endsWith(QLatin1Char('%'))) {
        percent = true;
        t = withoutBlanks(t.chopped(1));
    }
    // The trailing sign is read only after a trailing dollar or per cent sign has been removed, so
    // "5-%" gives -0.05 as Percent.
    takeSign(false);

    double value = 0;
    bool scientific = false;
    // An exponent cannot go with a dollar or per cent sign, so "$1E3" is not a number.
    if (!unsignedNumber(t, value, scientific) || (scientific && (dollar || percent)))
        return false;
    if (negative)
        value = -value;
    // For example "12.5%" gives 0.125.
    if (percent)
        value /= 100;
    cell.value = value == 0 ? 0.0 : value;   // no "-0" in the sheet
    cell.kind = dollar ? SheetCell::Currency
        : percent      ? SheetCell::Percent
        : scientific   ? SheetCell::Scientific
                       : SheetCell::Number;
    return true;
}

// H:MM[:SS[.fff]] with AM or PM, or without them of any number of hours. The rest of the
// cursor's text must be the time.
bool time(Cursor &c, double &fraction, bool &duration)
{
    std::string h, m, s, fractionDigits;
    // Hours may have up to nine digits, while minutes and seconds have one or two digits each.
    if (c.digits(&h) == 0 || h.size() > 9 || !c.take(QLatin1Char(':')))
        return false;
    const qsizetype minuteDigits = c.digits(&m);
    if (minuteDigits < 1 || minuteDigits > 2)
        return false;
    if (c.take(QLatin1Char(':'))) {
        const qsizetype secondDigits = c.digits(&s);
        if (secondDigits < 1 || secondDigits > 2)
            return false;
        // A point after the seconds needs digits, so "1:02:03." fails; a point after the minutes
        // is left unread and then fails the end check.
        if (c.take(QLatin1Char('.')) && c.digits(&fractionDigits) == 0)
            return false;
    }
    // Spaces may stand before AM or PM, and takeWord ignores case, so "9:05pm" and "9:05 PM" both
    // read.
    c.blanks();
    int hours = numberOf(h);
    const int minutes = numberOf(m);
    double seconds = 0;
    if (!s.empty()) {
        // from_chars, not stod: the decimal point must not depend on the user's locale.
        const std::string text = s + '.' + (fractionDigits.empty() ? std::string("0") : fractionDigits);
        std::from_chars(text.data(), text.data() + text.size(), seconds);
    }
    if (minutes > 59 || seconds >= 60)
        return false;
    const bool am = c.takeWord("am");
    const bool pm = !am && c.takeWord("pm");
    if (!c.atEnd())
        return false;
    if (am || pm) {
        if (hours > 12)
            return false;
        // 12 AM becomes hour 0 and 1 PM hour 13, so "12:30 AM" gives 1800/86400 ≈ 0.0208 and "1:30
        // PM" gives 48600/86400 = 0.5625.
        hours = hours % 12 + (pm ? 12 : 0);
    }
    // Only without AM or PM can the hour reach 24; for example "30:00" gives 1.25 as a duration.
    duration = hours >= 24;
    fraction = (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
    return true;
}

// Two digits or fewer name a year from 1930 to 2029, as the spreadsheet reads them.
int yearOf(const std::string &digits)
{
    // For example "29" gives 2029, "30" gives 1930 and "5" gives 2005; three digits or more than
    // four give -1, which the callers treat as failure.
    if (digits.size() <= 2) {
        const int y = numberOf(digits);
        return y < 30 ? 2000 + y : 1900 + y;
    }
    return digits.size() == 4 ? numberOf(digits) : -1;
}

int monthNamed(Cursor &c)
{
    static const char *const names[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    // Months are tried in calendar order: first the full name on a copy of the cursor, then the
    // first three letters. So "September" uses all nine letters, while "Sept" takes only "Sep" and
    // leaves "t" for the caller to reject.
    for (int k = 0; k < 12; ++k) {
        Cursor full = c;
        if (full.takeWord(names[k])) {
            c = full;
            return k + 1;
        }
        const char abbreviation[4] = {names[k][0], names[k][1], names[k][2], 0};
        if (c.takeWord(abbreviation))
            return k + 1;
    }
    return 0;
}

// A date at the cursor's start: M/D[/Y], Y-M-D, D-Mon-Y, Mon D[[,] Y], Mon[-]Y. The
// cursor stops after it.
bool date(Cursor &c, int currentYear, QDate &when, bool &iso)
{
    iso = false;
    int year = currentYear, month = 0, day = 1;
    std::string first;
    if (c.digits(&first) > 0) {
        if (first.size() > 4)
            return false;
        // Month comes first, as in en-US: "3/14/24" gives 14 Mar 2024; without a year, currentYear
        // stays.
        if (c.take(QLatin1Char('/'))) {
            std::string second, third;
            if (c.digits(&second) == 0 || second.size() > 2)
                return false;
            if (c.take(QLatin1Char('/'))) {
                if (c.digits(&third) == 0 || (year = yearOf(third)) < 0)
                    return false;
            }
            month = numberOf(first);
            day = numberOf(second);
        } else if (c.take(QLatin1Char('-'))) {
            std::string second, third;
            if (c.digits(&second) > 0) {
                // Year-month-day needs a year of up to two or exactly four digits and a month and
                // day of at most two digits, as in "2024-03-14"; only this form sets iso.
                if (second.size() > 2 || !c.take(QLatin1Char('-')) || c.digits(&third) == 0 || third.size() > 2
                    || (year = yearOf(first)) < 0)
                    return false;
                month = numberOf(second);
                day = numberOf(third);
                iso = true;
            } else {
                // Day-month name-year, as in "14-Mar-24" for 14 Mar 2024; the day has at most two
                // digits and the year must be given.
                if (first.size() > 2 || (month = monthNamed(c)) == 0 || !c.take(QLatin1Char('-'))
                    || c.digits(&third) == 0 || (year = yearOf(third)) < 0)
                    return false;
                day = numberOf(first);
            }
        } else {
            return false;
        }
    } else {
        if ((month = monthNamed(c)) == 0)
            return false;
        const bool dash = c.take(QLatin1Char('-'));
        // A month name must be followed by a dash or at least one space, and then digits.
        if (!dash && c.blanks() == 0)
            return false;
        std::string second;
        if (c.digits(&second) == 0)
            return false;
        // Four digits, or any digits after a dash, are the year, and the day stays 1: "Mar 2024"
        // and "Mar-24" both give 1 Mar 2024.
        if (second.size() == 4 || dash) {
            if ((year = yearOf(second)) < 0)
                return false;
        } else {
            if (second.size() > 2)
                return false;
            day = numberOf(second);
            // The year is tried on a copy, so that when it is absent the cursor stays right after
            // the day; a comma then requires a year, so "May 5," fails.
            Cursor rest = c;
            const bool comma = rest.take(QLatin1Char(','));
            const bool blank = rest.blanks() > 0;
            std::string third;
            // "May 5 10:30" is a day and a time, not a year.
            if ((comma || blank) && rest.digits(&third) > 0 && rest.peek() != QLatin1Char(':')) {
                if ((year = yearOf(third)) < 0)
                    return false;
                c = rest;
            } else if (comma) {
                return false;
            }
        }
    }
    when = QDate(year, month, day);
    // Impossible dates such as "2/30/2024" or "13/1" give false.
    return month >= 1 && month <= 12 && when.isValid();
}

bool dateOrDateTime(QStringView t, int currentYear, SheetCell &cell)
{
    Cursor c{t};
    QDate when;
    bool iso = false;
    if (!date(c, currentYear, when, iso))
        return false;
    const double day = SheetCells::serialDate(when.year(), when.month(), when.day());
    if (c.atEnd()) {
        cell = {iso ? SheetCell::IsoDate : SheetCell::Date, day};
        return true;
    }
    // A time must follow a space, or a 'T' directly after a year-month-day as in
    // "2024-03-14T09:30"; "3/14/2024T9:30" fails.
    if (!(iso && c.take(QLatin1Char('T'))) && c.blanks() == 0)
        return false;
    double fraction = 0;
    bool duration = false;
    // A time of 24 hours or more cannot follow a date, so "3/14/2024 25:00" ends as text.
    if (!time(c, fraction, duration) || duration)
        return false;
    // For example 1 Jan 1900 12:00 gives 2 + 0.5 = 2.5.
    cell = {iso ? SheetCell::IsoDateTime : SheetCell::DateTime, day + fraction};
    return true;
}

} // namespace

namespace SheetCells {

double serialDate(int year, int month, int day)
{
    // Counted with QDate, so 1 Jan 1900 gives 2 and dates before 30 Dec 1899 give negative values.
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

SheetCell recognise(QStringView field, int currentYear)
{
    // An empty field gives an Empty cell, while a field of spaces only gives Text.
    if (field.isEmpty())
        return {};
    SheetCell cell{SheetCell::Text, 0};
    const QStringView t = withoutBlanks(field);
    if (t.isEmpty())
        return cell;
    // Only these can start a number, a date or a time; most texts stop here.
    const QChar first = t.front();
    // Letters must pass for TRUE, FALSE and month names, so a text such as "Notes" goes through
    // every parser before ending as Text.
    if (!isDigit(first) && !first.isLetter() && first != QLatin1Char('.') && first != QLatin1Char('+')
        && first != QLatin1Char('-') && first != QLatin1Char('$') && first != QLatin1Char('('))
        return cell;

    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return {SheetCell::Boolean, 1};
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return {SheetCell::Boolean, 0};
    // A number is tried before a time or a date, so "2024" is a Number, while "3/14" fails as a
    // number and reads as a date in currentYear.
    if (number(t, cell))
        return cell;
    Cursor c{t};
    double fraction = 0;
    bool duration = false;
    // The time must use up the whole trimmed field; for example "10:30" gives 0.4375 as Time.
    if (time(c, fraction, duration))
        return {duration ? SheetCell::Duration : SheetCell::Time, fraction};
    if (dateOrDateTime(t, currentYear, cell))
        return cell;
    return {SheetCell::Text, 0};
}

} // namespace SheetCells
