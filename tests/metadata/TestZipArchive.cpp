/*
 * Tests ZipArchive, which opens an archive through a ReadAt callback and the file size, lists its
 * members, finds one by name and reads it under a byte cap, reporting each failure as a problem
 * text. Archives come either from fixture files or from zipOf, which writes local headers, a
 * central directory and an end record and can be told to lie in chosen fields. cases runs open,
 * find and read in that order for each table row and stops at the first expected failure. The
 * remaining tests count reads through logged to pin how few and how small they are, and check
 * failing readers and reopening.
 */
#include "metadata/documents/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <zlib.h>

#include <algorithm>
#include <optional>

// The ZIP reader of today's office packages, on the fixtures of tests/data/documents/zip
// (made by make_zips.py there) and on archives built here by a small writer: each case says
// whether the archive opens and why not, which member a name finds (ASCII case-insensitively,
// the first of a name winning), and whether that member reads, to what, or why not.

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Reads a fixture whole; a missing fixture aborts the run.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/documents/zip/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// The fixtures the table below names: a fixture added to the folder without a case fails
// everyFixtureHasACase.
const QStringList kFixtures = {
    QStringLiteral("bad-end-record.zip"),     QStringLiteral("bomb-declares-2gib.zip"),
    QStringLiteral("bomb-declares-911.zip"),  QStringLiteral("crc-wrong.zip"),
    QStringLiteral("data-descriptors.zip"),   QStringLiteral("duplicate-names.zip"),
    QStringLiteral("encrypted.zip"),          QStringLiteral("normal.zip"),
    QStringLiteral("opendocument.zip"),       QStringLiteral("shifted-directory.zip"),
    QStringLiteral("truncated.zip"),          QStringLiteral("unknown-method.zip"),
    QStringLiteral("upper-case.zip"),         QStringLiteral("zip64.zip"),
};

// Appends the low bytes of value, least significant first. For example, 0x06054b50 with 4 bytes
// gives 50 4b 05 06, which is "PK\x05\x06".
void putLe(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Overwrites bytes in place in putLe's order; the range from at onward must already exist in out.
void setLe(QByteArray &out, qsizetype at, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The CRC-32 that ZIP entries store, computed by zlib starting from 0.
quint32 crcOf(const QByteArray &data)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data.constData()), size_t(data.size())));
}

// Produces raw deflate data as ZIP method 8 stores it: negative window bits drop the zlib header
// and trailer.
QByteArray rawDeflate(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2");
    // deflateBound leaves room for the whole result, so one Z_FINISH call must reach Z_STREAM_END.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate");
    // Trims the buffer to the bytes actually written.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Bytes that do not shrink when deflated (a small linear congruential sequence).
QByteArray noise(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    // The fixed seed makes every run build the same bytes.
    quint32 state = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        // Only the top eight bits of the state are kept for each byte.
        state = state * 1103515245u + 12345u;
        out[i] = char(state >> 24);
    }
    return out;
}

// One member for zipOf(): its name and bytes, and what should lie about them.
struct Part {
    QByteArray name;
    QByteArray data;
    // 8 deflates and 0 stores; any other value is written as given, with the data left unencoded.
    quint16 method = 8;
    // Written to both the local header and the directory entry.
    quint16 flags = 0;
    // Also used in the local header.
    std::optional<quint32> crc;             // the directory's CRC, else the data's
    // Also used as the local header's uncompressed size.
    std::optional<quint32> declared;        // the directory's size, else the data's
    std::optional<QByteArray> payload;      // the bytes written, else the data stored or deflated
    // The local header always gets the payload's true size.
    std::optional<quint32> compressedSize;  // the directory's, else the payload's
    std::optional<quint32> localOffset;     // the directory's, else the true one
    // Appears only in the local header; the directory entry's extra field stays empty.
    QByteArray localExtra;
    // Changes the local signature from 0x04034b50 to 0x04034b51.
    bool damagedLocalHeader = false;
};

// The end record of zipOf(), and what should lie in it.
struct Ending {
    QByteArray comment;
    // Added to the directory's true offset when it is written into the end record.
    qint64 offsetDelta = 0;
    // Written as both the entries-on-this-disk count and the total count.
    std::optional<quint16> entries;
    std::optional<quint32> directorySize;
    // The end record's own disk number; the disk said to hold the directory stays 0.
    quint16 disk = 0;
};

// A member with honest headers; cases then set the fields that should lie.
Part part(const char *name, const QByteArray &data, quint16 method = 8)
{
    Part p;
    p.name = name;
    p.data = data;
    p.method = method;
    return p;
}

