/*
 * Tests the PNG and WebP header readers, on fixture files and on bytes built in memory. The
 * helpers in the anonymous namespace assemble PNG chunks with their CRCs, RIFF chunks with their
 * pad bytes, a small TIFF directory holding a resolution, and lossless, extended and
 * animation-frame WebP headers. The data-driven slots pass these bytes to GetImageInfoFromMemory
 * through readMemory, or write them to disk for GetImageInfo. Each row then compares the fields
 * read or, for damaged input, the failure's number or text. The last slot runs recognition and one
 * reader by hand on a file descriptor, to count how often the file is read.
 */
#include "core/UniqueFd.h"
#include "metadata/ImageInfo.h"
#include "support/ImageCells.h"
#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageFormat.h"
#include "metadata/images/ImageSource.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>

namespace {

// TEST_DATA_DIR must expand to a string literal, since it is joined to "/images/" at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(TEST_DATA_DIR "/images/") + QLatin1String(name);
}

// Big-endian, as PNG stores its lengths, sizes and CRCs: 13 gives the bytes 00 00 00 0D.
QByteArray be32(quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// Little-endian, as RIFF and the TIFF directory below use: 8 gives 08 00 00 00.
QByteArray le32(quint32 value)
{
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return QByteArray(bytes, 4);
}

// The CRC-32 that PNG chunks carry: the register starts at all ones and is inverted at the end,
// and each byte is folded in one bit at a time.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the reflected
        // polynomial 0xEDB88320 is applied only on a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, not the type or the CRC, and the CRC covers type and data. An
// empty chunk such as IEND is therefore 12 bytes, and the IHDR built below is 4 + 4 + 13 + 4 = 25.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    return be32(quint32(data.size())) + typed + be32(crc32(typed));
}

// A PNG of the given header, the chunks between header and image data, and an image
// data chunk whose contents no header reader looks at.
QByteArray png(int colourType, int depth, const QByteArray &chunks = QByteArray(), quint32 width = 6,
               quint32 height = 4)
{
    // IHDR's thirteen bytes: width, height, bit depth and colour type, then the compression,
    // filter and interlace methods, all left at 0.
    QByteArray ihdr = be32(width) + be32(height);
    ihdr += char(depth);
    ihdr += char(colourType);
    ihdr += QByteArray(3, '\0');
    // The 8-byte signature and the 25-byte IHDR chunk end at offset 33, where the tests cut with
    // left(33). IDAT takes 20 bytes and IEND the last 12, so right(32) takes both.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + chunks
        + pngChunk("IDAT", QByteArray::fromHex("789c030000000001")) + pngChunk("IEND", QByteArray());
}

// PLTE data of three bytes per entry, with red and blue stepping evenly from 0 to 255: for 4
// entries, 0, 85, 170 and 255. Green equals them when grey is set and is 255 - i otherwise. qMax
// keeps a single entry from dividing by zero.
QByteArray palette(int entries, bool grey)
{
    QByteArray out;
    for (int i = 0; i < entries; ++i) {
        const char v = char(i * 255 / qMax(1, entries - 1));
        out += QByteArray(1, v) + QByteArray(1, grey ? v : char(255 - i)) + QByteArray(1, v);
    }
    return out;
}

// pHYs holds pixels per unit for x and y, then a unit byte, where 1 means metre and 0 gives only
// an aspect ratio. 3780 per metre is 96.012 per inch and reads as 96; 11811 is 299.9994 and reads
// as 300.
QByteArray phys(quint32 x, quint32 y, int unit)
{
    return pngChunk("pHYs", be32(x) + be32(y) + QByteArray(1, char(unit)));
}

