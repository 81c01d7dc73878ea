#include "metadata/ImageInfo.h"
#include "support/ImageCells.h"
#include "metadata/images/ExifResolution.h"
#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <libheif/heif.h>

#include <fcntl.h>
#include <unistd.h>

class TestHeifImages : public QObject
{
    Q_OBJECT

private:
    static QString fixture(const QString &name)
    {
        return QStringLiteral(TEST_DATA_DIR "/images/heif/") + name;
    }
    static QByteArray bytesOf(const QString &name)
    {
        QFile file(fixture(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void readsImages_data();
    void readsImages();
    void damagedFilesFailWithTheReason_data();
    void damagedFilesFailWithTheReason();
    void brandsChooseTypeAndCodec_data();
    void brandsChooseTypeAndCodec();
    void fewFileReads();
    void agreesWithLibheif();
};

// The fixtures of make-heif.sh; the expected cells are what was encoded. The 64 x 48 HEIC
// files are grids (heif-enc tiles an image whose height is no multiple of 64); the 64 x 64
// grey one is a single coded image.
void TestHeifImages::readsImages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char *file, std::initializer_list<const char *> fields) {
        QTest::newRow(file) << QString::fromLatin1(file) << expectedCells(fields);
    };
    // file type, width, height, h-res, v-res, compression, image type, colour rep., pages
    row("heic-8bit.heic", {"HEIF", "64", "48", "0", "0", "HEVC", "24 bit RGB", "RGB", ""});
    row("heic-10bit.heic", {"HEIF", "64", "48", "0", "0", "HEVC", "30 bit RGB", "RGB", ""});
    // Monochrome streams still carry a chroma depth in their configuration: not colour.
    row("heic-grey.heic", {"HEIF", "64", "64", "0", "0", "HEVC", "8 bit grayscale", "grayscale", ""});
    row("heic-grey10.heic", {"HEIF", "64", "48", "0", "0", "HEVC", "10 bit grayscale", "grayscale", ""});
    // The Exif item (300 x 150 per inch) after its 4-byte offset.
    row("heic-exif.heic", {"HEIF", "8", "6", "300", "150", "HEVC", "24 bit RGB", "RGB", ""});
    // A quarter turn: the size as shown, not as coded (64 x 48).
    row("heic-rotated.heic", {"HEIF", "48", "64", "0", "0", "HEVC", "24 bit RGB", "RGB", ""});
    row("avif-8bit.avif", {"AVIF", "64", "48", "0", "0", "AV1", "24 bit RGB", "RGB", ""});
    row("avif-10bit.avif", {"AVIF", "64", "48", "0", "0", "AV1", "30 bit RGB", "RGB", ""});
    row("avif-12bit.avif", {"AVIF", "64", "48", "0", "0", "AV1", "36 bit RGB", "RGB", ""});
    row("avif-grey12.avif", {"AVIF", "64", "48", "0", "0", "AV1", "12 bit grayscale", "grayscale", ""});
    // No pixi property: the grid's first tile (hvcC) and the AVIF image (av1C) tell.
    row("heic-grey10-nopixi.heic", {"HEIF", "64", "48", "0", "0", "HEVC", "10 bit grayscale", "grayscale", ""});
    row("avif-grey12-nopixi.avif", {"AVIF", "64", "48", "0", "0", "AV1", "12 bit grayscale", "grayscale", ""});
    row("avif-8bit-nopixi.avif", {"AVIF", "64", "48", "0", "0", "AV1", "24 bit RGB", "RGB", ""});
}

void TestHeifImages::readsImages()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    const ImageInfoResult result = GetImageInfo(fixture(file));
    QVERIFY2(result.ok, qPrintable(result.failure.description));
    QCOMPARE(imageCells(result.info), expected);
    // The same bytes from memory (the fuzzer's way in) give the same row.
    const QByteArray bytes = bytesOf(file);
    const ImageInfoResult fromMemory = GetImageInfoFromMemory(bytes.constData(), size_t(bytes.size()), file);
    QVERIFY2(fromMemory.ok, qPrintable(fromMemory.failure.description));
    QCOMPARE(imageCells(fromMemory.info), expected);
}

void TestHeifImages::damagedFilesFailWithTheReason_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // ispe patched to 100,000 x 100,000: refused, as decoders refuse it.
    QTest::newRow("huge") << "broken-huge.heic" << "an image of 100000 x 100000 exceeds the largest that is read, 32768 x 32768";
    // Cut inside the meta box.
    QTest::newRow("truncated") << "broken-truncated.avif" << "the box at byte 28 is cut short or damaged";
    // Noise after a well-formed ftyp.
    QTest::newRow("garbage") << "broken-garbage.heic" << "cut short or damaged";
}

void TestHeifImages::damagedFilesFailWithTheReason()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const ImageInfoResult result = GetImageInfo(fixture(file));
    QVERIFY(!result.ok);
    QCOMPARE(result.failure.number, int(ImageErrors::DamagedImage));
    QVERIFY2(result.failure.description.startsWith(QLatin1String("Damaged image file: "))
                 && result.failure.description.contains(reason),
             qPrintable(result.failure.description));
    QVERIFY(result.info.width.isEmpty() && result.info.imageType.isEmpty());
}