// Each member becomes a 30-byte local header, its name, the local extra field and the payload. The
// central directory of 46-byte entries plus names follows, then a 22-byte end record and the
// comment. The CRC and declared size go into both headers, while the compressed-size and offset
// overrides reach only the directory entry.
QByteArray zipOf(const QList<Part> &parts, const Ending &ending = {})
{
    QByteArray out;
    QByteArray directory;
    for (const Part &p : parts) {
        const QByteArray payload = p.payload ? *p.payload : (p.method == 8 ? rawDeflate(p.data) : p.data);
        const quint32 crc = p.crc.value_or(crcOf(p.data));
        const quint32 size = p.declared.value_or(quint32(p.data.size()));
        // Taken before the local header is written, so it is this member's true start.
        const quint32 offset = p.localOffset.value_or(quint32(out.size()));
        putLe(out, p.damagedLocalHeader ? 0x04034b51 : 0x04034b50, 4);
        putLe(out, 20, 2);
        putLe(out, p.flags, 2);
        putLe(out, p.method, 2);
        putLe(out, 0, 4);   // time, date
        putLe(out, crc, 4);
        putLe(out, quint64(payload.size()), 4);
        putLe(out, size, 4);
        putLe(out, quint64(p.name.size()), 2);
        putLe(out, quint64(p.localExtra.size()), 2);
        out += p.name + p.localExtra + payload;

        putLe(directory, 0x02014b50, 4);
        putLe(directory, 20, 2);
        putLe(directory, 20, 2);
        putLe(directory, p.flags, 2);
        putLe(directory, p.method, 2);
        putLe(directory, 0, 4);
        putLe(directory, crc, 4);
        putLe(directory, p.compressedSize.value_or(quint32(payload.size())), 4);
        putLe(directory, size, 4);
        putLe(directory, quint64(p.name.size()), 2);
        putLe(directory, 0, 2);   // extra
        putLe(directory, 0, 2);   // comment
        putLe(directory, 0, 2);   // disk
        putLe(directory, 0, 2);   // internal attributes
        putLe(directory, 0, 4);   // external attributes
        putLe(directory, offset, 4);
        directory += p.name;
    }
    // The directory starts right after the last member's data.
    const qint64 directoryAt = out.size();
    out += directory;
    // 20,000 parts still fit in the 16-bit count; more would wrap.
    const quint16 entries = ending.entries.value_or(quint16(parts.size()));
    putLe(out, 0x06054b50, 4);
    putLe(out, ending.disk, 2);
    putLe(out, 0, 2);
    putLe(out, entries, 2);
    putLe(out, entries, 2);
    putLe(out, ending.directorySize.value_or(quint32(directory.size())), 4);
    // offsetDelta moves only the recorded offset; the directory bytes stay where they are.
    putLe(out, quint64(directoryAt + ending.offsetDelta), 4);
    putLe(out, quint64(ending.comment.size()), 2);
    out += ending.comment;
    return out;
}

const QByteArray kCore = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Built here</dc:title></cp:coreProperties>");
const QByteArray kApp = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
    "<Application>Quillfen tests</Application></Properties>");

// core.xml is at index 1, and the member cases below alter parts[1] to damage it alone.
QList<Part> docParts()
{
    return {part("[Content_Types].xml", QByteArrayLiteral("<Types/>")), part("docProps/core.xml", kCore),
            part("docProps/app.xml", kApp)};
}

// bytes with `with` written over them at the n-th (from 0) occurrence of pattern.
QByteArray patchedAt(QByteArray bytes, const QByteArray &pattern, int n, const QByteArray &with)
{
    // Searching again from one past the last match counts overlapping matches. The replacement
    // overwrites with.size() bytes in place, so nothing else moves, and fewer than n + 1 matches
    // abort the run.
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i) {
        at = bytes.indexOf(pattern, at + 1);
        if (at < 0)
            qFatal("pattern not found");
    }
    bytes.replace(at, with.size(), with);
    return bytes;
}

// Records what the archive asks of its reader: the number of calls, the bytes actually returned,
// and the largest single request.
struct ReadLog {
    int calls = 0;
    qint64 bytes = 0;
    qint64 largest = 0;
};