// A TIFF header and one directory: X and Y resolution per inch, little-endian.
QByteArray tiffResolution(quint32 x, quint32 y)
{
    // Explicit results: string-builder expressions must not outlive their parts.
    auto le16 = [](quint16 v) -> QByteArray { return QByteArray(1, char(v)) + QByteArray(1, char(v >> 8)); };
    // Each directory entry is 12 bytes: tag, field type, a count of 1, and the value or the offset
    // to it.
    auto entry = [&](quint16 tag, quint16 type, quint32 value) -> QByteArray {
        return le16(tag) + le16(type) + le32(1) + le32(value);
    };
    // Where the two rationals start: 8 bytes of header, 2 of entry count, 36 for three entries and
    // 4 for the zero next-directory offset make 50. The Y rational follows 8 bytes later.
    const quint32 values = 8 + 2 + 3 * 12 + 4;
    // Tags 0x011A and 0x011B are the X and Y resolution as rationals (type 5), pointing at x/1 and
    // y/1. Tag 0x0128 is the resolution unit as a short (type 3) of 2, inches. The header's
    // le32(8) places the directory right after the header.
    return QByteArray("II*\0", 4) + le32(8) + le16(3) + entry(0x011A, 5, values) + entry(0x011B, 5, values + 8)
        + entry(0x0128, 3, 2) + le32(0) + le32(x) + le32(1) + le32(y) + le32(1);
}

// The size field counts only the data. An odd payload gets one zero pad byte so that the next
// chunk starts on an even offset, which makes "abc" take 8 + 3 + 1 = 12 bytes.
QByteArray riffChunk(const char *type, const QByteArray &data)
{
    QByteArray out = QByteArray(type, 4) + le32(quint32(data.size())) + data;
    if (data.size() & 1)
        out += '\0';
    return out;
}

// The RIFF size covers "WEBP" and the chunks, not the eight bytes of "RIFF" and the size field
// itself.
QByteArray webp(const QByteArray &chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WEBP" + chunks;
}

// A lossless header of the given size; the rest of the bitstream is not looked at.
QByteArray vp8l(int width, int height)
{
    // 0x2f is the lossless signature byte. Width - 1 fills the low 14 bits and height - 1 the next
    // 14, so 16384 is the largest side (16383 in each field); 9 x 6 gives 8 | 5 << 14.
    const quint32 bits = quint32(width - 1) | (quint32(height - 1) << 14);
    return QByteArray(1, '\x2f') + le32(bits) + QByteArray(8, '\0');
}

QByteArray vp8x(quint8 flags, int width, int height)
{
    // A flags byte, three reserved bytes, then canvas width - 1 and height - 1 as 24-bit
    // little-endian values, for 10 bytes of data in an 18-byte chunk. A side of 2^24 stores
    // 0xFFFFFF, the most three bytes hold.
    QByteArray data(1, char(flags));
    data += QByteArray(3, '\0');
    data += le32(quint32(width - 1)).left(3) + le32(quint32(height - 1)).left(3);
    return riffChunk("VP8X", data);
}

// 16 zero bytes of frame header ahead of the frame's own chunks; the rows look only at which
// chunks follow.
QByteArray anmf(const QByteArray &frameChunks)
{
    return riffChunk("ANMF", QByteArray(16, '\0') + frameChunks);
}

ImageInfoResult readMemory(const QByteArray &bytes, const char *name)
{
    return GetImageInfoFromMemory(bytes.constData(), std::size_t(bytes.size()), QLatin1String(name));
}

} // namespace

// Each _data slot adds columns and rows, and its test slot runs once per row, fetching the row's
// values with QFETCH.
class TestPngWebpImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsFixtures_data();
    void readsFixtures();
    void pngColourTypeAndDepth_data();
    void pngColourTypeAndDepth();
    void pngResolution_data();
    void pngResolution();
    void pngWalkEnds_data();
    void pngWalkEnds();
    void pngByteBoundKeepsTheHeader();
    void webpWalk_data();
    void webpWalk();
    void smallFilesCostOneRead_data();
    void smallFilesCostOneRead();
};

