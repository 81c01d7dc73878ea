#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <vector>

// A date or time format of a locale, taken apart once so that each date is written by
// appending digits and names instead of parsing the format again: an export writes three
// dates a file, and Qt's own formatting was the largest single cost of writing a line.
//
// Only formats made of day, month, year, hour, minute, second and AM/PM fields and of
// literal characters other than letters and quotes are taken apart; a format is taken only
// when its writing of a set of probe dates and times equals Qt's own for that locale. Any
// other format, digits other than 0-9 and years outside 1000-9999 leave ok() false or
// format() empty-handed, and the caller asks Qt (formatsAlone() says which).
class CompiledDateFormat
{
public:
    enum class Kind { Date, Time };

    CompiledDateFormat() = default;
    CompiledDateFormat(const QLocale &locale, const QString &format, Kind kind);

    // The format was taken apart and writes what Qt writes.
    bool ok() const { return m_ok; }
    // Whether format() writes this date (or time) itself.
    bool formatsAlone(const QDate &date) const { return m_ok && date.year() >= 1000 && date.year() <= 9999; }
    bool formatsAlone(const QTime &) const { return m_ok; }
    // Appends the text of date (or time) to out; only when formatsAlone() said so.
    void append(const QDate &date, QString &out) const;
    void append(const QTime &time, QString &out) const;

private:
    enum class Field {
        Literal, Day, Day2, Month, Month2, MonthShort, MonthLong, Year2, Year4,
        Hour, Hour2, Hour12, Hour12Two, Minute, Minute2, Second, Second2, AmPmUpper, AmPmLower
    };
    struct Part
    {
        Field field = Field::Literal;
        QString literal;
    };

    bool parse(const QString &format, Kind kind);
    void appendParts(int year, int month, int day, int hour, int minute, int second, QString &out) const;

    bool m_ok = false;
    std::vector<Part> m_parts;
    QString m_monthShort[12];
    QString m_monthLong[12];
    QString m_am[2];   // upper, lower
    QString m_pm[2];
};
