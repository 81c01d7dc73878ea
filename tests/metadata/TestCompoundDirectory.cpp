#include "metadata/CompoundDirectory.h"
#include "metadata/DocumentReader.h"

#include <QTest>

#include <cstring>
#include <functional>


namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kNoStream = 0xFFFFFFFF;

void put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A compound file whose directory holds entries: the root and entries - 1 empty streams,
// each the right sibling of the one before (the deepest chain libgsf can be given). With
// looped, the directory's last sector leads back to its first.
QByteArray compoundFile(qint64 entries, int sectorShift, bool looped = false)
{
    const qint64 sectorSize = qint64(1) << sectorShift;
    const qint64 perSector = sectorSize / 128;
    const qint64 directorySectors = (entries + perSector - 1) / perSector;
    qint64 fatSectors = 1;
    while (fatSectors + directorySectors > fatSectors * (sectorSize / 4))
        ++fatSectors;
    Q_ASSERT(fatSectors <= 109);

    QByteArray file(sectorSize * (1 + fatSectors + directorySectors), '\0');
    file.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, sectorShift == 9 ? 3 : 4);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, quint16(sectorShift));
    put16(file, 0x20, 6);
    put32(file, 0x28, sectorShift == 9 ? 0 : quint32(directorySectors));
    put32(file, 0x2C, quint32(fatSectors));
    put32(file, 0x30, quint32(fatSectors));   // the directory follows the FAT
    put32(file, 0x38, 4096);
    put32(file, 0x3C, kEndOfChain);
    put32(file, 0x44, kEndOfChain);
    for (int i = 0; i < 109; ++i)
        put32(file, 0x4C + 4 * i, i < fatSectors ? quint32(i) : kFreeSector);

    const auto sectorAt = [&](qint64 sector) { return sectorSize * (sector + 1); };
    for (qint64 s = 0; s < fatSectors * (sectorSize / 4); ++s) {
        quint32 link = kFreeSector;
        if (s < fatSectors)
            link = kFatSector;
        else if (s < fatSectors + directorySectors - 1)
            link = quint32(s + 1);
        else if (s == fatSectors + directorySectors - 1)
            link = looped ? quint32(fatSectors) : kEndOfChain;
        put32(file, sectorAt(0) + 4 * s, link);
    }
    for (qint64 i = 0; i < entries; ++i) {
        const qsizetype at = sectorAt(fatSectors) + 128 * i;
        const QString name = i == 0 ? QStringLiteral("Root Entry") : QStringLiteral("S%1").arg(i);
        for (qsizetype c = 0; c < name.size(); ++c)
            put16(file, at + 2 * c, name.at(c).unicode());
        put16(file, at + 64, quint16(2 * (name.size() + 1)));
        file[at + 66] = char(i == 0 ? 5 : 2);
        file[at + 67] = 1;
        put32(file, at + 68, kNoStream);
        const quint32 next = i + 1 < entries ? quint32(i + 1) : kNoStream;
        put32(file, at + 72, i == 0 ? kNoStream : next);
        put32(file, at + 76, i == 0 ? next : kNoStream);
        put32(file, at + 116, kEndOfChain);
    }
    return file;
}

bool isWithinBounds(const QByteArray &file)
{
    return CompoundDirectory::isWithinBounds([&](qint64 offset, unsigned char *bytes, std::size_t count) {
        if (offset < 0 || offset + qint64(count) > file.size())
            return false;
        std::memcpy(bytes, file.constData() + offset, count);
        return true;
    });
}

// A file of 512-byte sectors made by a function (the header is sector -1), counting reads.
struct MadeFile
{
    std::function<QByteArray(qint64 sector)> sector;
    int reads = 0;

    bool isWithinBounds()
    {
        return CompoundDirectory::isWithinBounds([this](qint64 offset, unsigned char *bytes, std::size_t count) {
            ++reads;
            const qint64 number = offset / 512 - 1;
            const QByteArray made = sector(number);
            const qint64 at = offset % 512;
            if (made.size() != 512 || at + qint64(count) > 512)
                return false;
            std::memcpy(bytes, made.constData() + at, count);
            return true;
        });
    }
};

