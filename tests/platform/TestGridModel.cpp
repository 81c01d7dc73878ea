/*
 * Qt tests for GridModel, a table model whose rows are keyed by a unique string and carry a text,
 * a tag, an icon index and per-row cells, under columns that have a title, width, icon and style.
 * Rows are added, removed and cleared through the key, cells are read back through the accessors
 * and through model roles, and a sort by one column's text is switched on with setSorted.
 * keepsTheModelContract runs the same changes under QAbstractItemModelTester and checks that
 * persistent indexes move with their rows. The out-of-range slot checks that reads come back empty
 * and writes are ignored in release builds.
 */
#include "platform/GridModel.h"

#include "support/Strings.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

class TestGridModel : public QObject
{
    Q_OBJECT

private:
    // Five columns, one row per text; with k above 0 the same text is also written to cell k,
    // which the sort can use as its key.
    static GridModel *filled(const QStringList &texts, int k = 0)
    {
        auto *grid = new GridModel;
        for (int c = 0; c < 5; ++c)
            grid->addColumn(QStringLiteral("c%1").arg(c));
        for (const QString &t : texts) {
            // Appending the current row count to the key keeps keys unique when the same text
            // appears twice, such as "x" at rows 0 and 3.
            const int row = grid->addRow(QStringLiteral("/key/") + t + QString::number(grid->rows()), t);
            if (k > 0)
                grid->setCellText(row, k, t);
        }
        return grid;
    }
    static QStringList order(const GridModel &grid)
    {
        QStringList texts;
        // The row texts in display order, used to compare an order before and after sorting.
        for (int r = 0; r < grid.rows(); ++r)
            texts.append(grid.rowText(r));
        return texts;
    }

private Q_SLOTS:
    void keysAreUnique()
    {
        GridModel grid;
        grid.addColumn(QStringLiteral("Title"));
        QCOMPARE(grid.addRow(QStringLiteral("/a/x.doc"), QStringLiteral("x")), 0);
        QCOMPARE(grid.addRow(QStringLiteral("/a/y.doc"), QStringLiteral("y")), 1);
        // A file can be listed only once at a time: the second row with the same key fails
        // and leaves the grid as it was.
        QCOMPARE(grid.addRow(QStringLiteral("/a/x.doc"), QStringLiteral("other")), -1);
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.rowText(0), QStringLiteral("x"));

        // Removing row 0 moves y.doc up to row 0 and frees the key x.doc, which can then be added
        // again at the end.
        grid.removeRowAt(0);
        QCOMPARE(grid.rowOf(QStringLiteral("/a/y.doc")), 0);
        QCOMPARE(grid.rowOf(QStringLiteral("/a/x.doc")), -1);
        QCOMPARE(grid.addRow(QStringLiteral("/a/x.doc"), QStringLiteral("x")), 1);