// The log is captured by pointer, so it must outlive every read the archive makes through this
// reader. Failed reads count as calls but add no bytes.
ZipArchive::ReadAt logged(QByteArrayView bytes, ReadLog *log)
{
    const ZipArchive::ReadAt inner = ZipArchive::inMemory(bytes);
    return [inner, log](qint64 offset, char *into, qint64 count) {
        ++log->calls;
        log->largest = std::max(log->largest, count);
        const qint64 got = inner(offset, into, count);
        if (got > 0)
            log->bytes += got;
        return got;
    };
}

} // namespace

class TestZipArchive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cases_data();
    void cases();
    void everyFixtureHasACase();
    void fewReads();
    void bombsStopAtTheCap();
    void unreadableFile();
    void reopening();
};

void TestZipArchive::cases_data()
{
    // Every row fills all nine columns; the lambdas below build rows for the four kinds of
    // outcome.
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("openProblem");      // empty: opens
    QTest::addColumn<int>("memberCount");          // when it opens
    QTest::addColumn<QByteArray>("lookup");        // the name asked for
    QTest::addColumn<QByteArray>("storedName");    // the member's name as stored; empty: none found
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QString>("readProblem");      // empty: reads
    QTest::addColumn<qint64>("size");              // the bytes read
    QTest::addColumn<QByteArray>("contains");      // a piece of them

    // The general row: the archive opens, and the lookup finds the member named stored, or nothing
    // when stored is empty.
    const auto opens = [](const char *row, const QByteArray &zip, int count, const char *lookup, const char *stored,
                          qint64 cap, const char *readProblem, qint64 size, const QByteArray &contains) {
        QTest::newRow(row) << zip << QString() << count << QByteArray(lookup) << QByteArray(stored) << cap
                           << QString::fromUtf8(readProblem) << size << contains;
    };
    // Opens, finds and reads under the 1 MiB cap with no problem.
    const auto reads = [&](const char *row, const QByteArray &zip, int count, const char *lookup, const char *stored,
                           qint64 size, const QByteArray &contains) {
        opens(row, zip, count, lookup, stored, kMiB, "", size, contains);
    };
    // Opens and finds the member under the name asked for, but reading fails with readProblem.
    const auto refusesMember = [&](const char *row, const QByteArray &zip, int count, const char *lookup,
                                   const char *readProblem, qint64 cap = kMiB) {
        opens(row, zip, count, lookup, lookup, cap, readProblem, 0, QByteArray());
    };
    // Opening fails, and cases returns before looking at the other columns.
    const auto refuses = [](const char *row, const QByteArray &zip, const char *openProblem) {
        QTest::newRow(row) << zip << QString::fromUtf8(openProblem) << 0 << QByteArray() << QByteArray() << kMiB
                           << QString() << qint64(0) << QByteArray();
    };

    // ---- the fixtures ----
    const QByteArray normal = fixture("normal.zip");
    // normal.zip holds six members.
    reads("normal: core.xml", normal, 6, "docProps/core.xml", "docProps/core.xml", 476,
          "<dc:title>Normal package</dc:title>");
    // Lookup ignores ASCII case, and the found member keeps its stored spelling.
    reads("normal: app.xml asked for in other case", normal, 6, "DOCPROPS/app.XML", "docProps/app.xml", 266,
          "<Company>Quillfen</Company>");
    reads("normal: stored member", normal, 6, "word/media/image1.bin", "word/media/image1.bin", 300,
          QByteArray::fromHex("0b30557a"));
    // A missing name and a bare prefix of a real name both find nothing, while the archive still
    // opens.
    opens("normal: no such member", normal, 6, "docProps/custom.xml", "", kMiB, "", 0, QByteArray());
    opens("normal: a prefix of a name is not the name", normal, 6, "docProps/core.xm", "", kMiB, "", 0, QByteArray());
    const QByteArray odf = fixture("opendocument.zip");
    reads("opendocument: stored mimetype", odf, 4, "mimetype", "mimetype", 39,
          "application/vnd.oasis.opendocument.text");
    reads("opendocument: meta.xml", odf, 4, "meta.xml", "meta.xml", 281, "<dc:title>OpenDocument package</dc:title>");
    reads("data descriptors", fixture("data-descriptors.zip"), 6, "docProps/core.xml", "docProps/core.xml", 478,
          "<dc:title>Data descriptors</dc:title>");
    const QByteArray zip64 = fixture("zip64.zip");
    reads("zip64: core.xml", zip64, 6, "docProps/core.xml", "docProps/core.xml", 475,
          "<dc:title>ZIP64 package</dc:title>");
    reads("zip64: stored member", zip64, 6, "word/media/image1.bin", "word/media/image1.bin", 300,
          QByteArray::fromHex("0b30557a"));
    reads("upper-case names: core.xml", fixture("upper-case.zip"), 3, "docProps/core.xml", "DOCPROPS/CORE.XML", 478,
          "<dc:title>Upper-case names</dc:title>");
    reads("upper-case names: app.xml", fixture("upper-case.zip"), 3, "docProps/app.xml", "DocProps/App.Xml", 266,
          "<Application>Quillfen fixtures</Application>");
    refuses("shifted directory", fixture("shifted-directory.zip"), "the central directory is not where the end record says");
    refuses("truncated", fixture("truncated.zip"), "no end of central directory record");
    refuses("bad end record", fixture("bad-end-record.zip"), "the central directory lies outside the file");
    refusesMember("encrypted member", fixture("encrypted.zip"), 2, "docProps/core.xml", "the member is encrypted");
    reads("encrypted member's neighbour", fixture("encrypted.zip"), 2, "docProps/app.xml", "docProps/app.xml", 266,
          "<Application>");
    refusesMember("unknown method", fixture("unknown-method.zip"), 2, "docProps/core.xml",
                  "the member uses compression method 12");
    // Two stored names differ only in case; the lookup returns the first one in the directory.
    reads("duplicate names: the first wins", fixture("duplicate-names.zip"), 3, "DocProps/Core.xml", "docProps/core.xml",
          467, "<dc:title>First</dc:title>");
    refusesMember("wrong CRC", fixture("crc-wrong.zip"), 2, "docProps/core.xml", "the member's CRC is wrong");
    // The declared size is compared with the cap before anything is inflated, so the message cites
    // both numbers.
    refusesMember("bomb declaring 2 GiB", fixture("bomb-declares-2gib.zip"), 2, "docProps/core.xml",
                  "the member declares 2147483648 bytes, more than the cap of 1048576");
    // Declared small but inflating larger: the read fails with the inflating error.
    refusesMember("bomb declaring 911 bytes", fixture("bomb-declares-911.zip"), 2, "docProps/core.xml",
                  "the member inflates to more bytes than it declares");
    // A refused member leaves its neighbour readable.
    reads("bomb's neighbour", fixture("bomb-declares-911.zip"), 2, "docProps/app.xml", "docProps/app.xml", 266,
          "<Application>");
    {
        // The ZIP64 end record's signature damaged, its locator left pointing at it.
        QByteArray damaged = zip64;
        // The locator is left intact, so the reader follows it to bytes that no longer carry the
        // ZIP64 end record signature.
        damaged.replace(damaged.lastIndexOf(QByteArrayLiteral("PK\x06\x06")), 4, QByteArrayLiteral("PK\x06\x07"));
        refuses("zip64: damaged end record", damaged, "no ZIP64 end of central directory record");
        // The locator pointing past itself.
        QByteArray lost = zip64;
        // The locator's 8-byte record offset sits 8 bytes after its signature; setting it to the
        // file size points just past the end.
        setLe(lost, lost.lastIndexOf(QByteArrayLiteral("PK\x06\x07")) + 8, quint64(lost.size()), 8);
        refuses("zip64: locator pointing outside", lost, "the ZIP64 end record lies outside the file");
        // The first directory entry's ZIP64 field (size, compressed size, offset: 24 bytes)
        // saying 16: the offset it escapes is missing.
        refuses("zip64: extra field too short",
                patchedAt(zip64, QByteArray::fromHex("01001800"), 0, QByteArray::fromHex("01001000")),
                "a damaged ZIP64 extra field");
    }

    // ---- built here: the end record and the directory ----
    reads("docx-like", zipOf(docParts()), 3, "docProps/core.xml", "docProps/core.xml", kCore.size(),
          "<dc:title>Built here</dc:title>");
    // An archive without members opens with zero of them, and the lookup finds nothing.
    opens("empty archive", zipOf({}), 0, "docProps/core.xml", "", kMiB, "", 0, QByteArray());
    {
        Ending ending;
        // With a 60,000-byte comment, the end record lies far back in the file but still within
        // the last 64 KiB.
        ending.comment = QByteArray(60000, 'c');
        reads("long comment: the end record found in the last 64 KiB", zipOf(docParts(), ending), 3,
              "docProps/app.xml", "docProps/app.xml", kApp.size(), "Quillfen tests");
        // A signature in the comment whose comment length would run past the end.
        ending.comment = QByteArrayLiteral("PK\x05\x06") + QByteArray(16, '\0') + QByteArrayLiteral("\xff\xff") + "end";
        // The comment holds the end record signature, 16 zero bytes and a comment length of
        // 0xffff. Only 3 bytes follow it, so that length runs past the file and the real end
        // record further back must be found instead.
        reads("false end record in the comment", zipOf(docParts(), ending), 3, "docProps/app.xml", "docProps/app.xml",
              kApp.size(), "Quillfen tests");
    }
    {
        QList<Part> many;
        // 20,000 stored members give a directory of many entries. The lookup asks for the last one
        // in upper case.
        for (int i = 0; i < 20000; ++i)
            many.append(part(QByteArray("parts/part" + QByteArray::number(i) + ".xml").constData(),
                             "<p n=\"" + QByteArray::number(i) + "\"/>", 0));
        // The member <p n="19999"/> is 14 bytes.
        reads("20,000 entries", zipOf(many), 20000, "PARTS/part19999.XML", "parts/part19999.xml", 14, "<p n=\"19999\"/>");
    }
    // Six bytes that begin like an end record, but are shorter than its 22.
    refuses("shorter than an end record", QByteArrayLiteral("PK\x05\x06\0\0"), "no end of central directory record");
    // Arbitrary bytes followed by 10,000 zeros, with no end record signature anywhere.
    refuses("not a ZIP file", QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(10000, '\0'),
            "no end of central directory record");
    {
        Ending ending;
        // One byte early, the recorded offset no longer points at the directory. One byte late,
        // the directory as declared reaches one byte into the end record.
        ending.offsetDelta = -1;
        refuses("lying directory offset", zipOf(docParts(), ending), "the central directory is not where the end record says");
        ending.offsetDelta = 1;
        refuses("directory running into its end record", zipOf(docParts(), ending),
                "the central directory overlaps its end record");
    }
    {
        Ending ending;
        // Two 46-byte entries need at least 92 bytes, so a directory size of 91 cannot hold them,
        // whatever names follow.
        ending.entries = 2;
        ending.directorySize = 46 * 2 - 1;
        refuses("more entries than the directory holds", zipOf(docParts(), ending),
                "more entries than the central directory can hold");
        ending = {};
        // The end record's disk number is 1.
        ending.disk = 1;
        refuses("split over disks", zipOf(docParts(), ending), "an archive split over several disks");
        const QByteArray built = zipOf(docParts());
        ending = {};
        // The file size, minus where the first directory entry starts, minus the 22-byte end
        // record (there is no comment), is the true directory size. Five bytes less ends the
        // directory inside the last entry's 16-byte name.
        ending.directorySize = quint32(built.size() - built.indexOf("PK\x01\x02") - 22 - 5);
        refuses("an entry running past the directory", zipOf(docParts(), ending),
                "a central directory entry runs past the directory");
        // n = 1 damages the signature of the second directory entry.
        refuses("a damaged directory entry", patchedAt(built, QByteArrayLiteral("PK\x01\x02"), 1, "PK\x01\x03"),
                "a damaged central directory entry");
    }
    {
        // A directory of 65 MiB (of zeros) that the end record places within the file.
        QByteArray huge(65 * kMiB, '\0');
        // putLe appends, so the end record starts exactly at 65 MiB. The declared directory, of 65
        // MiB at offset 0, fits the file exactly, which leaves only its size to refuse.
        putLe(huge, 0x06054b50, 4);
        // Both 2-byte disk numbers are 0, written in one 4-byte call.
        putLe(huge, 0, 4);
        putLe(huge, 1, 2);
        putLe(huge, 1, 2);
        putLe(huge, quint64(65 * kMiB), 4);
        putLe(huge, 0, 4);
        putLe(huge, 0, 2);
        refuses("directory over 64 MiB", huge, "the central directory is larger than 64 MiB");
    }

    // ---- built here: the members ----
    {
        QList<Part> parts = docParts();
        // Only core.xml's local header is damaged and its directory entry stays intact, so opening
        // succeeds and the failure shows at read time.
        parts[1].damagedLocalHeader = true;
        refusesMember("damaged local header", zipOf(parts), 3, "docProps/core.xml", "the member's local header is damaged");
        parts = docParts();
        // 0x7FFFFFF0 lies far past the end of this small archive.
        parts[1].localOffset = 0x7FFFFFF0;
        refusesMember("local header outside the file", zipOf(parts), 3, "docProps/core.xml",
                      "the member's local header lies outside the file");
        parts = docParts();
        // Only the directory's compressed size lies; the local header keeps the true one. The
        // refusal shows it is the directory's value that gets checked.
        parts[1].compressedSize = 0x7FFFFFF0;
        refusesMember("data outside the file", zipOf(parts), 3, "docProps/core.xml",
                      "the member's data lies outside the file");
        parts = docParts();
        // One byte fewer declared than kCore holds, so inflating overshoots by exactly one byte.
        parts[1].declared = quint32(kCore.size() - 1);
        refusesMember("inflates to one byte more than declared", zipOf(parts), 3, "docProps/core.xml",
                      "the member inflates to more bytes than it declares");
        parts = docParts();
        parts[1].declared = quint32(kCore.size() + 1);
        refusesMember("inflates to one byte fewer than declared", zipOf(parts), 3, "docProps/core.xml",
                      "the member inflates to fewer bytes than it declares");
        parts = docParts();
        // The payload replaces the deflated data with bytes that do not inflate.
        parts[1].payload = QByteArrayLiteral("\x07garbage");
        refusesMember("damaged deflate data", zipOf(parts), 3, "docProps/core.xml",
                      "the member's compressed data is damaged");
        parts = docParts();
        // The first 40 bytes of a valid stream, so the input runs out before the stream ends.
        parts[1].payload = rawDeflate(kCore).left(40);
        refusesMember("deflate data cut short", zipOf(parts), 3, "docProps/core.xml",
                      "the member's compressed data ends early");
        parts = docParts();
        // Stored with a declared size one above the stored bytes; for method 0, the compressed and
        // uncompressed sizes must agree.
        parts[1].method = 0;
        parts[1].declared = quint32(kCore.size() + 1);
        refusesMember("stored member whose sizes differ", zipOf(parts), 3, "docProps/core.xml",
                      "a stored member whose sizes differ");
        parts = docParts();
        // 300 bytes of local extra field that the directory entry lacks, so the data has to be
        // located from the local header's own lengths.
        parts[1].localExtra = QByteArray(300, 'x');
        reads("local extra field longer than the directory's", zipOf(parts), 3, "docProps/core.xml",
              "docProps/core.xml", kCore.size(), "<dc:title>Built here</dc:title>");
        parts = docParts();
        parts[1].method = 0;
        // Stored data is checked against its CRC as well, not only inflated data.
        parts[1].crc = crcOf(kCore) + 1;
        refusesMember("stored member with a wrong CRC", zipOf(parts), 3, "docProps/core.xml", "the member's CRC is wrong");
    }
    // A cap equal to the member's size is enough to read it; one byte less is refused in the next
    // row, with both numbers in the message.
    opens("cap equal to the size", zipOf(docParts()), 3, "docProps/core.xml", "docProps/core.xml", kCore.size(), "",
          kCore.size(), "<dc:title>");
    refusesMember("cap one byte below the size", zipOf(docParts()), 3, "docProps/core.xml",
                  qPrintable(QStringLiteral("the member declares %1 bytes, more than the cap of %2")
                                 .arg(kCore.size())
                                 .arg(kCore.size() - 1)),
                  kCore.size() - 1);
    // Zero-byte members read to an empty result, whether they are stored or deflated.
    reads("empty stored member", zipOf({part("empty", QByteArray(), 0)}), 1, "empty", "empty", 0, QByteArray());
    reads("empty deflated member", zipOf({part("empty", QByteArray(), 8)}), 1, "empty", "empty", 0, QByteArray());
    {
        // Larger than one 64 KiB input step, and than the first tail read.
        const QByteArray big = noise(300 * 1024);
        // noise does not shrink, so the deflated member stays about 300 KiB. Its last 16 bytes
        // show the final input step was read.
        reads("deflated member of many input steps", zipOf({part("big.bin", big), part("docProps/core.xml", kCore)}), 2,
              "big.bin", "big.bin", big.size(), big.right(16));
        // 16 bytes from the middle show a stored member is read whole.
        reads("stored member larger than the tail", zipOf({part("big.bin", big, 0), part("docProps/core.xml", kCore)}),
              2, "big.bin", "big.bin", big.size(), big.mid(200000, 16));
        // The small member after 300 KiB of data must still be found through its directory offset.
        reads("member after a large one", zipOf({part("big.bin", big, 0), part("docProps/core.xml", kCore)}), 2,
              "docProps/core.xml", "docProps/core.xml", kCore.size(), "<dc:title>Built here</dc:title>");
    }
}