QByteArray sectorOfLinks(quint32 every)
{
    QByteArray bytes(512, '\0');
    for (int i = 0; i < 128; ++i)
        put32(bytes, 4 * i, every);
    return bytes;
}

// A header whose directory starts at directory and whose DIFAT starts at sector 0.
QByteArray headerSector(quint32 directory)
{
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    put16(header, 0x1E, 9);
    put32(header, 0x30, directory);
    put32(header, 0x44, 0);
    for (int i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, kFreeSector);
    return header;
}

} // namespace

class TestCompoundDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bound_data()
    {
        QTest::addColumn<qint64>("entries");
        QTest::addColumn<int>("sectorShift");
        QTest::addColumn<bool>("looped");
        QTest::addColumn<bool>("within");
        QTest::newRow("a document's few entries") << qint64(12) << 9 << false << true;
        QTest::newRow("the most, 512-byte sectors over 8 FAT sectors") << CompoundDirectory::MostEntries << 9 << false << true;
        QTest::newRow("one more, 512-byte sectors") << CompoundDirectory::MostEntries + 4 << 9 << false << false;
        QTest::newRow("the most, 4096-byte sectors") << CompoundDirectory::MostEntries << 12 << false << true;
        QTest::newRow("one sector more, 4096-byte sectors") << CompoundDirectory::MostEntries + 32 << 12 << false << false;
        QTest::newRow("a chain that leads back to its start") << qint64(64) << 9 << true << false;
    }
    void bound()
    {
        QFETCH(qint64, entries);
        QFETCH(int, sectorShift);
        QFETCH(bool, looped);
        QTEST(isWithinBounds(compoundFile(entries, sectorShift, looped)), "within");
    }

    // Directory sectors whose links lie past the header's 109 FAT sectors are found through
    // the DIFAT chain: sector 0 is a DIFAT sector naming FAT sector 1 for every FAT slot,
    // and FAT sector 1 gives every sector the same next one.
    void linksThroughTheDifat_data()
    {
        QTest::addColumn<quint32>("directory");
        QTest::addColumn<quint32>("next");
        QTest::addColumn<bool>("within");
        QTest::addColumn<int>("mostReads");
        const quint32 difatSlot = 109 * 128 + 10;   // the first sector the DIFAT maps
        QTest::newRow("one sector, then the end") << difatSlot << kEndOfChain << true << 4;
        QTest::newRow("a sector that leads to itself") << difatSlot << difatSlot << false << 1100;
        // Each link reads the DIFAT as far as it needs once: 1,031 DIFAT sectors and then one
        // FAT read a link, not the DIFAT walked again for each of the 1,025 links.
        QTest::newRow("looping far into the DIFAT") << quint32(131000 * 128) << quint32(131000 * 128) << false << 2100;
        QTest::newRow("beyond any real file") << 0xFFFFF000u << 0xFFFFF000u << false << 1;
    }
    void linksThroughTheDifat()
    {
        QFETCH(quint32, directory);
        QFETCH(quint32, next);
        QFETCH(int, mostReads);
        MadeFile file;
        file.sector = [&](qint64 sector) {
            if (sector == -1)
                return headerSector(directory);
            if (sector == 0) {
                QByteArray difat = sectorOfLinks(1);
                put32(difat, 508, 0);   // the next DIFAT sector is this one again
                return difat;
            }
            if (sector == 1)
                return sectorOfLinks(next);
            return QByteArray();
        };
        QTEST(file.isWithinBounds(), "within");
        QVERIFY2(file.reads <= mostReads, qPrintable(QString::number(file.reads)));
    }

    // A directory of 200,000 entries in one chain made the reader recurse until the stack
    // overflowed; laid out as a tree, it took minutes. Now it is not read at all.
    void hugeDirectoryIsNotRead()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("huge.doc")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(compoundFile(200000, 12)) > 0);
        file.close();
        const DocumentInfo info = GetDocumentInfo(file.fileName());
        QVERIFY(info.title.isEmpty() && info.author.isEmpty() && info.creator.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCompoundDirectory)
#include "TestCompoundDirectory.moc"
