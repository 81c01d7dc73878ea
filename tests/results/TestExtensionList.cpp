/*
 * Checks extensionEntries, which lists the distinct extensions of a results grid. Each row gets
 * one extension in the Extension column. The entries come back trimmed, in proper case and without
 * duplicates or empty cells, sorted without regard to case.
 */
#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"
#include "results/ExtensionList.h"

#include "support/Strings.h"

#include <QTest>

class TestExtensionList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("case folded, none left out") << strings("doc", "DOC", "Jpg", "") << strings("Doc", "Jpg");
        QTest::newRow("sorted ignoring case") << strings("xls", "TIF", "bmp", "Doc")
                                              << strings("Bmp", "Doc", "Tif", "Xls");
        QTest::newRow("blanks trimmed") << strings(" txt ", "TXT") << strings("Txt");
        // Each word is capitalised on its own, so "tar gz" yields "Tar Gz".
        QTest::newRow("words in proper case") << strings("tar gz") << strings("Tar Gz");
        QTest::newRow("empty grid") << QStringList{} << QStringList{};
    }
    void entries()
    {
        QFETCH(QStringList, extensions);
        QFETCH(QStringList, entries);
        GridModel grid;
        AddColumnHeaders(grid);
        for (int i = 0; i < extensions.size(); ++i) {
            const int row = grid.addRow(QStringLiteral("/f%1").arg(i), QString());
            grid.setCellText(row, ResultColumns::Extension, extensions[i]);
        }
        QCOMPARE(extensionEntries(grid), entries);
    }
};

QTEST_GUILESS_MAIN(TestExtensionList)
#include "TestExtensionList.moc"
