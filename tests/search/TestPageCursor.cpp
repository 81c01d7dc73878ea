#include "search/PageCursor.h"

#include <QTest>

// Drives the cursor as the page loader does: one position at a time, the stop flag checked
// before each; "N" is a Next page, "N:k" one stopped after k rows, "P" a Previous page.
// Returns the positions the last page loaded, as "first..last" when they run on.
static QString run(PageCursor &cursor, int entries, const QString &pages)
{
    QList<int> loaded;
    for (const QString &page : pages.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool next = page.startsWith(QLatin1Char('N'));
        const int stopAfter = page.contains(QLatin1Char(':')) ? page.section(QLatin1Char(':'), 1).toInt() : -1;
        loaded.clear();
        if (next)
            cursor.beginNext();
        else
            cursor.beginPrevious();
        while (loaded.size() != stopAfter) {
            const std::optional<int> position = next ? cursor.takeNext(entries) : cursor.takePrevious();
            if (!position)
                break;
            loaded.append(*position);
        }
    }
    if (loaded.isEmpty())
        return QString();
    for (int i = 1; i < loaded.size(); ++i) {
        if (loaded[i] != loaded[i - 1] + 1) {
            QStringList all;
            for (int p : loaded)
                all << QString::number(p);
            return all.join(QLatin1Char(','));
        }
    }
    return QStringLiteral("%1..%2").arg(loaded.first()).arg(loaded.last());
}

class TestPageCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paging_data();
    void paging();
};

void TestPageCursor::paging_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("searched");   // a search gave the cursor a new list
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("loaded");   // by the last page
    QTest::addColumn<int>("pageStart");
    QTest::addColumn<int>("nextPosition");
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<QString>("range");   // empty: the label keeps its text
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");

    QTest::newRow("first page") << 120 << 50 << true << "N" << "1..50" << 1 << 51 << 0 << "1-50" << false << true;
    QTest::newRow("next to a partial last page")
        << 120 << 50 << true << "N N N" << "101..120" << 101 << 121 << 20 << "101-120" << true << false;
    QTest::newRow("next past the end loads nothing")
        << 120 << 50 << true << "N N N N" << "" << 121 << 121 << 0 << "121-120" << true << false;
    QTest::newRow("previous after a partial last page")
        << 120 << 50 << true << "N N N P" << "51..100" << 51 << 101 << 0 << "51-100" << true << true;
    QTest::newRow("previous after a full page")
        << 120 << 50 << true << "N N P" << "1..50" << 1 << 51 << 0 << "1-50" << false << true;
    QTest::newRow("stopped in the middle of a page")
        << 120 << 50 << true << "N N:10" << "51..60" << 51 << 61 << 0 << "51-60" << true << true;
    QTest::newRow("next after a stopped page goes on from the stop")
        << 120 << 50 << true << "N N:10 N" << "61..110" << 61 << 111 << 0 << "61-110" << true << true;
    QTest::newRow("stopped before the first row")
        << 120 << 50 << true << "N:0" << "" << 1 << 1 << 0 << "" << false << true;
    QTest::newRow("empty list") << 0 << 50 << true << "N" << "" << 1 << 1 << 0 << "" << false << false;
    QTest::newRow("before any search") << 0 << 0 << false << "N" << "" << 0 << 0 << 0 << "" << false << false;
    QTest::newRow("page size larger than the list")
        << 30 << 50 << true << "N" << "1..30" << 1 << 31 << 30 << "1-30" << false << false;
    // The short page's rows are taken back, and with them every row before it.
    QTest::newRow("previous after a page larger than the list")
        << 30 << 50 << true << "N P" << "" << -49 << 1 << 0 << "" << false << true;
    QTest::newRow("list a multiple of the page size")
        << 100 << 50 << true << "N N" << "51..100" << 51 << 101 << 0 << "51-100" << true << false;
    QTest::newRow("previous from the end of a multiple")
        << 100 << 50 << true << "N N P" << "1..50" << 1 << 51 << 0 << "1-50" << false << true;
    // NextPosition steps back only while PageSize < NextPosition - 1; the window keeps
    // Previous off on the first page, so only a direct call gets here.
    QTest::newRow("previous from the first page")
        << 120 << 50 << true << "N P" << "-49..0" << -49 << 51 << 0 << "-49-50" << false << true;
    // Position 0 is no end of the page: the files after it still load.
    QTest::newRow("previous reaching back past the start of the list")
        << 120 << 50 << true << "N:10 N P" << "-39..10" << -39 << 11 << 0 << "-39-10" << false << true;
}

void TestPageCursor::paging()
{
    QFETCH(int, entries);
    QFETCH(int, pageSize);
    QFETCH(bool, searched);
    QFETCH(QString, pages);
    PageCursor cursor;
    cursor.PageSize = pageSize;
    if (searched)
        cursor.newList();

    QTEST(run(cursor, entries, pages), "loaded");
    QTEST(cursor.PageStart, "pageStart");
    QTEST(cursor.NextPosition, "nextPosition");
    QTEST(cursor.PageRows, "pageRows");
    QTEST(cursor.rangeText(), "range");
    QTEST(cursor.previousEnabled(), "previous");
    QTEST(cursor.nextEnabled(entries), "next");
}

QTEST_APPLESS_MAIN(TestPageCursor)
#include "TestPageCursor.moc"
