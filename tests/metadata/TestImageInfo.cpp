#include "metadata/ImageCodes.h"
#include "metadata/ImageInfo.h"
#include "support/ImageCells.h"
#include "metadata/images/ImageFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

#include <sys/stat.h>

class TestImageInfo : public QObject
{
    Q_OBJECT

private:
    static QString fixture(const QString &name)
    {
        return QStringLiteral(TEST_DATA_DIR "/images/") + name;
    }

private Q_SLOTS:
    void readsImages_data();
    void readsImages();
    void failsAsGetImageInfo_data();
    void failsAsGetImageInfo();
    void fifoDoesNotBlock();
    void recordsBeforeTheFirstImage_data();
    void pagesCountedWithinABound_data();
    void jpegOfEveryCodingProcess_data();
    void jpegOfEveryCodingProcess();
    void twelveBitFrameChecked_data();
    void twelveBitFrameChecked();
    void pagesCountedWithinABound();
    void recordsBeforeTheFirstImage();
    void memoryReadMatchesFileRead();
    void codeNamesOutsideTheFixtures_data();
    void codeNamesOutsideTheFixtures();
    void resolutionRounding_data();
    void resolutionRounding();
};

// Every image variant of the fixtures against the three code tables. The columns are the
// record's fields in its order; the page count is read for TIF only.
void TestImageInfo::readsImages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char *file, std::initializer_list<const char *> fields) {
        QTest::newRow(file) << QString::fromLatin1(file) << expectedCells(fields);
    };
    // file type, width, height, h-res, v-res, compression, image type, colour rep., pages
    row("bmp-1bit.bmp", {"BMP", "8", "4", "72", "72", "No Compression", "Black and White", "White", ""});
    row("bmp-4bit.bmp", {"BMP", "6", "4", "96", "96", "No Compression", "4 bit palettized", "palettized", ""});
    row("bmp-4bit-grey.bmp", {"BMP", "6", "4", "72", "72", "No Compression", "4 bit grayscale", "grayscale", ""});
    row("bmp-8bit.bmp", {"BMP", "5", "3", "72", "72", "No Compression", "8 bit palettized", "palettized", ""});
    row("bmp-8bit-grey.bmp", {"BMP", "5", "3", "72", "72", "No Compression", "8 bit grayscale", "grayscale", ""});
    // Only the 16 colours in use are looked at for grey.
    row("bmp-8bit-grey-used.bmp", {"BMP", "5", "3", "72", "72", "No Compression", "8 bit grayscale", "grayscale", ""});
    row("bmp-rle8.bmp", {"BMP", "7", "3", "72", "72", "Unknown", "8 bit palettized", "palettized", ""});
    row("bmp-rle4.bmp", {"BMP", "7", "3", "72", "72", "Unknown", "4 bit palettized", "palettized", ""});
    // Negative height (top-down), and 11811 / 5906 pixels per metre.
    row("bmp-24bit-topdown.bmp", {"BMP", "3", "5", "300", "150", "No Compression", "24 bit BGR", "BGR", ""});
    row("bmp-32bit.bmp", {"BMP", "3", "2", "72", "72", "No Compression", "24 bit BGR", "BGR", ""});
    row("bmp-32bit-bitfields.bmp", {"BMP", "3", "2", "72", "72", "No Compression", "24 bit BGR", "BGR", ""});
    row("bmp-32bit-rgba.bmp", {"BMP", "3", "2", "72", "72", "No Compression", "24 bit RGB", "RGB", ""});
    row("bmp-os2.bmp", {"BMP", "4", "2", "0", "0", "No Compression", "24 bit BGR", "BGR", ""});
    row("bmp-0dpi.bmp", {"BMP", "4", "2", "0", "0", "No Compression", "24 bit BGR", "BGR", ""});
    row("gif-bw.gif", {"GIF", "8", "8", "0", "0", "LZW", "Black and White", "White", ""});
    row("gif-4bit.gif", {"GIF", "10", "6", "0", "0", "LZW", "4 bit palettized", "palettized", ""});
    row("gif-4bit-grey.gif", {"GIF", "10", "6", "0", "0", "LZW", "4 bit grayscale", "grayscale", ""});
    row("gif-8bit.gif", {"GIF", "12", "9", "0", "0", "LZW", "8 bit palettized", "palettized", ""});
    row("gif-8bit-grey.gif", {"GIF", "12", "9", "0", "0", "LZW", "8 bit grayscale", "grayscale", ""});
    row("gif-local-table.gif", {"GIF", "7", "5", "0", "0", "LZW", "8 bit palettized", "palettized", ""});
    // The 640 x 480 colour JPEG: JPG, 24 bit RGB, JPEG, no page count.
    row("jpeg-640x480.jpg", {"JPG", "640", "480", "96", "96", "JPEG", "24 bit RGB", "RGB", ""});
    row("jpeg-grey.jpg", {"JPG", "8", "6", "72", "72", "JPEG", "8 bit grayscale", "grayscale", ""});
    row("jpeg-jfif-cm.jpg", {"JPG", "8", "6", "300", "300", "JPEG", "24 bit RGB", "RGB", ""});
    row("jpeg-jfif-aspect.jpg", {"JPG", "8", "6", "0", "0", "JPEG", "24 bit RGB", "RGB", ""});
    // EXIF (300 x 150 per inch) wins over the JFIF density (118 per cm).
    row("jpeg-exif.jpg", {"JPG", "8", "6", "300", "150", "JPEG", "24 bit RGB", "RGB", ""});
    // Four components, with the Adobe block's transform 0 (CMYK) and 2 (YCCK).
    row("jpeg-cmyk.jpg", {"JPG", "8", "6", "0", "0", "JPEG", "32 bit CMYK", "CMYK", ""});
    row("jpeg-ycck.jpg", {"JPG", "8", "6", "0", "0", "JPEG", "32 bit CMYK", "CMYK", ""});
    // 12-bit samples, which the decoding library refuses: the frame header and the JFIF
    // density are read without it.
    row("jpeg-12bit.jpg", {"JPG", "8", "6", "72", "72", "JPEG", "12 bit grayscale", "grayscale", ""});
    row("jpeg-12bit-rgb.jpg", {"JPG", "8", "6", "300", "300", "JPEG", "36 bit RGB", "RGB", ""});
    // Resolution words above 255: both bytes count.
    row("pcx-1bit.pcx", {"PCX", "16", "4", "300", "150", "Unknown", "Black and White", "White", ""});
    row("pcx-4bit-planes.pcx", {"PCX", "8", "4", "300", "150", "Unknown", "4 bit palettized", "palettized", ""});
    row("pcx-4bit-grey.pcx", {"PCX", "8", "4", "300", "150", "Unknown", "4 bit grayscale", "grayscale", ""});
    row("pcx-8bit.pcx", {"PCX", "6", "3", "300", "150", "Unknown", "8 bit palettized", "palettized", ""});
    row("pcx-8bit-grey.pcx", {"PCX", "6", "3", "300", "150", "Unknown", "8 bit grayscale", "grayscale", ""});
    row("pcx-24bit.pcx", {"PCX", "5", "3", "72", "72", "Unknown", "24 bit RGB", "RGB", ""});
    row("pcx-uncompressed.pcx", {"PCX", "5", "3", "96", "96", "No Compression", "24 bit RGB", "RGB", ""});
    // The first page's palette ends where the second page begins.
    row("dcx-3pages.dcx", {"DCX", "9", "7", "200", "200", "Unknown", "8 bit grayscale", "grayscale", ""});
    row("tiff-none-rgb.tif", {"TIF", "6", "4", "72", "72", "No Compression", "24 bit RGB", "RGB", "1"});
    row("tiff-lzw-rgb.tif", {"TIF", "6", "4", "72", "72", "LZW", "24 bit RGB", "RGB", "1"});
    row("tiff-lzw-bilevel.tif", {"TIF", "16", "8", "200", "100", "LZW", "Black and White", "White", "1"});
    row("tiff-packbits-grey.tif", {"TIF", "6", "4", "300", "300", "PackBits", "8 bit grayscale", "grayscale", "1"});
    row("tiff-ccitt-mh.tif", {"TIF", "16", "2", "300", "300", "Group3(Modified Huffman)", "Black and White", "White", "1"});
    row("tiff-g3-1d.tif", {"TIF", "16", "8", "200", "100", "Group3(1D)", "Black and White", "White", "1"});
    row("tiff-g3-2d.tif", {"TIF", "16", "8", "200", "100", "Group3(2D)", "Black and White", "White", "1"});
    row("tiff-g4.tif", {"TIF", "16", "8", "200", "100", "Group4(2D)", "Black and White", "White", "1"});
    row("tiff-jpeg-rgb.tif", {"TIF", "6", "4", "72", "72", "JPEG", "24 bit RGB", "RGB", "1"});
    row("tiff-deflate-grey.tif", {"TIF", "6", "4", "300", "300", "Deflate", "8 bit grayscale", "grayscale", "1"});
    row("tiff-deflate-old.tif", {"TIF", "6", "4", "300", "300", "Deflate", "8 bit grayscale", "grayscale", "1"});
    row("tiff-16bit.tif", {"TIF", "4", "2", "300", "300", "No Compression", "16 bit grayscale", "grayscale", "1"});
    row("tiff-16bit-rgb.tif", {"TIF", "4", "2", "150", "150", "No Compression", "48 bit RGB", "RGB", "1"});
    row("tiff-cmyk.tif", {"TIF", "4", "2", "300", "300", "No Compression", "32 bit CMYK", "CMYK", "1"});
    row("tiff-grey4.tif", {"TIF", "6", "4", "300", "300", "No Compression", "4 bit grayscale", "grayscale", "1"});
    row("tiff-palette4.tif", {"TIF", "5", "3", "300", "300", "No Compression", "4 bit palettized", "palettized", "1"});
    row("tiff-palette4-grey.tif", {"TIF", "5", "3", "300", "300", "No Compression", "4 bit grayscale", "grayscale", "1"});
    row("tiff-palette8.tif", {"TIF", "5", "3", "300", "300", "No Compression", "8 bit palettized", "palettized", "1"});
    row("tiff-rgba.tif", {"TIF", "4", "2", "300", "300", "No Compression", "24 bit RGB", "RGB", "1"});
    // Big-endian, resolution per centimetre (118/1 and 472/4).
    row("tiff-cm-bigendian.tif", {"TIF", "4", "2", "300", "300", "No Compression", "8 bit grayscale", "grayscale", "1"});
    row("tiff-no-unit.tif", {"TIF", "4", "2", "0", "0", "No Compression", "8 bit grayscale", "grayscale", "1"});
    row("tiff-no-resolution.tif", {"TIF", "4", "2", "0", "0", "No Compression", "8 bit grayscale", "grayscale", "1"});
    // TIFF sizes are unsigned 32-bit: 3,000,000,000 must not come out negative.
    row("tiff-wide.tif", {"TIF", "3000000000", "2", "300", "300", "No Compression", "8 bit grayscale", "grayscale", "1"});
    row("tiff-3pages.tif", {"TIF", "8", "4", "300", "300", "No Compression", "Black and White", "White", "3"});
    // Two directories that point at each other: counted once each, the read ends.
    row("tiff-directory-loop.tif", {"TIF", "8", "4", "300", "300", "No Compression", "Black and White", "White", "2"});
    // TIFF content reported as XIF gets no page count.
    row("xif-extended.xif", {"XIF", "8", "4", "300", "300", "No Compression", "Black and White", "White", ""});
}

