/*
 * Builds text keys that sort as plain text in the order of their numbers or dates. Numbers are
 * padded with zeros to eight digits, and dates are written as fourteen digits.
 */
#include "metadata/SortKeys.h"

#include <QLocale>

#include <cmath>
#include <iterator>

namespace SortKeys {

QString numberKey(qint64 value)
{
    // 42 gives "00000042" and -7 gives "-00000007"; longer numbers keep all their digits.
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(8, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString numberKey(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return value.isEmpty() ? QString() : value;
    bool ok = false;
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok)
        return numberKey(whole);
    // Text that is not a whole number is read as a C-locale decimal and rounded: " 3.6 " gives
    // "00000004". Text that fails, or any value beyond ±9e18, comes back unchanged.
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > 9.0e18)
        return value;
    return numberKey(qint64(std::round(number)));
}

QString dateKey(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    return dateKey(when.date(), when.time());
}

QString dateKey(const QDate &day, const QTime &time)
{
    const int year = day.year();
    // Three keys a row: written digit by digit rather than through a date format.
    if (year < 0 || year > 9999)
        return QDateTime(day, time).toString(QStringLiteral("yyyyMMddHHmmss"));
    // Each part becomes exactly two digits: the year 1999 gives "19" and "99", and 7 minutes gives
    // "07".
    const int parts[] = {year / 100, year % 100, day.month(), day.day(), time.hour(), time.minute(), time.second()};
    QString key(2 * int(std::size(parts)), Qt::Uninitialized);
    QChar *out = key.data();
    for (const int part : parts) {
        *out++ = QChar(u'0' + part / 10);
        *out++ = QChar(u'0' + part % 10);
    }
    return key;
}

} // namespace SortKeys
