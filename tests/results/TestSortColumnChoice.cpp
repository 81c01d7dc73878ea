/*
 * Checks SortColumnChoice::prepareSort, which copies each row's key for a clicked column into the
 * working cell and returns the column to sort on. When at least one row has a key, the working
 * cell is chosen, even if other rows lack one. When none has a key, the column's own cell (column
 * - 1) is chosen, or 0 for column 1. clearWorkingCell must then leave the working cell of every
 * row empty, which is checked after each decision.
 */
#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"
#include "results/SortColumnChoice.h"

#include "support/Strings.h"

#include <QTest>

class TestSortColumnChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // keys: the key of each row for the clicked column (the row tag for column 1, the tag of
    // cell n - 1 otherwise); the working cells read back after prepareSort.
    void decision_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("sortKey");
        QTest::addColumn<QStringList>("working");
        // Clicked columns count from 1 while cells count from 0, so Size + 1 and PageCount + 1
        // click the columns whose tags sit in cells Size and PageCount.
        const int size = ResultColumns::Size + 1;
        const int pages = ResultColumns::PageCount + 1;
        const int working = ResultColumns::WorkingCell;
        QTest::newRow("every row has a key") << size << strings("00000009", "00000010") << working
                                             << strings("00000009", "00000010");
        // A plain file listed last below documents once turned the whole column to text order.
        QTest::newRow("last row without a key") << pages << strings("00000010", "00000009", "") << working
                                                << strings("00000010", "00000009", "");
        QTest::newRow("first row without a key") << pages << strings("", "00000009") << working
                                                 << strings("", "00000009");
        QTest::newRow("no row has a key") << pages << strings("", "") << pages - 1 << strings("", "");
        // Keys made only of blanks count as missing and are copied as empty strings, so the column
        // falls back to its own cell, PageCount.
        QTest::newRow("blank keys count as none") << pages << strings(" ", "  ") << pages - 1 << strings("", "");
        QTest::newRow("column 1 reads the row tag") << 1 << strings("b", "a") << working << strings("b", "a");
        QTest::newRow("column 1 without tags sorts by the row text") << 1 << strings("", "") << 0
                                                                     << strings("", "");
    }
    void decision()
    {
        QFETCH(int, column);
        QFETCH(QStringList, keys);
        QFETCH(int, sortKey);
        QFETCH(QStringList, working);
        GridModel grid;
        AddColumnHeaders(grid);
        for (int i = 0; i < keys.size(); ++i) {
            // Each row gets its own text, so with tags present column 1 must be reading the tag,
            // not the text.
            const int row = grid.addRow(QStringLiteral("/f%1").arg(i), QStringLiteral("f%1").arg(i));
            if (column == 1)
                grid.setRowTag(row, keys[i]);
            else
                grid.setCellTag(row, column - 1, keys[i]);
        }

        QCOMPARE(SortColumnChoice::prepareSort(grid, column), sortKey);
        QStringList copied;
        for (int row = 0; row < grid.rows(); ++row)
            copied << grid.cellText(row, ResultColumns::WorkingCell);
        QCOMPARE(copied, working);

        SortColumnChoice::clearWorkingCell(grid);
        for (int row = 0; row < grid.rows(); ++row)
            QCOMPARE(grid.cellText(row, ResultColumns::WorkingCell), QString());
    }
};

QTEST_GUILESS_MAIN(TestSortColumnChoice)
#include "TestSortColumnChoice.moc"
