#pragma once

#include <QDateTime>
#include <QString>

// The fixed and locale-dependent ways the program writes dates and times.
namespace DateTexts {

// The platform's standard date-time text: the locale's short date, a blank and the
// locale's time with seconds and without a time zone; at exactly midnight the time is
// left out. An invalid date-time gives an empty text.
QString standard(const QDateTime &when);

// "mm/dd/yyyy hh:mm AM/PM", whatever the locale.
QString shortTwelveHour(const QDateTime &when);

// "H:MM:SS" for a span of seconds (hours without a leading zero).
QString elapsed(qint64 seconds);

} // namespace DateTexts
