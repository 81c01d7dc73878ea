#pragma once

#include <QString>
#include <QStringView>

// What a field of the export becomes in a workbook cell. The .xls conversion leaves this to
// the spreadsheet's text import with the general format and en-US rules; the native writer
// decides it here the same way, so that one export gives the same sheet either way.
struct SheetCell
{
    enum Kind {
        Empty,         // nothing is written
        Text,          // the field as it stands
        Number,        // general format
        Scientific,    // a number written with an exponent
        Percent,       // value already divided by 100
        Currency,      // a dollar amount
        Boolean,       // value 1 or 0
        Date,          // month/day/year or a month name; value: days since 30 Dec 1899
        DateTime,
        IsoDate,       // year-month-day
        IsoDateTime,
        Time,          // value: the fraction of a day
        Duration,      // a time of 24 hours or more
    };

    Kind kind = Empty;
    double value = 0;
};

namespace SheetCells {

// Recognises numbers (signs before or after, parentheses, en-US thousands separators, a
// decimal point, an exponent, a per cent sign or a dollar sign), TRUE and FALSE, dates as
// month/day[/year], year-month-day or with an English month name, times (with AM or PM, or
// of 24 hours and more), and a date followed by a time. Blanks around the value do not
// count. Everything else is text; a text starting with "=" is never a formula.
// currentYear fills in a date given without its year.
SheetCell recognise(QStringView field, int currentYear);

// The days from the spreadsheet epoch (30 Dec 1899) to the date.
double serialDate(int year, int month, int day);

} // namespace SheetCells
