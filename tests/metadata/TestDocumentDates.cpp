// The dates, durations and counts that today's document formats store as text. The cases
// run in a zone with an offset and summer time, so that reading UTC as local time (or the
// other way round) shows.
#include "metadata/documents/DocumentDates.h"
#include "metadata/documents/PropertyTexts.h"

#include <QTest>

#include <ctime>

using DocumentDates::WithoutZone;

namespace {

// The expected instant, written as UTC; "" for an invalid (empty) result.
QDateTime utc(const char *text)
{
    // An empty text gives a default QDateTime, which is invalid, so those rows compare validity
    // alone. Otherwise the ISO text with its Z or offset is turned into UTC for comparison.
    return *text ? QDateTime::fromString(QLatin1String(text), Qt::ISODate).toUTC() : QDateTime();
}

} // namespace

class TestDocumentDates : public QObject
{
    Q_OBJECT

    QByteArray m_zone;

private Q_SLOTS:
    void initTestCase()
    {
        // Saves the current TZ, switches to Berlin and calls tzset so the C library rereads the
        // zone; cleanupTestCase puts the saved value back.
        m_zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void cleanupTestCase()
    {
        qputenv("TZ", m_zone);
        tzset();
    }

    void iso8601_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wallClock");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("UTC") << "2024-07-01T10:11:12Z" << false << utc("2024-07-01T10:11:12Z");
        QTest::newRow("offset") << "2024-07-01T10:11:12+02:00" << false << utc("2024-07-01T08:11:12Z");
        // -0530 is five and a half hours behind UTC, so 10:11 becomes 15:41 UTC; the missing
        // seconds count as 00.
        QTest::newRow("negative offset, no colon") << "2024-01-01T10:11-0530" << false << utc("2024-01-01T15:41:00Z");
        QTest::newRow("OOXML without zone is UTC") << "2024-07-01T10:11:12" << false << utc("2024-07-01T10:11:12Z");
        // WallClock reads a zoneless time as Berlin local time: in July the offset is +2, so
        // 10:11:12 is 08:11:12Z; in January it is +1, giving 09:11:12Z.
        QTest::newRow("ODF without zone is the wall clock, summer")
            << "2024-07-01T10:11:12" << true << utc("2024-07-01T08:11:12Z");
        QTest::newRow("ODF without zone is the wall clock, winter")
            << "2024-01-15T10:11:12" << true << utc("2024-01-15T09:11:12Z");
        // Digits past the second are ignored, and with WallClock the summer offset still applies.
        QTest::newRow("nanoseconds dropped") << "2022-08-09T10:11:12.345678900" << true << utc("2022-08-09T08:11:12Z");
        QTest::newRow("date alone is midnight") << "2024-03-05" << false << utc("2024-03-05T00:00:00Z");
        QTest::newRow("year and month") << "2024-03" << false << utc("2024-03-01T00:00:00Z");
        QTest::newRow("blanks around") << "  2024-03-05T01:02:03Z\n" << false << utc("2024-03-05T01:02:03Z");
        // Only the very first instant of 1601 is read as no date; one second later is a real date
        // and is kept.
        QTest::newRow("FILETIME 0 means never") << "1601-01-01T00:00:00Z" << false << utc("");
        QTest::newRow("a second later is shown") << "1601-01-01T00:00:01Z" << false << utc("1601-01-01T00:00:01Z");
        // Every row from here on must give an invalid date: a malformed time, a day that 2023 does
        // not have, hour 24, nothing after T, text after the zone, or an empty text.
        QTest::newRow("double colon") << "1970-01-01T01::00:00" << true << utc("");
        QTest::newRow("no such day") << "2023-02-29T00:00:00Z" << false << utc("");
        QTest::newRow("hour 24") << "2023-02-01T24:00:00Z" << false << utc("");
        QTest::newRow("T without a time") << "2023-02-01T" << false << utc("");
        QTest::newRow("trailing junk") << "2023-02-01T10:00:00Zjunk" << false << utc("");
        QTest::newRow("empty") << "" << false << utc("");
    }
    void iso8601()
    {
        QFETCH(QString, text);
        QFETCH(bool, wallClock);
        QFETCH(QDateTime, expected);
        const QDateTime got = DocumentDates::fromIso8601(text, wallClock ? WithoutZone::WallClock : WithoutZone::Utc);
        // Validity is compared first so an invalid result never reaches toUTC; a valid result must
        // also come back in local time, whatever zone the text named.
        QCOMPARE(got.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(got.toUTC(), expected);
            QCOMPARE(got.timeSpec(), Qt::LocalTime);
        }
    }

