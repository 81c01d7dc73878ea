#include "metadata/ImageCells.h"
#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"

#include <QtTest>

class TestImageCells : public QObject
{
    Q_OBJECT

private:
    // A row as the row builder leaves it: every cell of the catalogue, all empty.
    static int addBuiltRow(GridModel &grid, const QString &file)
    {
        const int row = grid.addRow(QStringLiteral(TEST_DATA_DIR "/images/") + file, file);
        for (int k = 1; k <= ResultColumns::WorkingCell; ++k)
            grid.addCell(row);
        return row;
    }

private Q_SLOTS:
    void writesCellsAndKeys_data();
    void writesCellsAndKeys();
    void leavesOtherCellsAlone();
};

void TestImageCells::writesCellsAndKeys_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts");   // cells 33 to 40
    QTest::addColumn<QStringList>("tags");
    // The 640 x 480 colour JPEG: an empty page count and no key for it.
    QTest::newRow("jpeg 640x480") << "jpeg-640x480.jpg"
        << QStringList{"640", "480", "96", "96", "24 bit RGB", "RGB", "JPEG", ""}
        << QStringList{"00000640", "00000480", "00000096", "00000096", "24 bit RGB", "", "", ""};
    QTest::newRow("tiff 3 pages") << "tiff-3pages.tif"
        << QStringList{"8", "4", "300", "300", "Black and White", "White", "No Compression", "3"}
        << QStringList{"00000008", "00000004", "00000300", "00000300", "Black and White", "", "", "00000003"};
    // A resolution the file does not store shows 0 and sorts before every stored one.
    QTest::newRow("gif without resolution") << "gif-8bit.gif"
        << QStringList{"12", "9", "0", "0", "8 bit palettized", "palettized", "LZW", ""}
        << QStringList{"00000012", "00000009", "00000000", "00000000", "8 bit palettized", "", "", ""};
}

void TestImageCells::writesCellsAndKeys()
{
    QFETCH(QString, file);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, tags);
    GridModel grid;
    AddColumnHeaders(grid);
    const int row = addBuiltRow(grid, file);
    const ImageInfoResult result = GetImageInfo(grid.rowKey(row));
    QVERIFY(result.ok);
    AddImageInfo(grid, row, result.info);
    QStringList actualTexts, actualTags;
    for (int k = ResultColumns::Width; k <= ResultColumns::TifPageCount; ++k) {
        actualTexts << grid.cellText(row, k);
        actualTags << grid.cellTag(row, k);
    }
    QCOMPARE(actualTexts, texts);
    QCOMPARE(actualTags, tags);
}

void TestImageCells::leavesOtherCellsAlone()
{
    GridModel grid;
    AddColumnHeaders(grid);
    const int row = addBuiltRow(grid, QStringLiteral("bmp-1bit.bmp"));
    grid.setCellText(row, ResultColumns::Creator, QStringLiteral("kept"));
    const ImageInfoResult result = GetImageInfo(grid.rowKey(row));
    QVERIFY(result.ok);
    AddImageInfo(grid, row, result.info);
    QCOMPARE(grid.cellCount(row), ResultColumns::WorkingCell);
    QCOMPARE(grid.cellText(row, ResultColumns::Creator), QStringLiteral("kept"));
    QCOMPARE(grid.cellText(row, ResultColumns::WorkingCell), QString());
    QCOMPARE(grid.cellText(row, ResultColumns::BitDepth), QStringLiteral("Black and White"));
    QCOMPARE(grid.cellText(row, ResultColumns::ColorRep), QStringLiteral("White"));
}

QTEST_GUILESS_MAIN(TestImageCells)
#include "TestImageCells.moc"
