#include "metadata/SortKeys.h"

#include <QLocale>

#include <cmath>

namespace SortKeys {

QString numberKey(qint64 value)
{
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
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > 9.0e18)
        return value;
    return numberKey(qint64(std::round(number)));
}

QString dateKey(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace SortKeys
