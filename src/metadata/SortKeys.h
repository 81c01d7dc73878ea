#pragma once

#include <QDateTime>
#include <QString>

// The two forms of the sort keys kept in cell tags: their plain text order is the column's
// true order.
namespace SortKeys {

// The value as a whole number of at least eight digits, zero-filled on the left
// ("1234" gives "00001234"); a fraction is rounded half away from zero. A text that does
// not read as a number is its own key; an empty text gives an empty key.
QString numberKey(const QString &value);
QString numberKey(qint64 value);

// "yyyymmddHHMMSS" (29 August 2003, 8:28 PM gives 20030829202800); invalid gives empty.
QString dateKey(const QDateTime &when);
QString dateKey(const QDate &day, const QTime &time);

} // namespace SortKeys