void TestImageInfo::readsImages()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    const ImageInfoResult result = GetImageInfo(fixture(file));
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(imageCells(result.info), expected);
}

void TestImageInfo::failsAsGetImageInfo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    auto row = [](const char *file, int number, const char *description) {
        QTest::newRow(file) << QString::fromLatin1(file) << number << QString::fromLatin1(description);
    };
    // Image type code 0: the image type text has no third word.
    row("bmp-16bit.bmp", 9, "Subscript out of range");
    row("tiff-cmyk-16bit.tif", 9, "Subscript out of range");
    row("tiff-separated-inks.tif", 9, "Subscript out of range");
    row("tiff-cielab.tif", 9, "Subscript out of range");
    row("tiff-no-photometric.tif", 9, "Subscript out of range");
    // A text file named like a picture, and nothing at all.
    row("picture.gif", ImageErrors::NotAnImage, "Not an image file");
    row("empty-file.bmp", ImageErrors::NotAnImage, "Not an image file");
    row("no-such-file.jpg", ImageErrors::CannotOpen, "Cannot open the file: No such file or directory");
    row("", ImageErrors::NotRegularFile, "Not a regular file");   // the folder itself
    // Recognised, but no reader here decodes them (the compound file is told by its class id).
    row("fax-document.bin", ImageErrors::UnsupportedFormat, "Unsupported image format: AWD");
    row("sample.wif", ImageErrors::UnsupportedFormat, "Unsupported image format: WIF");
    row("broken-truncated.gif", ImageErrors::DamagedImage, "");
    row("broken-truncated.jpg", ImageErrors::DamagedImage, "");
    row("broken-truncated.tif", ImageErrors::DamagedImage, "");
    row("broken-header.bmp", ImageErrors::DamagedImage, "Damaged image file: the header is cut short");
    row("broken-palette.bmp", ImageErrors::DamagedImage, "Damaged image file: the colour table is cut short");
    row("broken-pcx-window.pcx", ImageErrors::DamagedImage, "Damaged image file: the image window is empty");
    row("broken-dcx-offset.dcx", ImageErrors::DamagedImage, "Damaged image file: the first page lies beyond the file's end");
}