    void pdf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // +02'00' is two hours ahead of UTC, so 10:11:12 becomes 08:11:12Z; -0130 adds an hour and
        // a half, giving 11:41:12Z.
        QTest::newRow("full, with offset") << "D:20240701101112+02'00'" << utc("2024-07-01T08:11:12Z");
        QTest::newRow("offset without apostrophes") << "D:20240701101112-0130" << utc("2024-07-01T11:41:12Z");
        QTest::newRow("offset hours alone") << "D:20240701101112+02" << utc("2024-07-01T08:11:12Z");
        QTest::newRow("trailing apostrophe missing") << "D:20240701101112+02'00" << utc("2024-07-01T08:11:12Z");
        QTest::newRow("Z and apostrophe") << "D:20261213170143Z'" << utc("2026-12-13T17:01:43Z");
        QTest::newRow("Z with a zero offset") << "D:20261213170143Z00'00'" << utc("2026-12-13T17:01:43Z");
        // A PDF date without a zone is Berlin local time, here summer, so two hours are taken off.
        QTest::newRow("no zone is local") << "D:20240701101112" << utc("2024-07-01T08:11:12Z");
        QTest::newRow("no D:") << "20240701101112Z" << utc("2024-07-01T10:11:12Z");
        // Missing fields start at their lowest value: D:2024 is midnight on 1 January local time,
        // which in Berlin winter is 23:00 UTC the day before.
        QTest::newRow("year alone") << "D:2024" << utc("2023-12-31T23:00:00Z");
        QTest::newRow("to the minute") << "D:202407011011Z" << utc("2024-07-01T10:11:00Z");
        // An odd number of digits after the year cannot be split into fields, and month 13 does
        // not exist: neither gives a date.
        QTest::newRow("odd digit count") << "D:2024070" << utc("");
        QTest::newRow("month 13") << "D:20241301" << utc("");
        QTest::newRow("junk") << "yesterday" << utc("");
    }
    void pdf()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime got = DocumentDates::fromPdf(text);
        QCOMPARE(got.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(got.toUTC(), expected);
    }

    void durationInMinutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("hours and minutes") << "PT1H2M" << "62";
        QTest::newRow("seconds round down") << "PT1H2M3S" << "62";
        // The result is whole minutes in total: P1DT2H3M4S is 1440 + 120 + 3 = 1563, with the 4
        // seconds dropped; PT90.5S gives 1.
        QTest::newRow("days") << "P1DT2H3M4S" << "1563";
        QTest::newRow("under a minute") << "PT59S" << "0";
        QTest::newRow("fraction of seconds") << "PT90.5S" << "1";
        QTest::newRow("zero years and months") << "P0Y0M0DT0H5M0S" << "5";
        // Any nonzero month or year gives an empty result, while zero months and years, as in the
        // row above, are accepted.
        QTest::newRow("a month has no fixed length") << "P1M" << "";
        QTest::newRow("a year neither") << "P1YT1H" << "";
        QTest::newRow("negative") << "-PT5M" << "";
        QTest::newRow("T with nothing after") << "P1DT" << "";
        QTest::newRow("P alone") << "P" << "";
        QTest::newRow("units out of order") << "PT5M1H" << "";
        QTest::newRow("fraction of minutes") << "PT1.5M" << "";
        // A seconds value too large to hold gives an empty result, not a wrapped number.
        QTest::newRow("absurdly long") << "PT99999999999999999999S" << "";
        QTest::newRow("junk") << "one hour" << "";
    }
    void durationInMinutes()
    {
        QFETCH(QString, text);
        QFETCH(QString, minutes);
        QCOMPARE(DocumentDates::minutesOfDuration(text), minutes);
    }

    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "1234" << "1234";
        // A count is shown as a signed 32-bit integer without a plus sign or leading zeros, so
        // +007 shows as 7. A value outside -2147483648 to 2147483647, a lone sign, a decimal or
        // words shows as empty.
        QTest::newRow("sign and zeros") << "+007" << "7";
        QTest::newRow("negative") << "-3" << "-3";
        QTest::newRow("largest") << "2147483647" << "2147483647";
        QTest::newRow("past 32 bits") << "2147483648" << "";
        QTest::newRow("smallest") << "-2147483648" << "-2147483648";
        QTest::newRow("empty element") << "" << "";
        QTest::newRow("sign alone") << "-" << "";
        QTest::newRow("decimal") << "12.0" << "";
        QTest::newRow("words") << "twelve" << "";
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(PropertyTexts::count(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestDocumentDates)
#include "TestDocumentDates.moc"
