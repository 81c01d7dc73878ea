// The standard date text writes its digits and names itself where it can: in every locale
// Qt knows it must give the very text Qt's own formatting gives, and it must take the
// quick way for the common locales (else it silently costs what it saved).
#include "metadata/CompiledDateFormat.h"
#include "metadata/DateTexts.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The standard text written by Qt alone, as the locale's short formats give it.
QString byQt(const QDateTime &when)
{
    // A default-constructed QLocale is the default the tests set with QLocale::setDefault.
    const QLocale locale;
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened: "dd/MM/yy" becomes "dd/MM/yyyy", while a format that already
    // has "yyyy" is left alone.
    if (!dateFormat.contains(QLatin1String("yyyy")))
        dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QString date = locale.toString(when.date(), dateFormat);
    const QTime time = when.time();
    // Exactly midnight is written as the date alone.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // A short time format without seconds gains ":ss" after its minutes, so "HH:mm" becomes
    // "HH:mm:ss"; a format without "mm" is used as it is.
    if (!format.contains(QLatin1Char('s'))) {
        const int minutes = format.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QLatin1String(":ss"));
    }
    return date + QLatin1Char(' ') + locale.toString(time, format);
}

QList<QDateTime> sampleMoments()
{
    // The fixed moments cover midnight, noon, the last second of a day, and years below 1000 and
    // above 9999.
    QList<QDateTime> moments{
        QDateTime(QDate(1601, 1, 1), QTime(0, 0, 0)),     QDateTime(QDate(1980, 2, 29), QTime(12, 0, 0)),
        QDateTime(QDate(2003, 8, 29), QTime(20, 28, 0)),  QDateTime(QDate(2004, 1, 5), QTime(0, 30, 15)),
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(9999, 12, 31), QTime(11, 59, 59)),
        QDateTime(QDate(601, 3, 4), QTime(5, 6, 7)),      QDateTime(QDate(30828, 9, 14), QTime(2, 48, 5)),
        QDateTime(QDate(2000, 10, 1), QTime(12, 0, 1)),   QDateTime(QDate(1999, 7, 9), QTime(0, 0, 59)),
    };
    // A fixed seed gives the same forty moments on every run.
    QRandomGenerator random(20261214);
    for (int i = 0; i < 40; ++i) {
        // Days up to 3,000,000 after 1601-01-01, more than 8,000 years, with times in whole
        // seconds.
        const QDate day = QDate(1601, 1, 1).addDays(random.bounded(3000000));
        moments << QDateTime(day, QTime::fromMSecsSinceStartOfDay(random.bounded(86400) * 1000));
    }
    return moments;
}

} // namespace

class TestCompiledDateFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Restores the C locale as default, so the last locale a test set does not reach later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void everyLocaleWritesWhatQtWrites()
    {
        const QList<QDateTime> moments = sampleMoments();
        // Every locale Qt knows, for every language, script and territory.
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        // Guards against a Qt with so few locales that the loop proves little.
        QVERIFY(locales.size() > 100);
        for (const QLocale &locale : locales) {
            QLocale::setDefault(locale);
            for (const QDateTime &when : moments)
                QCOMPARE(DateTexts::standard(when), byQt(when));
        }
    }

    void commonLocalesTakeTheQuickWay_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL", "pt_BR",
                                 "ru_RU", "pl_PL", "ja_JP", "zh_CN", "sv_SE"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void commonLocalesTakeTheQuickWay()
    {
        QFETCH(QString, name);
        const QLocale locale(name);
        // The same widening of the year as in byQt, so the quick way is checked on the exact
        // format written.
        QString date = locale.dateFormat(QLocale::ShortFormat);
        if (!date.contains(QLatin1String("yyyy")))
            date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        QVERIFY2(CompiledDateFormat(locale, date, CompiledDateFormat::Kind::Date).ok(), qPrintable(date));
        const QString time = locale.timeFormat(QLocale::ShortFormat);
        QVERIFY2(CompiledDateFormat(locale, time, CompiledDateFormat::Kind::Time).ok(), qPrintable(time));
    }

    // Formats it cannot write are left to Qt, not written wrongly.
    void unknownFieldsAreLeftToQt_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("kind");
        // The kinds travel through the data table as ints and are cast back in the test.
        const int date = int(CompiledDateFormat::Kind::Date);
        const int time = int(CompiledDateFormat::Kind::Time);
        QTest::newRow("day name") << "dddd d MMMM yyyy" << date;
        QTest::newRow("quoted text") << "d 'de' MMMM 'de' yyyy" << date;
        QTest::newRow("one y") << "d.M.y" << date;
        QTest::newRow("time zone") << "HH:mm:ss t" << time;
        QTest::newRow("milliseconds") << "HH:mm:ss.zzz" << time;
        QTest::newRow("mixed am/pm case") << "h:mm Ap" << time;
        QTest::newRow("a time field in a date") << "d.M.yyyy HH" << date;
    }
    void unknownFieldsAreLeftToQt()
    {
        QFETCH(QString, format);
        QFETCH(int, kind);
        // Each format holds a field or a piece of text that the quick way does not write, so ok()
        // must be false.
        QVERIFY(!CompiledDateFormat(QLocale::c(), format, CompiledDateFormat::Kind(kind)).ok());
    }
};

QTEST_GUILESS_MAIN(TestCompiledDateFormat)
#include "TestCompiledDateFormat.moc"