void TestZipArchive::cases()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, openProblem);
    QFETCH(int, memberCount);
    QFETCH(QByteArray, lookup);
    QFETCH(QByteArray, storedName);
    QFETCH(qint64, cap);
    QFETCH(QString, readProblem);
    QFETCH(qint64, size);
    QFETCH(QByteArray, contains);

    // A fresh archive for each row.
    ZipArchive archive;
    // The size passed is the true size of the row's bytes.
    const bool opened = archive.open(ZipArchive::inMemory(zip), zip.size());
    QCOMPARE(archive.problem(), openProblem);
    QCOMPARE(opened, openProblem.isEmpty());
    // A failed open must leave no members behind.
    if (!opened) {
        QVERIFY(archive.members().isEmpty());
        return;
    }
    QCOMPARE(int(archive.members().size()), memberCount);
    if (lookup.isEmpty())
        return;
    const ZipArchive::Member *member = archive.find(lookup);
    if (storedName.isEmpty()) {
        QVERIFY(!member);
        return;
    }
    QVERIFY(member);
    QCOMPARE(member->name, storedName);
    // Both outputs start out filled, so the checks below show that read sets them: the problem is
    // emptied on success and the bytes are emptied on failure.
    QByteArray bytes = "left over";
    QString problem = QStringLiteral("left over");
    const bool read = archive.read(*member, cap, &bytes, &problem);
    QCOMPARE(problem, readProblem);
    QCOMPARE(read, readProblem.isEmpty());
    if (!read) {
        QVERIFY(bytes.isEmpty());
        return;
    }
    QCOMPARE(qint64(bytes.size()), size);
    // On failure, the first 200 bytes are printed.
    QVERIFY2(bytes.contains(contains), bytes.left(200).constData());
}

