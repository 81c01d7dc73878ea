#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// The dates and durations that today's document formats store as text, turned into what
// the document columns show: local date-times, as the compound documents' FILETIMEs are
// shown, and whole minutes of editing. Every parser gives an invalid date (or an empty
// text) for anything it does not fully understand; a document cell is then left empty.
namespace DocumentDates {

// What a date-time written without a zone means.
enum class WithoutZone {
    Utc,        // OOXML: its W3CDTF dates must carry a zone; a writer that leaves it out means UTC
    WallClock,  // ODF and XMP (xsd:dateTime): the time as the writer's clock showed it, read as local
};

// YYYY[-MM[-DD[Thh:mm[:ss[.fraction]]][Z|+hh:mm|-hh:mm]]], blanks around it ignored. The
// fraction is dropped; a date alone is midnight. The result is in local time; invalid for
// a malformed text, a date at or before 1601-01-01 00:00 UTC (FILETIME 0, "never") and one
// from the year 10000 on.
QDateTime fromIso8601(QStringView text, WithoutZone withoutZone);

// A PDF date, D:YYYYMMDDHHmmSSOHH'mm', every part after the year optional. Also taken: no
// "D:", missing or trailing apostrophes, and "Z'" or "Z00'00'" for UTC. Without a zone the
// time is local. Limits as for fromIso8601.
QDateTime fromPdf(QStringView text);

// An xsd:duration P[nD][T[nH][nM][n[.f]S]] (as ODF's meta:editing-duration) in whole
// minutes, rounded down ("PT1H2M3S" gives "62"); empty for years or months other than
// zero (they have no fixed length), a sign, a missing part after T and anything else.
QString minutesOfDuration(QStringView text);

// Sets a document date's text (the platform's standard date-time text) and its value;
// leaves both as they are when `when` is invalid.
void setDate(const QDateTime &when, QString *text, QDateTime *value);

} // namespace DocumentDates
