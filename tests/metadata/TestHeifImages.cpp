#include "metadata/ImageInfo.h"
#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <QFile>
#include <QTest>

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
    static QStringList cellsOf(const ImageInfo &i)
    {
        return {i.fileType, i.width, i.height, i.horizontalResolution, i.verticalResolution,
                i.compression, i.imageType, i.colourRepresentation, i.pageCount};
    }

private Q_SLOTS:
    void readsImages_data();
    void readsImages();
    void damagedFilesFailWithTheReason_data();
    void damagedFilesFailWithTheReason();
    void brandsChooseTypeAndCodec_data();
    void brandsChooseTypeAndCodec();
    void fewFileReads();
};

// The fixtures of make-heif.sh; the expected cells are what was encoded. The 64 x 48 HEIC
// files are grids (heif-enc tiles an image whose height is no multiple of 64); the 64 x 64
// grey one is a single coded image.
void TestHeifImages::readsImages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char *file, std::initializer_list<const char *> fields) {
        QStringList expected;
        for (const char *field : fields)
            expected << QString::fromUtf8(field);
        QTest::newRow(file) << QString::fromLatin1(file) << expected;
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
    QCOMPARE(cellsOf(result.info), expected);
    // The same bytes from memory (the fuzzer's way in) give the same row.
    const QByteArray bytes = bytesOf(file);
    const ImageInfoResult fromMemory = GetImageInfoFromMemory(bytes.constData(), size_t(bytes.size()), file);
    QVERIFY2(fromMemory.ok, qPrintable(fromMemory.failure.description));
    QCOMPARE(cellsOf(fromMemory.info), expected);
}

void TestHeifImages::damagedFilesFailWithTheReason_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // ispe patched to 100,000 x 100,000: libheif refuses it before allocating anything.
    QTest::newRow("huge") << "broken-huge.heic" << "Security limit exceeded";
    // Cut inside the meta box.
    QTest::newRow("truncated") << "broken-truncated.avif" << "No 'meta' box";
    // Noise after a well-formed ftyp.
    QTest::newRow("garbage") << "broken-garbage.heic" << "No 'meta' box";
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

// libheif reads box headers a few bytes at a time; through the source's block a small
// file is one or two reads from disk, not thousands.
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

QTEST_GUILESS_MAIN(TestHeifImages)
#include "TestHeifImages.moc"