// Lists the folder's .zip files and compares them with kFixtures.
void TestZipArchive::everyFixtureHasACase()
{
    const QStringList files = QDir(QStringLiteral(TEST_DATA_DIR "/documents/zip"))
                                  .entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    // QDir::Name sorts the listing by name, so kFixtures must stay in that order as well as naming
    // every file.
    QCOMPARE(files, kFixtures);
}

void TestZipArchive::fewReads()
{
    // A small package: one read for the end record and the directory, none for its members.
    const QByteArray normal = fixture("normal.zip");
    ReadLog log;
    ZipArchive archive;
    // Opening normal.zip takes a single reader call.
    QVERIFY(archive.open(logged(normal, &log), normal.size()));
    QCOMPARE(log.calls, 1);
    QByteArray bytes;
    QString problem;
    for (const char *name : {"docProps/core.xml", "docProps/app.xml", "word/media/image1.bin"})
        QVERIFY2(archive.read(*archive.find(name), kMiB, &bytes, &problem), qPrintable(problem));
    // Reading three members added no calls, so the opening read already covered them.
    QCOMPARE(log.calls, 1);

    // A larger one, the properties behind a large part: one read to open, and one to read a
    // member of the file's middle (header and data together).
    const QByteArray big = zipOf({part("docProps/core.xml", kCore), part("big.bin", noise(200 * 1024), 0),
                                  part("docProps/app.xml", kApp)});
    // The archive is core.xml, then 200 KiB of stored noise, then app.xml. core.xml lies before
    // the noise, outside what opening reads; app.xml lies after it, near the end.
    log = {};
    QVERIFY(archive.open(logged(big, &log), big.size()));
    QCOMPARE(log.calls, 1);
    QVERIFY(archive.read(*archive.find("docProps/core.xml"), kMiB, &bytes, &problem));
    // One more call fetched core.xml's header and data together.
    QCOMPARE(log.calls, 2);
    QCOMPARE(bytes, kCore);
    QVERIFY(archive.read(*archive.find("docProps/app.xml"), kMiB, &bytes, &problem));
    QCOMPARE(bytes, kApp);
    // app.xml needed no further call.
    QCOMPARE(log.calls, 2);

    // An end record behind a long comment: the first tail, then the last 65,557 bytes.
    Ending ending;
    // A 30,000-byte comment pushes the end record back beyond the first read from the tail.
    ending.comment = QByteArray(30000, 'c');
    const QByteArray commented = zipOf(docParts(), ending);
    log = {};
    QVERIFY(archive.open(logged(commented, &log), commented.size()));
    // The second read asks for 65,557 bytes: the 22-byte end record plus the largest 16-bit
    // comment length, 65,535. This archive is smaller than that, so the request becomes the whole
    // file.
    QCOMPARE(log.calls, 2);
    QCOMPARE(log.largest, qint64(commented.size()));
}