void TestImageInfo::failsAsGetImageInfo()
{
    QFETCH(QString, file);
    QFETCH(int, number);
    QFETCH(QString, description);
    const ImageInfoResult result = GetImageInfo(fixture(file));
    QVERIFY(!result.ok);
    QCOMPARE(result.failure.source, QStringLiteral("GetImageInfo"));
    QCOMPARE(result.failure.number, number);
    if (description.isEmpty())
        QVERIFY(result.failure.description.startsWith(QLatin1String("Damaged image file: ")));
    else
        QCOMPARE(result.failure.description, description);
    QVERIFY(!result.failure.description.contains(QLatin1Char('\n')));
    // No half-filled record goes with a failure.
    QVERIFY(result.info.width.isEmpty() && result.info.imageType.isEmpty());
}

// Opening a FIFO for reading waits for a writer unless the reader refuses it first; a
// hang here ends in the test's timeout.
void TestImageInfo::fifoDoesNotBlock()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x.tif"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const ImageInfoResult result = GetImageInfo(path);
    QVERIFY(!result.ok);
    QCOMPARE(result.failure.number, int(ImageErrors::NotRegularFile));
    QCOMPARE(result.failure.source, QStringLiteral("GetImageInfo"));
}

void TestImageInfo::recordsBeforeTheFirstImage_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("subBlocks");
    QTest::addColumn<QString>("imageType");
    QTest::newRow("a comment") << 1 << 3 << "Black and White";
    QTest::newRow("a thousand comments") << 1000 << 3 << "Black and White";
    // Millions of records would hold the reader for seconds: it gives up, and says why.
    QTest::newRow("2,000,000 records") << 2000000 << 0 << "";
    QTest::newRow("one record of 3,000,000 sub-blocks") << 1 << 3000000 << "";
    QTest::newRow("just within the bound") << 1 << 2000000 << "Black and White";
}