// The ftyp brands decide HEIF or AVIF and the codec; mif1 defers to the compatible brands,
// and an ISOBMFF file without a HEIF brand (an MP4 video) is no image.
void TestHeifImages::brandsChooseTypeAndCodec_data()
{
    QTest::addColumn<QByteArray>("brands");   // major, minor version, three compatible
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<QString>("compression");
    QTest::newRow("heic") << QByteArray("heic\0\0\0\0mif1heicmiaf", 20) << true << "HEIF" << "HEVC";
    QTest::newRow("mif1, heic compatible") << QByteArray("mif1\0\0\0\0mif1miafheic", 20) << true << "HEIF" << "HEVC";
    QTest::newRow("heix") << QByteArray("heix\0\0\0\0mif1heixmiaf", 20) << true << "HEIF" << "HEVC";
    QTest::newRow("mif1 alone") << QByteArray("mif1\0\0\0\0mif1miafMiHE", 20) << true << "HEIF" << "Unknown";
    QTest::newRow("mp4") << QByteArray("isom\0\0\0\0isommp41mp42", 20) << false << "" << "";
}

void TestHeifImages::brandsChooseTypeAndCodec()
{
    QFETCH(QByteArray, brands);
    QFETCH(bool, ok);
    QFETCH(QString, fileType);
    QFETCH(QString, compression);
    QByteArray bytes = bytesOf(QStringLiteral("heic-8bit.heic"));
    QCOMPARE(bytes.mid(4, 4), QByteArray("ftyp"));
    QCOMPARE(bytes.at(3), char(28));   // the brands of this fixture fill the same 20 bytes
    bytes.replace(8, brands.size(), brands);
    const ImageInfoResult result = GetImageInfoFromMemory(bytes.constData(), size_t(bytes.size()), QStringLiteral("x.heic"));
    QVERIFY2(result.ok == ok, qPrintable(result.failure.description));
    if (!ok) {
        QCOMPARE(result.failure.number, int(ImageErrors::NotAnImage));
        return;
    }
    QCOMPARE(result.info.fileType, fileType);
    QCOMPARE(result.info.compression, compression);
    QCOMPARE(result.info.width, QStringLiteral("64"));
}

// The walk reads box headers a few bytes at a time; through the source's block a small
// file is one or two reads from disk.
void TestHeifImages::fewFileReads()
{
    const QByteArray path = QFile::encodeName(fixture(QStringLiteral("heic-exif.heic")));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    FdImageSource source(fd, ::lseek(fd, 0, SEEK_END));
    ImageFacts facts;
    QString problem;
    const bool read = ImageReaders::readHeif(source, facts, problem);
    ::close(fd);
    QVERIFY2(read, qPrintable(problem));
    QCOMPARE(facts.horizontalResolution, qint64(300));
    QVERIFY2(source.fileReads() <= 3, qPrintable(QString::number(source.fileReads())));
}

namespace {

struct Oracle
{
    bool ok = false;
    int width = 0;
    int height = 0;
    int lumaBits = 0;
    QByteArray exif;
};

// What libheif makes of the same bytes.
Oracle libheifFacts(const QByteArray &bytes)
{
    Oracle o;
    heif_context *context = heif_context_alloc();
    heif_image_handle *handle = nullptr;
    if (heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()), nullptr).code
            == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        o.ok = true;
        o.width = heif_image_handle_get_width(handle);
        o.height = heif_image_handle_get_height(handle);
        o.lumaBits = heif_image_handle_get_luma_bits_per_pixel(handle);
        heif_item_id id = 0;
        if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) == 1) {
            o.exif.resize(qsizetype(heif_image_handle_get_metadata_size(handle, id)));
            heif_image_handle_get_metadata(handle, id, o.exif.data());
        }
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    return o;
}

int lumaBitsOf(qint32 imageType)
{
    switch (imageType) {
    case ImageCodes::TypeRgb24:
    case ImageCodes::TypeGray8:
        return 8;
    case ImageCodes::TypeRgb30:
    case ImageCodes::TypeGray10:
        return 10;
    case ImageCodes::TypeRgb36:
    case ImageCodes::TypeGray12:
        return 12;
    default:
        return -1;
    }
}

} // namespace

// Every fixture, the hostile ones too, against libheif: the same files read, the same size
// as shown and sample depth, the same Exif item. (libheif cannot tell monochrome: the table
// above covers it.)
void TestHeifImages::agreesWithLibheif()
{
    const QDir folder(fixture(QString()));
    const QStringList files = folder.entryList({QStringLiteral("*.heic"), QStringLiteral("*.avif")}, QDir::Files);
    QVERIFY(files.size() >= 15);
    for (const QString &file : files) {
        const QByteArray bytes = bytesOf(file);
        const Oracle expected = libheifFacts(bytes);
        MemoryImageSource source(bytes.constData(), size_t(bytes.size()));
        ImageFacts facts;
        QString problem;
        const bool ok = ImageReaders::readHeif(source, facts, problem);
        QVERIFY2(ok == expected.ok, qPrintable(file + QLatin1String(": ") + problem));
        if (!ok)
            continue;
        QVERIFY2(facts.width == expected.width && facts.height == expected.height, qPrintable(file));
        QVERIFY2(lumaBitsOf(facts.imageType) == expected.lumaBits, qPrintable(file));
        if (!expected.exif.isEmpty()) {
            // The resolution our walk found is the one in libheif's Exif bytes.
            const auto *p = reinterpret_cast<const unsigned char *>(expected.exif.constData());
            const quint32 offset = ImageBytes::be32(p);
            const ExifResolution r = readTiffResolution(p + 4 + offset, size_t(expected.exif.size()) - 4 - offset);
            QVERIFY2(r.found && r.horizontal == facts.horizontalResolution && r.vertical == facts.verticalResolution,
                     qPrintable(file));
        } else {
            QVERIFY2(facts.horizontalResolution == 0, qPrintable(file));
        }
    }
}

QTEST_GUILESS_MAIN(TestHeifImages)
#include "TestHeifImages.moc"
