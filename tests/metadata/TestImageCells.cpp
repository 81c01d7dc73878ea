/*
 * Checks the grid text, sort key and export text that ColumnTable gives for each image column of
 * three fixture pictures. The data function lists the expected strings per file. The test reads
 * the file with GetImageInfo, builds a ColumnTable::Source over the result, and collects all three
 * values for every cell from FirstImage to LastImage in order.
 */
#include "metadata/ColumnTable.h"
#include "metadata/ImageInfo.h"
#include "platform/Volumes.h"

#include "support/Strings.h"

#include <QTest>

class TestImageCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsAndKeys_data();
    void textsAndKeys();
};

void TestImageCells::textsAndKeys_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts");   // columns 34 to 41 (cells 33 to 40)
    // Numeric cells key as eight-digit zero-padded text, so 640 gives "00000640" and sorts as a
    // string. The colour representation and compression cells, and an empty page count, key as "".
    QTest::addColumn<QStringList>("tags");
    // The 640 x 480 colour JPEG: an empty page count and no key for it.
    QTest::newRow("jpeg 640x480") << "jpeg-640x480.jpg"
        << strings("640", "480", "96", "96", "24 bit RGB", "RGB", "JPEG", "")
        << strings("00000640", "00000480", "00000096", "00000096", "24 bit RGB", "", "", "");
    // Only the TIFF has a page count, so its last cell holds 3 and keys as "00000003".
    QTest::newRow("tiff 3 pages") << "tiff-3pages.tif"
        << strings("8", "4", "300", "300", "Black and White", "White", "No Compression", "3")
        << strings("00000008", "00000004", "00000300", "00000300", "Black and White", "", "", "00000003");
    // A resolution the file does not store shows 0 and sorts before every stored one.
    QTest::newRow("gif without resolution") << "gif-8bit.gif"
        << strings("12", "9", "0", "0", "8 bit palettized", "palettized", "LZW", "")
        << strings("00000012", "00000009", "00000000", "00000000", "8 bit palettized", "", "", "");
}

void TestImageCells::textsAndKeys()
{
    QFETCH(QString, file);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, tags);
    const QString path = QStringLiteral(TEST_DATA_DIR "/images/") + file;
    const ImageInfoResult result = GetImageInfo(path);
    // The source is built from result.info, so the read must succeed first.
    QVERIFY(result.ok);
    const ColumnTable::Source source(path, nullptr, DriveType::Fixed, &result.info);
    QStringList actualTexts, actualTags, exported;
    for (int n = ColumnTable::FirstImage; n <= ColumnTable::LastImage; ++n) {
        actualTexts << ColumnTable::gridText(source, n);
        actualTags << ColumnTable::gridKey(source, n);
        exported << ColumnTable::exportText(source, n);
    }
    QCOMPARE(actualTexts, texts);
    QCOMPARE(actualTags, tags);
    // Exported text is expected to equal the grid text in every image cell, the empty page count
    // included.
    QCOMPARE(exported, texts);
}

QTEST_GUILESS_MAIN(TestImageCells)
#include "TestImageCells.moc"