// A GIF without a global colour table: the reader walks the records before the first
// image for its local table, within a bound.
void TestImageInfo::recordsBeforeTheFirstImage()
{
    QFETCH(int, records);
    QFETCH(int, subBlocks);
    QFETCH(QString, imageType);
    QByteArray gif("GIF89a\x0a\x00\x06\x00\x00\x00\x00", 13);
    const QByteArray comment = "\x21\xfe" + QByteArray("\x01x").repeated(subBlocks) + QByteArray(1, '\0');
    gif += comment.repeated(records);
    // The image: a two-colour local table and one pixel row of LZW data, then the trailer.
    gif += QByteArray("\x2c\x00\x00\x00\x00\x0a\x00\x06\x00\x80\x00\x00\x00\xff\xff\xff"
                      "\x02\x02\x44\x01\x00\x3b", 22);
    const ImageInfoResult result = GetImageInfoFromMemory(gif.constData(), size_t(gif.size()), QStringLiteral("many.gif"));
    if (imageType.isEmpty()) {
        QVERIFY(!result.ok);
        QCOMPARE(result.failure.number, int(ImageErrors::DamagedImage));
        QCOMPARE(result.failure.description,
                 QStringLiteral("Damaged image file: more than 4 MiB of records before the first image"));
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(result.info.width, QStringLiteral("10"));
    QCOMPARE(result.info.imageType, imageType);
}

namespace {

// A TIFF of one-pixel grey pages, each a directory of nine tags, chained in file order;
// classic or BigTIFF, little-endian.
QByteArray tiffOfPages(int pages, bool bigTiff)
{
    auto put = [](QByteArray &out, quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xff));
    };
    const int countBytes = bigTiff ? 8 : 2, entryBytes = bigTiff ? 20 : 12, offsetBytes = bigTiff ? 8 : 4;
    const int headerBytes = bigTiff ? 16 : 8;
    const quint64 pixelAt = quint64(headerBytes);
    const quint64 firstDirectory = pixelAt + 2;
    const struct { quint16 tag, type; quint64 value; } tags[] = {
        {256, 3, 1}, {257, 3, 1}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
        {273, 4, pixelAt}, {277, 3, 1}, {278, 3, 1}, {279, 4, 1}};
    const int directoryBytes = countBytes + 9 * entryBytes + offsetBytes;
    QByteArray out("II");
    if (bigTiff) {
        put(out, 43, 2);
        put(out, 8, 2);
        put(out, 0, 2);
        put(out, firstDirectory, 8);
    } else {
        put(out, 42, 2);
        put(out, firstDirectory, 4);
    }
    out.append(2, '\0');   // the pixel and a pad byte
    out.reserve(out.size() + qsizetype(pages) * directoryBytes);
    for (int p = 0; p < pages; ++p) {
        put(out, 9, countBytes);
        for (const auto &t : tags) {
            put(out, t.tag, 2);
            put(out, t.type, 2);
            put(out, 1, bigTiff ? 8 : 4);
            put(out, t.value, bigTiff ? 8 : 4);
        }
        const quint64 next = p + 1 < pages ? firstDirectory + quint64(p + 1) * quint64(directoryBytes) : 0;
        put(out, next, offsetBytes);
    }
    return out;
}

} // namespace