// Each fixture against the record's fields: file type, width, height, h-res, v-res,
// compression, image type, colour representation, pages (or, for a failure, its text).
void TestPngWebpImages::readsFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    // The row is named after the file. A failure row has a single cell, its expected text.
    auto row = [](const char *file, std::initializer_list<const char *> fields) {
        QTest::newRow(file) << fixture(file) << expectedCells(fields);
    };
    row("png-rgb-96dpi.png", {"PNG", "7", "5", "96", "96", "Deflate", "24 bit RGB", "RGB", ""});
    row("png-grey16.png", {"PNG", "4", "3", "0", "0", "Deflate", "16 bit grayscale", "grayscale", ""});
    // pHYs of unit 0 is there, so the EXIF block's 300 dpi is not asked.
    row("png-rgba16-aspect.png", {"PNG", "4", "3", "0", "0", "Deflate", "48 bit RGB", "RGB", ""});
    row("png-palette8-grey.png", {"PNG", "6", "4", "0", "0", "Deflate", "8 bit grayscale", "grayscale", ""});
    row("png-palette4.png", {"PNG", "6", "4", "0", "0", "Deflate", "4 bit palettized", "palettized", ""});
    // Big-endian EXIF after a text chunk.
    row("png-exif.png", {"PNG", "6", "4", "300", "150", "Deflate", "8 bit grayscale", "grayscale", ""});
    row("png-cgbi.png", {"PNG", "5", "3", "300", "300", "Deflate", "24 bit RGB", "RGB", ""});
    row("webp-lossy.webp", {"WEBP", "7", "5", "0", "0", "WebP lossy", "24 bit RGB", "RGB", ""});
    row("webp-lossless.webp", {"WEBP", "300", "200", "0", "0", "WebP lossless", "24 bit RGB", "RGB", ""});
    // Alpha chunk before the lossy bitstream; EXIF per centimetre (118 and 59).
    row("webp-extended-exif.webp", {"WEBP", "7", "5", "300", "150", "WebP lossy", "24 bit RGB", "RGB", ""});
    row("webp-exif-prefixed.webp", {"WEBP", "9", "6", "300", "300", "WebP lossless", "24 bit RGB", "RGB", ""});
    // The canvas, and the first frame's coding (lossless; the second frame is lossy).
    row("webp-animated.webp", {"WEBP", "20", "10", "0", "0", "WebP lossless", "24 bit RGB", "RGB", ""});
    // An ICC profile of odd size first: the pad byte is skipped.
    row("webp-icc-first.webp", {"WEBP", "9", "6", "0", "0", "WebP lossless", "24 bit RGB", "RGB", ""});
    row("webp-riff-size-lies.webp", {"WEBP", "7", "5", "0", "0", "WebP lossy", "24 bit RGB", "RGB", ""});
    row("broken-truncated.png", {"Damaged image file: the file ends before the image data"});
    row("broken-truncated.webp", {"Damaged image file: the lossy frame header is cut short"});
}

void TestPngWebpImages::readsFixtures()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    const ImageInfoResult result = GetImageInfo(file);
    // A one-cell list marks a failure row. The read must fail with the DamagedImage number and
    // exactly that text, and no fields are compared.
    if (expected.size() == 1) {
        QVERIFY(!result.ok);
        QCOMPARE(result.failure.number, int(ImageErrors::DamagedImage));
        QCOMPARE(result.failure.description, expected.first());
        return;
    }
    // QVERIFY2 prints the failure's text when a read that should succeed does not.
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(imageCells(result.info), expected);
}

