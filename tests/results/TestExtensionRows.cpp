/*
 * Checks ExtensionRows::of, which finds the rows whose extension matches an entry and returns them
 * as runs of adjacent rows, each run given as its first and last row. The callback passed in runs
 * once per row visited. The first case counts those calls against the row count, and the second
 * uses the callback to change the grid during the walk.
 */
#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"
#include "results/ExtensionRows.h"

#include "support/Strings.h"

#include <QTest>

using Runs = ExtensionRows::Runs;
// Runs must be a registered metatype to serve as a data column.
Q_DECLARE_METATYPE(Runs)

class TestExtensionRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("letter case and blanks ignored")
            << strings("doc", "txt", "DOC", " doc ", "jpg", "Doc") << QStringLiteral("Doc")
            << Runs{{0, 0}, {2, 3}, {5, 5}};
        QTest::newRow("a longer extension is another one") << strings("docx", "do", "doc") << QStringLiteral("doc")
                                                           << Runs{{2, 2}};
        QTest::newRow("entry with blanks") << strings("tif", "TIF") << QStringLiteral(" Tif ") << Runs{{0, 1}};
        QTest::newRow("no row of the entry") << strings("txt", "csv") << QStringLiteral("Doc") << Runs{};
        QTest::newRow("empty grid") << QStringList{} << QStringLiteral("Doc") << Runs{};
    }
    void rows()
    {
        QFETCH(QStringList, extensions);
        QFETCH(QString, entry);
        QFETCH(Runs, runs);
        GridModel grid;
        AddColumnHeaders(grid);
        for (int i = 0; i < extensions.size(); ++i) {
            const int row = grid.addRow(QStringLiteral("/f%1").arg(i), QString());
            grid.setCellText(row, ResultColumns::Extension, extensions[i]);
        }
        int calls = 0;
        QCOMPARE(ExtensionRows::of(grid, entry, [&] { ++calls; }), runs);
        QCOMPARE(calls, extensions.size());
    }

    // The walk hands over to the window after every row; rows removed meanwhile end it
    // instead of being read past the end.
    void rowsRemovedDuringTheWalk()
    {
        GridModel grid;
        AddColumnHeaders(grid);
        for (int i = 0; i < 4; ++i)
            grid.setCellText(grid.addRow(QStringLiteral("/f%1").arg(i), QString()), ResultColumns::Extension,
                             QStringLiteral("doc"));
        // The callback clears the grid after the first row, so the walk keeps row 0 as a run and
        // stops instead of reading rows 1 to 3.
        const Runs runs = ExtensionRows::of(grid, QStringLiteral("doc"), [&] {
            if (grid.rows() == 4)
                grid.clearRows();
        });
        QCOMPARE(runs, (Runs{{0, 0}}));
    }
};

QTEST_GUILESS_MAIN(TestExtensionRows)
#include "TestExtensionRows.moc"
