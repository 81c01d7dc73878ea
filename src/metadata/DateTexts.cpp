#include "metadata/DateTexts.h"

#include "metadata/CompiledDateFormat.h"

#include <QLocale>

#include <memory>

namespace {

// The formats of the standard text for one locale, as Qt writes them and taken apart.
struct StandardFormats
{
    QLocale locale;
    QString date;
    QString time;
    CompiledDateFormat compiledDate;
    CompiledDateFormat compiledTime;

    explicit StandardFormats(const QLocale &of) : locale(of)
    {
        // Years keep four digits: a two-digit year would make 1929 and 2029 look alike.
        date = locale.dateFormat(QLocale::ShortFormat);
        if (!date.contains(QLatin1String("yyyy")))
            date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        // The long time format carries seconds but also the zone; take the short one and
        // add the seconds after the minutes instead.
        time = locale.timeFormat(QLocale::ShortFormat);
        if (!time.contains(QLatin1Char('s'))) {
            const int minutes = time.indexOf(QLatin1String("mm"));
            if (minutes >= 0)
                time.insert(minutes + 2, QLatin1String(":ss"));
        }
        compiledDate = CompiledDateFormat(locale, date, CompiledDateFormat::Kind::Date);
        compiledTime = CompiledDateFormat(locale, time, CompiledDateFormat::Kind::Time);
    }
};

// Each thread keeps the formats of the locale it last wrote in (readers write document
// dates on their own threads); a change of the default locale is seen on the next date.
const StandardFormats &standardFormats()
{
    thread_local std::unique_ptr<StandardFormats> kept;
    const QLocale locale;
    if (!kept || !(kept->locale == locale))
        kept = std::make_unique<StandardFormats>(locale);
    return *kept;
}

} // namespace

namespace DateTexts {

QString standard(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    const StandardFormats &formats = standardFormats();
    const QDate day = when.date();
    const QTime time = when.time();
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    QString text;
    text.reserve(32);
    if (formats.compiledDate.formatsAlone(day))
        formats.compiledDate.append(day, text);
    else
        text = formats.locale.toString(day, formats.date);
    if (midnight)
        return text;
    text += QLatin1Char(' ');
    if (formats.compiledTime.formatsAlone(time))
        formats.compiledTime.append(time, text);
    else
        text += formats.locale.toString(time, formats.time);
    return text;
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