void TestImageInfo::pagesCountedWithinABound_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("bigTiff");
    QTest::addColumn<QString>("pageCount");
    QTest::newRow("one page") << 1 << false << "1";
    QTest::newRow("BigTIFF, three pages") << 3 << true << "3";
    QTest::newRow("65,536 pages") << 65536 << false << "65536";
    // Millions of directories would take seconds to count: past the bound the count is
    // unknown, and the other facts stay.
    QTest::newRow("65,537 pages") << 65537 << false << "";
}

void TestImageInfo::pagesCountedWithinABound()
{
    QFETCH(int, pages);
    QFETCH(bool, bigTiff);
    QFETCH(QString, pageCount);
    const QByteArray tiff = tiffOfPages(pages, bigTiff);
    const ImageInfoResult result = GetImageInfoFromMemory(tiff.constData(), size_t(tiff.size()), QStringLiteral("pages.tif"));
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(result.info.width, QStringLiteral("1"));
    QCOMPARE(result.info.imageType, QStringLiteral("8 bit grayscale"));
    QCOMPARE(result.info.pageCount, pageCount);
}

void TestImageInfo::jpegOfEveryCodingProcess_data()
{
    QTest::addColumn<int>("frameMarker");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("components");
    QTest::addColumn<QString>("imageType");   // empty: the read fails
    QTest::addColumn<QString>("failure");
    QTest::newRow("baseline") << 0xC0 << 8 << 1 << "8 bit grayscale" << "";
    QTest::newRow("progressive") << 0xC2 << 8 << 3 << "24 bit RGB" << "";
    QTest::newRow("arithmetic") << 0xC9 << 8 << 3 << "24 bit RGB" << "";
    // Processes the library does not decode: their frame header is read all the same.
    QTest::newRow("lossless") << 0xC3 << 8 << 1 << "8 bit grayscale" << "";
    QTest::newRow("hierarchical") << 0xC5 << 8 << 3 << "24 bit RGB" << "";
    QTest::newRow("lossless, arithmetic") << 0xCB << 8 << 3 << "24 bit RGB" << "";
    // Four components without an Adobe block: the decoder takes them as CMYK.
    QTest::newRow("baseline, 4 components") << 0xC0 << 8 << 4 << "32 bit CMYK" << "";
    // 12-bit samples, which the decoding library is not built for.
    QTest::newRow("extended, 12-bit grey") << 0xC1 << 12 << 1 << "12 bit grayscale" << "";
    QTest::newRow("progressive, 12-bit") << 0xC2 << 12 << 3 << "36 bit RGB" << "";
    QTest::newRow("lossless, 12-bit") << 0xC3 << 12 << 3 << "36 bit RGB" << "";
    // Kinds without an image type code fail at the colour representation, not as damaged
    // files.
    QTest::newRow("lossless, 16-bit") << 0xC3 << 16 << 1 << "" << "Subscript out of range";
    QTest::newRow("extended, 12-bit CMYK") << 0xC1 << 12 << 4 << "" << "Subscript out of range";
    QTest::newRow("baseline, 2 components") << 0xC0 << 8 << 2 << "" << "Subscript out of range";
}