void TestPngWebpImages::pngColourTypeAndDepth_data()
{
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArray>("chunks");
    QTest::addColumn<QString>("imageType");   // empty: no code, the read fails
    const QByteArray none;
    // Depth 1 greyscale has its own name, and depths 2 and 4 both come out as "4 bit grayscale".
    QTest::newRow("grey 1") << 0 << 1 << none << "Black and White";
    QTest::newRow("grey 2") << 0 << 2 << none << "4 bit grayscale";
    QTest::newRow("grey 4") << 0 << 4 << none << "4 bit grayscale";
    QTest::newRow("grey 8") << 0 << 8 << none << "8 bit grayscale";
    QTest::newRow("grey 16") << 0 << 16 << none << "16 bit grayscale";
    // Alpha adds nothing to the name: colour types 4 and 6 report the same as 0 and 2.
    QTest::newRow("grey+alpha 8") << 4 << 8 << none << "8 bit grayscale";
    QTest::newRow("grey+alpha 16") << 4 << 16 << none << "16 bit grayscale";
    // RGB counts all three channels, so depth 8 is 24 bit and depth 16 is 48 bit.
    QTest::newRow("RGB 8") << 2 << 8 << none << "24 bit RGB";
    QTest::newRow("RGB 16") << 2 << 16 << none << "48 bit RGB";
    QTest::newRow("RGBA 8") << 6 << 8 << none << "24 bit RGB";
    QTest::newRow("RGBA 16") << 6 << 16 << none << "48 bit RGB";
    // A palette image is called grayscale only when its entries have equal red, green and blue.
    // Depth 1 is "Black and White" even with the coloured 2-entry palette.
    QTest::newRow("palette 1") << 3 << 1 << pngChunk("PLTE", palette(2, false)) << "Black and White";
    QTest::newRow("palette 2") << 3 << 2 << pngChunk("PLTE", palette(4, false)) << "4 bit palettized";
    QTest::newRow("palette 2, grey") << 3 << 2 << pngChunk("PLTE", palette(4, true)) << "4 bit grayscale";
    QTest::newRow("palette 4, grey") << 3 << 4 << pngChunk("PLTE", palette(16, true)) << "4 bit grayscale";
    QTest::newRow("palette 8") << 3 << 8 << pngChunk("PLTE", palette(256, false)) << "8 bit palettized";
    QTest::newRow("palette 8, grey") << 3 << 8 << pngChunk("PLTE", palette(256, true)) << "8 bit grayscale";
    // Every entry counts, the last one too.
    QTest::newRow("palette 8, last entry coloured")
        << 3 << 8 << pngChunk("PLTE", palette(20, true) + QByteArray("\x01\x02\x03", 3)) << "8 bit palettized";
    // A suggested palette of an RGB image says nothing about its colours.
    QTest::newRow("RGB 8, grey suggested palette") << 2 << 8 << pngChunk("PLTE", palette(16, true)) << "24 bit RGB";
    // Pairings the format does not allow have no code.
    QTest::newRow("RGB 4") << 2 << 4 << none << "";
    // Depth 16 is not allowed with a palette, so the PLTE chunk in this row makes no difference.
    QTest::newRow("palette 16") << 3 << 16 << pngChunk("PLTE", palette(16, false)) << "";
    QTest::newRow("colour type 5") << 5 << 8 << none << "";
}

