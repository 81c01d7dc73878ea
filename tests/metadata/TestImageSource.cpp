#include "core/UniqueFd.h"
#include "metadata/images/ImageSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// Reads as offset:length pairs.
using Reads = QList<QPair<qint64, qint64>>;

// The file source's block: every read returns the file's own bytes whatever the order of
// the reads, and small reads inside one block reach the file once.
class TestImageSource : public QObject
{
    Q_OBJECT

private:
    static constexpr qint64 FileSize = 3 * FdImageSource::BlockSize + 123;

    static unsigned char byteAt(qint64 offset) { return static_cast<unsigned char>((offset * 7 + offset / 251) % 256); }

    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void initTestCase();
    void readsTheFileAsItIs_data();
    void readsTheFileAsItIs();
    void readErrorIsReported();
    void emptyReadTouchesNoBuffer();
};

void TestImageSource::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("pattern.bin"));
    QByteArray bytes(FileSize, Qt::Uninitialized);
    for (qint64 i = 0; i < FileSize; ++i)
        bytes[i] = char(byteAt(i));
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), FileSize);
}

// Each row: reads made in turn on one source, and the reads that
// must reach the file in all.
void TestImageSource::readsTheFileAsItIs_data()
{
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<int>("fileReads");
    const qint64 block = FdImageSource::BlockSize;

    Reads header;
    for (qint64 offset = 0; offset < 4000; offset += 3)
        header << qMakePair(offset, qint64(3));
    QTest::newRow("a header read a few bytes at a time: one read") << header << 1;
    QTest::newRow("a read across the block's end fetches a new block")
        << Reads{{0, 16}, {block - 8, 16}, {block + 2, 4}} << 2;
    QTest::newRow("going back before the block fetches again") << Reads{{1000, 8}, {10, 8}, {1002, 4}} << 2;
    QTest::newRow("a read as large as the block goes straight to the file")
        << Reads{{0, 4}, {5, block}, {8, 4}} << 2;
    QTest::newRow("short at the end of the file") << Reads{{FileSize - 5, 20}, {FileSize - 2, 2}} << 1;
    QTest::newRow("past the end: nothing, and the file is not asked") << Reads{{FileSize + 10, 4}} << 0;
    // A trailing chunk (a WebP's EXIF): its header, then its data, from one read.
    QTest::newRow("a jump into the last block fetches it to the end")
        << Reads{{0, 16}, {FileSize - 30000, 8}, {FileSize - 29992, 29992}, {FileSize - 4, 8}} << 2;
    QTest::newRow("a jump elsewhere stays small") << Reads{{0, 16}, {block + 10, 8}, {block + 5000, 8}} << 3;
    QTest::newRow("nothing asked") << Reads{{0, 0}} << 0;
}

void TestImageSource::readsTheFileAsItIs()
{
    QFETCH(Reads, reads);
    QFETCH(int, fileReads);
    UniqueFd fd(::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC));
    QVERIFY(fd);
    FdImageSource source(fd.get(), FileSize);
    for (const auto &[offset, length] : reads) {
        QByteArray got(length, '\0');
        const qint64 count = source.readAt(offset, got.data(), length);
        const qint64 expected = qBound(qint64(0), FileSize - offset, length);
        QCOMPARE(count, expected);
        for (qint64 i = 0; i < count; ++i) {
            if (static_cast<unsigned char>(got[i]) != byteAt(offset + i))
                QFAIL(qPrintable(QStringLiteral("byte %1 of the read at %2 differs").arg(i).arg(offset)));
        }
    }
    QCOMPARE(source.fileReads(), fileReads);
}

void TestImageSource::readErrorIsReported()
{
    // A folder opens but cannot be read: the error must not pass for an empty file.
    UniqueFd fd(::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_CLOEXEC));
    QVERIFY(fd);
    FdImageSource source(fd.get(), 4096);
    char bytes[4];
    QCOMPARE(source.readAt(0, bytes, 4), qint64(-1));
    QCOMPARE(source.readAt(0, bytes, 4), qint64(-1));
    QCOMPARE(source.readAt(-1, bytes, 4), qint64(-1));
}

// An empty read may come with no buffer at all (a JPEG APP1 marker of length 2; a box
// of no payload): it reads nothing and writes nowhere. The sanitizer build flagged the
// copy of zero bytes to a null pointer.
void TestImageSource::emptyReadTouchesNoBuffer()
{
    const char bytes[] = "abc";
    MemoryImageSource memory(bytes, 3);
    QCOMPARE(memory.readAt(1, nullptr, 0), qint64(0));
    QVERIFY(memory.readExact(3, nullptr, 0));
    UniqueFd fd(::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC));
    QVERIFY(fd);
    FdImageSource file(fd.get(), FileSize);
    QCOMPARE(file.readAt(1, nullptr, 0), qint64(0));
}

QTEST_GUILESS_MAIN(TestImageSource)
#include "TestImageSource.moc"