// A JPEG of one frame of each coding process: SOI, a JFIF block of 300 dpi, the frame
// header (7 × 5), the scan header, a scan byte and EOI.
void TestImageInfo::jpegOfEveryCodingProcess()
{
    QFETCH(int, frameMarker);
    QFETCH(int, precision);
    QFETCH(int, components);
    QFETCH(QString, imageType);
    QFETCH(QString, failure);
    QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a46494600010101012c012c0000");
    const int frameLength = 8 + 3 * components;
    jpeg += char(0xff);
    jpeg += char(frameMarker);
    jpeg += char(frameLength >> 8);
    jpeg += char(frameLength & 0xff);
    jpeg += char(precision);
    jpeg += QByteArray::fromHex("00050007");
    jpeg += char(components);
    for (int c = 1; c <= components; ++c)
        jpeg += QByteArray(1, char(c)) + QByteArray::fromHex("1100");
    const int scanLength = 6 + 2 * components;
    jpeg += QByteArray::fromHex("ffda") + char(scanLength >> 8) + char(scanLength & 0xff) + char(components);
    for (int c = 1; c <= components; ++c)
        jpeg += QByteArray(1, char(c)) + QByteArray(1, '\0');
    jpeg += QByteArray::fromHex("003f00") + QByteArray::fromHex("00ffd9");

    const ImageInfoResult result = GetImageInfoFromMemory(jpeg.constData(), size_t(jpeg.size()), QStringLiteral("frame.jpg"));
    if (imageType.isEmpty()) {
        QVERIFY(!result.ok);
        QCOMPARE(result.failure.description, failure);
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    const QStringList facts = {result.info.width, result.info.height, result.info.horizontalResolution,
                               result.info.compression, result.info.imageType};
    QCOMPARE(facts, (QStringList{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("300"),
                                 QStringLiteral("JPEG"), imageType}));
}

// The decoding library never sees a 12-bit header, so our own read of it must refuse what
// the library would: a damaged frame header, or no scan after it.
void TestImageInfo::twelveBitFrameChecked_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QString>("problem");
    const QByteArray scan = QByteArray::fromHex("ffda000801010000003f0000ffd9");
    QTest::newRow("well formed") << QByteArray::fromHex("ffd8ffc1000b0c0005000701011100") + scan << "";
    QTest::newRow("no scan") << QByteArray::fromHex("ffd8ffc1000b0c0005000701011100ffd9")
                             << "the header ends before the image data";
    QTest::newRow("cut short after the frame") << QByteArray::fromHex("ffd8ffc1000b0c0005000701011100")
                                               << "the header ends before the image data";
    QTest::newRow("length beyond the components") << QByteArray::fromHex("ffd8ffc1000e0c0005000701011100000000") + scan
                                                  << "the frame header's length does not match its components";
    QTest::newRow("no width") << QByteArray::fromHex("ffd8ffc1000b0c0005000001011100") + scan
                              << "the frame header describes an empty image";
}