void TestPngWebpImages::pngColourTypeAndDepth()
{
    QFETCH(int, colourType);
    QFETCH(int, depth);
    QFETCH(QByteArray, chunks);
    QFETCH(QString, imageType);
    // The row's chunks go between IHDR and IDAT of a 6 x 4 image.
    const ImageInfoResult result = readMemory(png(colourType, depth, chunks), "table.png");
    if (imageType.isEmpty()) {
        QVERIFY(!result.ok);
        // A pairing without a code fails with SubscriptOutOfRange, not DamagedImage.
        QCOMPARE(result.failure.number, int(ImageErrors::SubscriptOutOfRange));
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(result.info.imageType, imageType);
    // Every successful row reports Deflate.
    QCOMPARE(result.info.compression, QStringLiteral("Deflate"));
}

void TestPngWebpImages::pngResolution_data()
{
    QTest::addColumn<QByteArray>("chunks");
    QTest::addColumn<QByteArray>("afterImageData");
    QTest::addColumn<QString>("resolution");   // horizontal x vertical
    const QByteArray exif = pngChunk("eXIf", tiffResolution(300, 150));
    // x and y are read separately: 3780 and 11811 per metre give 96 and 300 per inch.
    QTest::newRow("pHYs per metre") << phys(3780, 11811, 1) << QByteArray() << "96x300";
    QTest::newRow("pHYs without a unit") << phys(3780, 3780, 0) << QByteArray() << "0x0";
    QTest::newRow("EXIF when there is no pHYs") << exif << QByteArray() << "300x150";
    // When both are present, pHYs is used and EXIF is not, whichever comes first.
    QTest::newRow("pHYs after EXIF still wins") << exif + phys(3780, 3780, 1) << QByteArray() << "96x96";
    QTest::newRow("pHYs without a unit still wins") << exif + phys(3780, 3780, 0) << QByteArray() << "0x0";
    // PNG's EXIF block starts at the TIFF header; a JPEG-style one is not a TIFF header.
    QTest::newRow("EXIF with a JPEG header") << pngChunk("eXIf", QByteArray("Exif\0\0", 6) + tiffResolution(300, 150))
                                             << QByteArray() << "0x0";
    // 30 bytes end inside the second directory entry and before the rationals at offset 50, so no
    // resolution is read.
    QTest::newRow("EXIF cut short") << pngChunk("eXIf", tiffResolution(300, 150).left(30)) << QByteArray() << "0x0";
    // Chunks after IDAT are not read for resolution, so pHYs and EXIF placed there leave 0x0.
    QTest::newRow("nothing before the image data") << QByteArray() << exif + phys(3780, 3780, 1) << "0x0";
    // The densities are unsigned: the largest does not come out negative, nor as 0.
    QTest::newRow("pHYs of 2^32-1 per metre") << phys(0xFFFFFFFFu, 1, 1) << QByteArray() << "109092169x0";
}

void TestPngWebpImages::pngResolution()
{
    QFETCH(QByteArray, chunks);
    QFETCH(QByteArray, afterImageData);
    QFETCH(QString, resolution);
    QByteArray bytes = png(2, 8, chunks);
    // IEND is the last 12 bytes, so inserting at size - 12 puts the extra chunks after IDAT.
    bytes.insert(bytes.size() - 12, afterImageData);   // before IEND
    const ImageInfoResult result = readMemory(bytes, "res.png");
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(result.info.horizontalResolution + QLatin1Char('x') + result.info.verticalResolution, resolution);
}

void TestPngWebpImages::pngWalkEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("outcome");   // the resolution read, or the failure's text
    // An empty tEXt chunk is 12 bytes. With IHDR first, 998 of them make pHYs the file's 1,000th
    // chunk.
    const QByteArray filler = pngChunk("tEXt", QByteArray());
    const QByteArray ppi96 = phys(3780, 3780, 1);
    QTest::newRow("pHYs after 998 other chunks") << png(2, 8, filler.repeated(998) + ppi96) << "96";
    // Past 1,000 chunks the walk stops: the header's facts stand, the resolution is 0.
    QTest::newRow("pHYs after a million chunks") << png(2, 8, filler.repeated(1000000) + ppi96) << "0";
    // The largest unsigned width and a height of 2^31 - 1 are accepted, and the width is reported
    // unsigned.
    QTest::newRow("width and height as stored") << png(0, 8, QByteArray(), 0xFFFFFFFFu, 0x7FFFFFFFu) << "0";
    // A bare chunk header claiming 2^31 bytes, followed directly by the real IDAT and IEND.
    const QByteArray huge = be32(0x80000000u) + "tEXt";
    // Lengths of 2^31 and above fail on the length itself. 2^31 - 1 passes that check and fails
    // instead because the file ends first.
    QTest::newRow("chunk length 2^31")
        << png(2, 8, huge) << "Damaged image file: a chunk length of 2147483648 is beyond the format's limit";
    QTest::newRow("chunk length 2^32-1")
        << png(2, 8, be32(0xFFFFFFFFu) + "IDAT") << "Damaged image file: a chunk length of 4294967295 is beyond the format's limit";
    QTest::newRow("chunk length 2^31-1 in a small file")
        << png(2, 8, be32(0x7FFFFFFFu) + "tEXt") << "Damaged image file: the file ends before the image data";
    const QByteArray whole = png(2, 8, ppi96);
    // 20 bytes end inside the IHDR chunk, which spans offsets 8 to 33. This and the bare signature
    // both report the header as cut short.
    QTest::newRow("cut inside the header chunk") << whole.left(20) << "Damaged image file: the header is cut short";
    QTest::newRow("signature only") << whole.left(8) << "Damaged image file: the header is cut short";
    // 33 bytes are exactly the signature and IHDR: the header is whole, but no IDAT follows.
    QTest::newRow("cut after the header chunk") << whole.left(33) << "Damaged image file: the file ends before the image data";
    QByteArray noHeader = whole;
    // Offset 12 is the first chunk's type, so renaming IHDR to tEXt leaves no header chunk first.
    noHeader.replace(12, 4, "tEXt");
    QTest::newRow("no header chunk") << noHeader << "Damaged image file: the header chunk is missing";
}

