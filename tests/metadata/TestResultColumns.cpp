/*
 * Checks the results grid's fixed catalogue of column headers, and the helpers that turn values
 * into sort keys and shown texts. Numbers are padded so that text order matches numeric order, and
 * dates become digit strings from year to second. Dates and elapsed seconds are also written in
 * the shown formats. The slots call the helpers directly, and the data-driven ones pair each input
 * with its expected key or text.
 */
#include "metadata/ResultColumns.h"
#include "metadata/SortKeys.h"
#include "metadata/DateTexts.h"
#include "platform/GridModel.h"

#include "support/Strings.h"

#include <QTest>

class TestResultColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogue()
    {
        // The header texts are what users see and what the export writes as its header line.
        const QStringList expected = strings(
            "Title", "Name", "Type", "Extension", "Location", "Url to File", "Size", "Created", "Modified",
            "Accessed", "Attributes", "DocTitle", "Subject", "Author", "Keywords", "Template", "Page Count",
            "Word Count", "Character Count", "Paragraphs", "Lines", "Comments", "Last Saved By", "Revision No",
            "Application Name", "Company Name", "Date Of Creation", "Date Last Saved", "Date Last Printed",
            "Edit Time(min)", "Version", "Link Dirty?", "Creator", "Width", "Height", "Horizontal Res",
            "Vertical Res", "Bit Depth", "Color Rep.", "Compression", "Page Count(TIF)", "");
        GridModel grid;
        grid.addColumn(QStringLiteral("left over"));
        AddColumnHeaders(grid);
        AddColumnHeaders(grid);   // removes what was there first: never 84 columns
        // 42 headers result, the last with empty text and a width of 0, where every other column
        // has -1.
        QCOMPARE(grid.columns(), 42);
        QCOMPARE(grid.rows(), 0);
        // Columns are numbered from 1.
        for (int n = 1; n <= 42; ++n) {
            QCOMPARE(grid.columnText(n), expected.at(n - 1));
            QCOMPARE(grid.columnWidth(n), n == 42 ? 0 : -1);
        }
        // Size, Creator and TifPageCount are columns 7, 33 and 41 of the list, and headerText is
        // given the member plus one.
        QCOMPARE(ResultColumns::headerText(ResultColumns::Size + 1), QStringLiteral("Size"));
        QCOMPARE(ResultColumns::headerText(ResultColumns::TifPageCount + 1), QStringLiteral("Page Count(TIF)"));
        QCOMPARE(ResultColumns::headerText(ResultColumns::Creator + 1), QStringLiteral("Creator"));
    }

    void numberKey_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        // Padding to eight digits makes text order follow numeric order: "9" and "10" become
        // 00000009 and 00000010, which sort as the numbers do, while the plain texts do not.
        QTest::newRow("whole") << "1234" << "00001234";
        QTest::newRow("zero") << "0" << "00000000";
        // Values longer than eight digits are not cut, 2.5 rounds up to 3, and the minus sign goes
        // before the padding.
        QTest::newRow("more than eight digits") << "123456789" << "123456789";
        QTest::newRow("fraction rounds half away from zero") << "2.5" << "00000003";
        QTest::newRow("negative") << "-12" << "-00000012";
        QTest::newRow("blanks around") << " 42 " << "00000042";
        // Text that is not a number, and empty text, is returned unchanged.
        QTest::newRow("not a number is its own key") << "24 bit RGB" << "24 bit RGB";
        QTest::newRow("comment text") << "Draft\r\nsecond line" << "Draft\r\nsecond line";
        QTest::newRow("empty") << "" << "";
    }
    void numberKey()
    {
        QFETCH(QString, value);
        QFETCH(QString, key);
        QCOMPARE(SortKeys::numberKey(value), key);
    }

    void dateKeysAndTexts_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("twelveHour");
        QTest::addColumn<QString>("standard");
        // Keys run year, month, day, hour, minute, second with no separators. The twelve-hour text
        // drops seconds and pads with zeros; the standard text keeps seconds and drops the leading
        // zeros of month, day and hour.
        QTest::newRow("evening") << QDateTime(QDate(2003, 8, 29), QTime(20, 28, 0)) << "20030829202800"
                                 << "08/29/2003 08:28 PM" << "8/29/2003 8:28:00 PM";
        QTest::newRow("half past midnight") << QDateTime(QDate(2003, 8, 29), QTime(0, 30, 15)) << "20030829003015"
                                            << "08/29/2003 12:30 AM" << "8/29/2003 12:30:15 AM";
        QTest::newRow("noon") << QDateTime(QDate(2004, 1, 5), QTime(12, 0, 0)) << "20040105120000"
                              << "01/05/2004 12:00 PM" << "1/5/2004 12:00:00 PM";
        // At exactly midnight the standard text is the date alone, while the twelve-hour text
        // still shows 12:00 AM.
        QTest::newRow("midnight leaves the time out") << QDateTime(QDate(2003, 12, 31), QTime(0, 0, 0))
                                                      << "20031231000000" << "12/31/2003 12:00 AM" << "12/31/2003";
        // The year is padded to four digits, 601 as 0601. A five-digit year is written in full, so
        // that key is 15 characters instead of 14.
        QTest::newRow("a year of three digits") << QDateTime(QDate(601, 3, 4), QTime(5, 6, 7)) << "06010304050607"
                                                << "03/04/0601 05:06 AM" << "3/4/0601 5:06:07 AM";
        QTest::newRow("a year of five digits") << QDateTime(QDate(30828, 9, 14), QTime(2, 48, 5))
                                               << "308280914024805" << "09/14/30828 02:48 AM" << "9/14/30828 2:48:05 AM";
        // An invalid date gives an empty key and empty texts.
        QTest::newRow("invalid") << QDateTime() << "" << "" << "";
    }
    void dateKeysAndTexts()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, key);
        QFETCH(QString, twelveHour);
        QFETCH(QString, standard);
        QCOMPARE(SortKeys::dateKey(when), key);
        QCOMPARE(DateTexts::shortTwelveHour(when), twelveHour);
        QCOMPARE(DateTexts::standard(when), standard);
    }

    void dateKeysSortAcrossYears()
    {
        // The shown text of 12/31/2003 sorts after 01/05/2004; its key must sort before.
        const QDateTime december(QDate(2003, 12, 31), QTime(9, 0));
        const QDateTime january(QDate(2004, 1, 5), QTime(9, 0));
        // "12/31/2003 09:00 AM" compares greater than "01/05/2004 09:00 AM" at the first
        // character, '1' against '0'.
        QVERIFY(DateTexts::shortTwelveHour(december) > DateTexts::shortTwelveHour(january));
        QVERIFY(SortKeys::dateKey(december) < SortKeys::dateKey(january));
    }

    void elapsed()
    {
        // Seconds become hours, two-digit minutes and two-digit seconds: 3723 is 1 hour, 2 minutes
        // and 3 seconds. The hours are not padded.
        QCOMPARE(DateTexts::elapsed(0), QStringLiteral("0:00:00"));
        QCOMPARE(DateTexts::elapsed(3723), QStringLiteral("1:02:03"));
        QCOMPARE(DateTexts::elapsed(36000), QStringLiteral("10:00:00"));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestResultColumns)
#include "TestResultColumns.moc"
