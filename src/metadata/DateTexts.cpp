#include "metadata/DateTexts.h"

#include <QLocale>

namespace DateTexts {

QString standard(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    const QLocale locale;
    // Years keep four digits: a two-digit year would make 1929 and 2029 look alike.
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QString date = locale.toString(when.date(), dateFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    // The long time format carries seconds but also the zone; take the short one and add
    // the seconds after the minutes instead.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s'))) {
        const int minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QLatin1String(":ss"));
    }
    return date + QLatin1Char(' ') + locale.toString(time, format);
}

QString shortTwelveHour(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    // A fixed form: the C locale keeps "AM"/"PM" in English whatever the user's locale.
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

QString elapsed(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace DateTexts