void TestPngWebpImages::pngWalkEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcome);
    const ImageInfoResult result = readMemory(bytes, "walk.png");
    // Outcomes that start with "Damaged" are failure texts; the others are the horizontal
    // resolution.
    if (outcome.startsWith(QLatin1String("Damaged"))) {
        QVERIFY(!result.ok);
        QCOMPARE(result.failure.description, outcome);
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(result.info.horizontalResolution, outcome);
    // Either width can occur: 6 from png()'s default, or 4294967295 from the row that stores the
    // largest width.
    QVERIFY(result.info.width == QLatin1String("6") || result.info.width == QLatin1String("4294967295"));
}

// A chunk of 65 MiB before pHYs: the walk stops at the byte bound and keeps the header's
// facts. The file is sparse, so the test writes a few hundred bytes.
void TestPngWebpImages::pngByteBoundKeepsTheHeader()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.png"));
    const quint32 large = 65u * 1024 * 1024;
    // The signature and IHDR of a 16-bit greyscale image, then a chunk header claiming 65 MiB of
    // zTXt data.
    const QByteArray start = png(0, 16).left(33) + be32(large) + "zTXt";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(start), qint64(start.size()));
    // Growing the file fills the 65 MiB of chunk data and its 4 CRC bytes with zeros without
    // writing them. The next write then lands where the following chunk header must start.
    QVERIFY(file.resize(start.size() + qint64(large) + 4));
    QVERIFY(file.seek(file.size()));
    // right(32) takes IDAT (20 bytes) and IEND (12), so pHYs sits after the large chunk and before
    // the image data.
    const QByteArray rest = phys(3780, 3780, 1) + png(0, 16).right(12 + 12 + 8);
    QCOMPARE(file.write(rest), qint64(rest.size()));
    file.close();

    const ImageInfoResult result = GetImageInfo(path);
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    // The type comes from IHDR, which is read before the large chunk.
    QCOMPARE(result.info.imageType, QStringLiteral("16 bit grayscale"));
    QCOMPARE(result.info.horizontalResolution, QStringLiteral("0"));
}