void TestZipArchive::bombsStopAtTheCap()
{
    ZipArchive archive;
    QByteArray bytes;
    QString problem;

    // Declaring 2 GiB: refused before any byte of it is read.
    const QByteArray honest = fixture("bomb-declares-2gib.zip");
    ReadLog log;
    QVERIFY(archive.open(logged(honest, &log), honest.size()));
    // Counts the calls made while opening, so any read of the member's data would show up as more.
    const int openCalls = log.calls;
    QVERIFY(!archive.read(*archive.find("docProps/core.xml"), kMiB, &bytes, &problem));
    QCOMPARE(log.calls, openCalls);

    // Declaring 911 bytes: inflating stops at the 912th, within the first 64 KiB of input
    // (a 2 GiB stream of 2 MB puts out about 1 KiB per input byte).
    const QByteArray lying = fixture("bomb-declares-911.zip");
    log = {};
    QVERIFY(archive.open(logged(lying, &log), lying.size()));
    const ZipArchive::Member *member = archive.find("docProps/core.xml");
    QVERIFY(member);
    // The member has more than 2,000,000 bytes of compressed data, and most of it must never be
    // read.
    QVERIFY(member->compressedSize > 2000000);
    QVERIFY(!archive.read(*member, kMiB, &bytes, &problem));
    QCOMPARE(problem, QStringLiteral("the member inflates to more bytes than it declares"));
    // No read larger than a local header with a 64 KiB input step.
    QVERIFY2(log.largest <= 64 * 1024 + 200, qPrintable(QString::number(log.largest)));
    // The total bytes read stay under 200 KiB, roughly a tenth of the member's compressed data.
    QVERIFY2(log.bytes < 200 * 1024, qPrintable(QString::number(log.bytes)));
}