        // clearRows also forgets every key, so y.doc can be added again at row 0.
        grid.clearRows();
        QCOMPARE(grid.rows(), 0);
        QCOMPARE(grid.addRow(QStringLiteral("/a/y.doc"), QStringLiteral("y")), 0);
    }

    void cellsKeepTextTagAndStyle()
    {
        GridModel grid;
        for (int c = 0; c < 42; ++c)
            grid.addColumn(QString());
        const int row = grid.addRow(QStringLiteral("/a/report.doc"), QStringLiteral("report"));
        // A new row has no cells until one is written.
        QCOMPARE(grid.cellCount(row), 0);
        QCOMPARE(grid.cellText(row, 40), QString());   // never written: empty, no crash

        grid.setCellText(row, 6, QStringLiteral("      2 KB"));
        // The tag is kept apart from the displayed text; zero-padded tags like this are what the
        // numeric sort case in the data table below uses.
        grid.setCellTag(row, 6, QStringLiteral("00000002"));
        grid.setCellText(row, 5, QStringLiteral("/a/report.doc"));
        GridModel::ColumnStyle link;
        link.bold = true;
        link.colour = 0xFF0000FF;
        link.toolTip = QStringLiteral("Click to open file");
        grid.setColumnStyle(6, link);
        grid.setRowIcon(row, 3);

        QCOMPARE(grid.cellText(row, 6), QStringLiteral("      2 KB"));
        QCOMPARE(grid.cellTag(row, 6), QStringLiteral("00000002"));
        const QModelIndex url = grid.index(row, 5);
        QCOMPARE(url.data().toString(), QStringLiteral("/a/report.doc"));
        QCOMPARE(url.data(Qt::ToolTipRole).toString(), QStringLiteral("Click to open file"));
        // Bold, colour and tooltip come from the column style; the cell text itself holds no
        // style.
        QCOMPARE(url.data(GridModel::BoldRole).toBool(), true);
        QCOMPARE(url.data(GridModel::ColourRole).toUInt(), 0xFF0000FFu);
        // The neighbouring index has no style: BoldRole reads false and ToolTipRole reads as an
        // empty QVariant.
        QCOMPARE(grid.index(row, 6).data(GridModel::BoldRole).toBool(), false);
        QCOMPARE(grid.index(row, 6).data(Qt::ToolTipRole), QVariant());
        QCOMPARE(grid.index(row, 0).data().toString(), QStringLiteral("report"));
        // Column 0 shows the row's own text, its icon index and its key.
        QCOMPARE(grid.index(row, 0).data(GridModel::IconIndexRole).toInt(), 3);
        QCOMPARE(grid.index(row, 0).data(GridModel::KeyRole).toString(), QStringLiteral("/a/report.doc"));

        grid.addCell(row);
        QCOMPARE(grid.cellCount(row), 7);
    }

    void columns()
    {
        GridModel grid;
        // The spy counts columnWidthChanged, which should fire only for the explicit
        // setColumnWidth call.
        QSignalSpy widths(&grid, &GridModel::columnWidthChanged);
        grid.addColumn(QStringLiteral("Title"));
        grid.addColumn(QString(), 0);
        QCOMPARE(grid.columns(), 2);
        QCOMPARE(grid.columnWidth(1), -1);
        QCOMPARE(grid.columnWidth(2), 0);
        QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Title"));
        grid.setColumnWidth(1, 120);
        QCOMPARE(widths.count(), 1);
        grid.setColumnIcon(1, 2);
        QCOMPARE(grid.columnIcon(1), 2);
        QCOMPARE(grid.columnText(3), QString());   // out of range reads empty
        // clearColumns leaves the model with no columns at all.
        grid.clearColumns();
        QCOMPARE(grid.columns(), 0);
    }

    void sortsByColumnTextIgnoringCaseAndStable_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("row text ascending")
            << strings("b", "A", "c") << 0 << 0 << strings("A", "b", "c");
        QTest::newRow("row text descending")
            << strings("b", "A", "c") << 0 << 1 << strings("c", "b", "A");
        // x, X and x compare equal when case is ignored, so they keep their order of addition
        // after "a".
        QTest::newRow("cell text, equal texts keep their order")
            << strings("x", "X", "a", "x") << 3 << 0 << strings("a", "x", "X", "x");
        // Texts compare as text: "10" < "100" < "9".
        QTest::newRow("text order, not numeric")
            << strings("9", "10", "100") << 2 << 0 << strings("10", "100", "9");
        // Zero-padded numbers of the same width sort in numeric order even as text; here in
        // descending order.
        QTest::newRow("sort keys sort in numeric order")
            << strings("00000009", "00000010") << 4 << 1 << strings("00000010", "00000009");
    }
    void sortsByColumnTextIgnoringCaseAndStable()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, key);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        std::unique_ptr<GridModel> grid(filled(texts, key));
        grid->setSortKey(key);
        // order 0 is taken as ascending and 1 as descending, as the rows above expect.
        grid->setSortOrder(GridModel::Order(order));
        QCOMPARE(order_(*grid), texts);   // nothing moves until sorted mode is on
        grid->setSorted(true);
        QCOMPARE(order_(*grid), expected);
        // Keys follow their rows.
        for (int r = 0; r < grid->rows(); ++r)
            QCOMPARE(grid->rowOf(grid->rowKey(r)), r);
    }

    void addingWhileSortedAppends()
    {
        std::unique_ptr<GridModel> grid(filled(strings("b", "a")));
        grid->setSorted(true);
        QCOMPARE(order(*grid), (strings("a", "b")));
        // "0" would sort before "a", but a row added while sorted goes to the end.
        grid->addRow(QStringLiteral("/k/0"), QStringLiteral("0"));
        QCOMPARE(order(*grid), (strings("a", "b", "0")));
    }

    // Every change the grid makes, watched by Qt's model tester; the sort moves rows by hand
    // and must carry the view's persistent indexes (selection, current cell) with them.
    void keepsTheModelContract()
    {
        GridModel grid;
        // The tester checks every signal and index the model gives out while it changes and
        // reports any break as a test failure.
        QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int c = 0; c < 4; ++c)
            grid.addColumn(QStringLiteral("c%1").arg(c));
        const QStringList texts = strings("d", "B", "a", "C", "e");
        for (const QString &t : texts) {
            GridModel::Row row;
            row.key = QStringLiteral("/k/") + t;
            row.text = t;
            // Three cells are given, with cell 1 holding the lower-case text.
            row.cells.resize(3);
            row.cells[1].text = t.toLower();
            // appendRow returns the new row's index, which is the last row.
            const int added = grid.appendRow(std::move(row));
            QCOMPARE(added, grid.rows() - 1);
        }
        GridModel::Row again;
        again.key = QStringLiteral("/k/d");
        // A key that is already listed is rejected with -1 and adds nothing.
        QCOMPARE(grid.appendRow(std::move(again)), -1);   // a key listed already adds nothing
        GridModel::ColumnStyle bold;
        bold.bold = true;
        grid.setColumnStyle(4, bold);
        grid.setRowIcon(2, 1);

        // Row 1 is "B"; these indexes stand for a view's selection and current cell while the rows
        // move.
        const QPersistentModelIndex b(grid.index(1, 2));
        const QPersistentModelIndex e(grid.index(4, 0));
        grid.setSortKey(2);
        grid.setSorted(true);
        // Case is ignored, so a, B, C, d, e.
        QCOMPARE(order(grid), (strings("a", "B", "C", "d", "e")));
        QCOMPARE(b.row(), 1);
        QCOMPARE(b.column(), 2);
        QCOMPARE(b.data(GridModel::KeyRole).toString(), QStringLiteral("/k/B"));
        QCOMPARE(e.data(GridModel::KeyRole).toString(), QStringLiteral("/k/e"));
        // Reversing to e, d, C, B, a moves e to row 0 and B to row 3.
        grid.setSortOrder(GridModel::Descending);
        QCOMPARE(e.row(), 0);
        QCOMPARE(b.row(), 3);

        // Removing e's row makes its persistent index invalid and moves B up to row 2.
        grid.removeRowAt(0);
        QVERIFY(!e.isValid());
        QCOMPARE(b.row(), 2);
        grid.addRow(QStringLiteral("/k/f"), QStringLiteral("f"));
        // Clearing the rows makes every persistent index invalid.
        grid.clearRows();
        QVERIFY(!b.isValid());
        grid.clearColumns();
    }

    // A row one past the end used to end the program (std::out_of_range, caught nowhere).
    void rowsOutOfRangeReadEmptyAndIgnoreWrites_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("one past the end") << 2;
        QTest::newRow("far past the end") << 1000;
        QTest::newRow("negative") << -1;
    }
    void rowsOutOfRangeReadEmptyAndIgnoreWrites()
    {
#ifndef QT_NO_DEBUG
        // Debug builds assert on these calls, so the rows run only in release builds.
        QSKIP("debug builds assert on a row out of range");
#endif
        QFETCH(int, row);
        // Two rows, with cell 2 set to each row's text so that a stray write would be visible.
        std::unique_ptr<GridModel> grid(filled(strings("a", "b"), 2));
        QSignalSpy changed(grid.get(), &GridModel::dataChanged);

        grid->setRowText(row, QStringLiteral("x"));
        grid->setRowTag(row, QStringLiteral("x"));
        grid->setRowIcon(row, 2);
        grid->setCellText(row, 1, QStringLiteral("x"));
        grid->setCellTag(row, 1, QStringLiteral("x"));
        // None of these writes may add a row or a cell, or emit a change.
        grid->addCell(row);
        grid->removeRowAt(row);

        QCOMPARE(grid->rowKey(row), QString());
        QCOMPARE(grid->rowText(row), QString());
        QCOMPARE(grid->rowTag(row), QString());
        QCOMPARE(grid->rowIcon(row), 0);
        QCOMPARE(grid->cellText(row, 1), QString());
        QCOMPARE(grid->cellCount(row), 0);
        // An ignored write must not emit dataChanged either.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(order(*grid), (strings("a", "b")));
        // The real rows are untouched: cell 2 of row 1 still holds "b".
        QCOMPARE(grid->cellText(1, 2), QStringLiteral("b"));
    }

private:
    // Second name for order(); the sorting slot uses it for its before-sort check.
    static QStringList order_(const GridModel &grid) { return order(grid); }
};

QTEST_GUILESS_MAIN(TestGridModel)
#include "TestGridModel.moc"