void TestPngWebpImages::webpWalk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("outcome");   // "width x height, compression, resolution", or the failure
    // One 9 x 6 lossless bitstream chunk is reused across rows. In VP8X, flag 0x08 marks EXIF and
    // 0x02 marks animation.
    const QByteArray lossless = riffChunk("VP8L", vp8l(9, 6));
    const QByteArray exif = riffChunk("EXIF", tiffResolution(300, 150));
    const quint8 exifFlag = 0x08, animation = 0x02;
    // The largest sizes each header can hold.
    QTest::newRow("lossless, 16384 x 16384") << webp(riffChunk("VP8L", vp8l(16384, 16384)))
                                             << "16384x16384, WebP lossless, 0";
    // The canvas size is reported, not the 9 x 6 of the lossless chunk behind it.
    QTest::newRow("canvas of 2^24 x 2^24") << webp(vp8x(0, 1 << 24, 1 << 24) + lossless)
                                           << "16777216x16777216, WebP lossless, 0";
    QTest::newRow("lossy frame size without its scale bits")
        << webp(riffChunk("VP8 ", QByteArray::fromHex("300100" "9d012a" "ffff" "07c0") + QByteArray(12, '\0')))
        << "16383x7, WebP lossy, 0";
    // The EXIF chunk lies behind every frame of an animation; past 1,000 chunks it is not
    // looked for.
    QTest::newRow("EXIF after 900 frames")
        << webp(vp8x(animation | exifFlag, 9, 6) + anmf(lossless).repeated(900) + exif) << "9x6, WebP lossless, 300";
    QTest::newRow("EXIF after 1,000 frames")
        << webp(vp8x(animation | exifFlag, 9, 6) + anmf(lossless).repeated(1000) + exif) << "9x6, WebP lossless, 0";
    // The first frame holds only an alpha chunk, so the coding comes from the second frame's lossy
    // bitstream, and the size from the canvas.
    QTest::newRow("an animation frame without a bitstream first")
        << webp(vp8x(animation, 9, 6) + anmf(riffChunk("ALPH", "x")) + anmf(riffChunk("VP8 ", QByteArray::fromHex("3001009d012a09000600") + QByteArray(12, '\0'))))
        << "9x6, WebP lossy, 0";
    QByteArray shortRiff = webp(lossless);
    // Bytes 4 to 8 hold the RIFF size. Set to 4, it covers only "WEBP", yet the chunks after it
    // are still read.
    shortRiff.replace(4, 4, le32(4));
    QTest::newRow("RIFF size too small") << shortRiff << "9x6, WebP lossless, 0";
    QTest::newRow("no bitstream") << webp(vp8x(0, 9, 6) + riffChunk("ICCP", "abc"))
                                  << "Damaged image file: the file holds no image data";
    // The bitstream lies past the 1,000-chunk limit. Unlike the late EXIF rows, this read fails,
    // because no image data was found.
    QTest::newRow("a million empty chunks")
        << webp(riffChunk("JUNK", QByteArray()).repeated(1000000) + lossless)
        << "Damaged image file: no image data in the first 1000 chunks";
    // Sixteen zero bytes give a lossy chunk with no start code and, in the next row, a lossless
    // chunk without the 0x2f signature.
    QTest::newRow("lossy without a start code")
        << webp(riffChunk("VP8 ", QByteArray(16, '\0'))) << "Damaged image file: the lossy frame header has no start code";
    QTest::newRow("lossless without its signature")
        << webp(riffChunk("VP8L", QByteArray(16, '\0'))) << "Damaged image file: the lossless header has no signature";
    QTest::newRow("extended header cut short")
        << webp(vp8x(0, 9, 6)).left(20) << "Damaged image file: the extended header is cut short";
    // The chunk claims 2^32 - 1 bytes but only two follow; the failure names the short lossless
    // header, not the size.
    QTest::newRow("chunk size beyond the file") << webp(QByteArray("VP8L") + le32(0xFFFFFFFFu) + "\x2f\x08")
                                                << "Damaged image file: the lossless header is cut short";
}

void TestPngWebpImages::webpWalk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcome);
    const ImageInfoResult result = readMemory(bytes, "walk.webp");
    if (outcome.startsWith(QLatin1String("Damaged"))) {
        QVERIFY(!result.ok);
        QCOMPARE(result.failure.description, outcome);
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    const ImageInfo &i = result.info;
    // Width, height, compression and horizontal resolution are joined into one string, so each row
    // states them together.
    QCOMPARE(QStringLiteral("%1x%2, %3, %4").arg(i.width, i.height, i.compression, i.horizontalResolution), outcome);
    // Every successful row reports 24 bit RGB.
    QCOMPARE(i.imageType, QStringLiteral("24 bit RGB"));
}

void TestPngWebpImages::smallFilesCostOneRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("PNG with EXIF") << fixture("png-exif.png");
    QTest::newRow("WebP with EXIF") << fixture("webp-extended-exif.webp");
}

// A small picture's headers, recognition included, come from one read of the file.
void TestPngWebpImages::smallFilesCostOneRead()
{
    QFETCH(QString, file);
    const UniqueFd fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC));
    QVERIFY(fd);
    // The source is given the size from QFileInfo and counts its reads of the file through
    // fileReads().
    FdImageSource source(fd.get(), QFileInfo(file).size());
    ImageFacts facts;
    QString problem;
    const qint32 type = ImageFormat::recognise(source, file);
    // Recognition and reading share one source, so reads made while recognising are counted too.
    // Any type but PNG goes to the WebP reader, which fits the two listed fixtures.
    const bool ok = type == ImageCodes::FilePng ? ImageReaders::readPng(source, facts, problem)
                                                : ImageReaders::readWebp(source, facts, problem);
    QVERIFY2(ok, qPrintable(problem));
    // A positive resolution shows the read reached the EXIF block, past the first header.
    QVERIFY(facts.horizontalResolution > 0);
    QCOMPARE(source.fileReads(), 1);
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPngWebpImages)
#include "TestPngWebpImages.moc"