void TestImageInfo::twelveBitFrameChecked()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(QString, problem);
    const ImageInfoResult result = GetImageInfoFromMemory(jpeg.constData(), size_t(jpeg.size()), QStringLiteral("deep.jpg"));
    if (problem.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.failure.description));
        QCOMPARE(result.info.imageType, QStringLiteral("12 bit grayscale"));
        QCOMPARE(result.info.width, QStringLiteral("7"));
        return;
    }
    QVERIFY(!result.ok);
    QCOMPARE(result.failure.number, int(ImageErrors::DamagedImage));
    QCOMPARE(result.failure.description, QStringLiteral("Damaged image file: ") + problem);
}

// The fuzzer reads from memory; what it finds must hold for files too.
void TestImageInfo::memoryReadMatchesFileRead()
{
    const QStringList files = QDir(fixture(QString())).entryList(QDir::Files);
    QVERIFY(files.size() > 60);
    for (const QString &name : files) {
        QFile file(fixture(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const ImageInfoResult a = GetImageInfo(fixture(name));
        const ImageInfoResult b = GetImageInfoFromMemory(bytes.constData(), size_t(bytes.size()), name);
        QVERIFY2(a.ok == b.ok && a.failure.number == b.failure.number, qPrintable(name));
        QVERIFY2(a.info.fileType == b.info.fileType && a.info.width == b.info.width
                     && a.info.imageType == b.info.imageType && a.info.pageCount == b.info.pageCount,
                 qPrintable(name));
    }
}

// The names that no fixture produces, and the empty name of a code outside each table.
void TestImageInfo::codeNamesOutsideTheFixtures_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file 0") << ImageCodes::fileTypeName(0) << "Unknown";
    QTest::newRow("file 9") << ImageCodes::fileTypeName(9) << "WIF";
    QTest::newRow("file 13") << ImageCodes::fileTypeName(13) << "AVIF";
    QTest::newRow("file 14") << ImageCodes::fileTypeName(14) << "";
    QTest::newRow("file -1") << ImageCodes::fileTypeName(-1) << "";
    QTest::newRow("compression 7") << ImageCodes::compressionName(7) << "RBA";
    QTest::newRow("compression 10") << ImageCodes::compressionName(10) << "Deflate";
    QTest::newRow("compression 14") << ImageCodes::compressionName(14) << "AV1";
    QTest::newRow("compression 15") << ImageCodes::compressionName(15) << "";
    QTest::newRow("image type 0") << ImageCodes::imageTypeText(0) << "Unknown";
    QTest::newRow("image type 8") << ImageCodes::imageTypeText(8) << "16 bit grayscale";
    QTest::newRow("image type 14") << ImageCodes::imageTypeText(14) << "32 bit CMYK";
    QTest::newRow("image type 15") << ImageCodes::imageTypeText(15) << "";
}

void TestImageInfo::codeNamesOutsideTheFixtures()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestImageInfo::resolutionRounding_data()
{
    QTest::addColumn<qint64>("actual");
    QTest::addColumn<qint64>("expected");
    using namespace ImageReaders;
    QTest::newRow("2835 ppm") << dpiFromPixelsPerMetre(2835) << qint64(72);
    QTest::newRow("negative ppm") << dpiFromPixelsPerMetre(-2835) << qint64(0);
    QTest::newRow("118 per cm") << dpiFromRational(118, 1, 3) << qint64(300);
    QTest::newRow("half up") << dpiFromRational(145, 2, 2) << qint64(73);
    QTest::newRow("zero denominator") << dpiFromRational(300, 0, 2) << qint64(0);
    QTest::newRow("unit none") << dpiFromRational(300, 1, 1) << qint64(0);
    QTest::newRow("float cm") << dpiFromFloat(118.11, 3) << qint64(300);
    QTest::newRow("float NaN") << dpiFromFloat(std::nan(""), 2) << qint64(0);
    QTest::newRow("float huge") << dpiFromFloat(3.0e38, 2) << qint64(std::numeric_limits<qint32>::max());
}

void TestImageInfo::resolutionRounding()
{
    QFETCH(qint64, actual);
    QFETCH(qint64, expected);
    QCOMPARE(actual, expected);
}

QTEST_GUILESS_MAIN(TestImageInfo)
#include "TestImageInfo.moc"