void TestZipArchive::unreadableFile()
{
    const QByteArray normal = fixture("normal.zip");
    ZipArchive archive;
    // A reader that fails every call makes the open fail.
    QVERIFY(!archive.open([](qint64, char *, qint64) { return qint64(-1); }, normal.size()));
    QCOMPARE(archive.problem(), QStringLiteral("the file cannot be read"));
    // A file that grew shorter than it was said to be.
    QVERIFY(!archive.open(ZipArchive::inMemory(normal.left(normal.size() - 10)), normal.size()));
    QCOMPARE(archive.problem(), QStringLiteral("the file cannot be read"));

    // A member whose read fails after a successful open: the big part lies outside the tail.
    const QByteArray big = zipOf({part("big.bin", noise(100 * 1024), 0), part("docProps/core.xml", kCore)});
    // Captured by reference, so setting it after the open makes only later reads fail.
    bool failing = false;
    const ZipArchive::ReadAt inner = ZipArchive::inMemory(big);
    QVERIFY(archive.open(
        [&](qint64 offset, char *into, qint64 count) { return failing ? qint64(-1) : inner(offset, into, count); },
        big.size()));
    failing = true;
    QByteArray bytes = "left over";
    QString problem;
    QVERIFY(!archive.read(*archive.find("big.bin"), kMiB, &bytes, &problem));
    QCOMPARE(problem, QStringLiteral("the file cannot be read"));
    // A failed read leaves no partial bytes in the output.
    QVERIFY(bytes.isEmpty());
}

void TestZipArchive::reopening()
{
    // An archive opened again forgets the first one, whether the second opens or not.
    const QByteArray normal = fixture("normal.zip");
    // Opened second, this archive replaces normal.zip's member list.
    const QByteArray odf = fixture("opendocument.zip");
    ZipArchive archive;
    QVERIFY(archive.open(ZipArchive::inMemory(normal), normal.size()));
    QVERIFY(archive.open(ZipArchive::inMemory(odf), odf.size()));
    // normal.zip's members are gone after the second open.
    QVERIFY(!archive.find("docProps/core.xml"));
    // The lookup in another case finds the OpenDocument member.
    QVERIFY(archive.find("META.XML"));
    QVERIFY(archive.problem().isEmpty());
    const QByteArray truncated = fixture("truncated.zip");
    QVERIFY(!archive.open(ZipArchive::inMemory(truncated), truncated.size()));
    // A failed open also drops the previous archive's members.
    QVERIFY(archive.members().isEmpty());
    QVERIFY(!archive.find("meta.xml"));
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication. The moc include supplies the Q_OBJECT
// code for the class defined here.
QTEST_GUILESS_MAIN(TestZipArchive)
#include "TestZipArchive.moc"
