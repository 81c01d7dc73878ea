#include "metadata/documents/ZipArchive.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The first tail read: the end record and, for a document of a few dozen parts, its whole
// central directory (a .docx's is about 1 KB), so that open() makes one read.
constexpr qint64 kFirstTail = 4096;
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kLongestTail = kEndRecordSize + 0xFFFF;   // 65,557: the longest comment
constexpr qint64 kLocatorSize = 20;
constexpr qint64 kZip64EndRecordSize = 56;
constexpr qint64 kEntrySize = 46;
constexpr qint64 kLocalHeaderSize = 30;
constexpr quint64 kMostDirectory = 64 * 1024 * 1024;
constexpr qint64 kInputStep = 64 * 1024;
// Read with a local header beyond the name the central directory gives: room for the usual
// extra fields (a ZIP64 one is 20 bytes, Info-ZIP's time and owner fields 9 to 28).
constexpr qint64 kLocalExtraGuess = 64;

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kZip64EndSignature = 0x06064b50;
constexpr quint32 kLocatorSignature = 0x07064b50;
constexpr quint32 kEntrySignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;

constexpr quint16 kZip64ExtraId = 0x0001;
constexpr quint32 kEscape32 = 0xFFFFFFFF;
constexpr quint16 kEscape16 = 0xFFFF;

quint16 le16(const char *at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 le32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

quint64 le64(const char *at)
{
    return qFromLittleEndian<quint64>(at);
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

bool sameNameIgnoringAsciiCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// The sizes and the offset that the directory entry gives as 0xFFFFFFFF, from its ZIP64
// extra field (in that order, each present only when escaped). An entry without that field
// keeps the escaped values, which no read gets past (beyond any cap, outside the file).
bool applyZip64Extra(const char *extra, qint64 length, ZipArchive::Member *member)
{
    const bool wantSize = member->size == kEscape32;
    const bool wantCompressed = member->compressedSize == kEscape32;
    const bool wantOffset = member->localHeaderOffset == kEscape32;
    if (!wantSize && !wantCompressed && !wantOffset)
        return true;
    qint64 at = 0;
    while (length - at >= 4) {
        const quint16 id = le16(extra + at);
        const qint64 fieldLength = le16(extra + at + 2);
        at += 4;
        if (fieldLength > length - at)
            break;
        if (id == kZip64ExtraId) {
            const char *field = extra + at;
            qint64 left = fieldLength;
            const auto take = [&](quint64 *value) {
                if (left < 8)
                    return false;
                *value = le64(field);
                field += 8;
                left -= 8;
                return true;
            };
            return (!wantSize || take(&member->size)) && (!wantCompressed || take(&member->compressedSize))
                   && (!wantOffset || take(&member->localHeaderOffset));
        }
        at += fieldLength;
    }
    return true;
}

struct InflateEnd {
    z_stream *stream;
    ~InflateEnd() { inflateEnd(stream); }
};

} // namespace

bool ZipArchive::open(ReadAt readAt, qint64 fileSize)
{
    m_readAt = std::move(readAt);
    m_fileSize = fileSize;
    m_tail.clear();
    m_tailStart = 0;
    m_members.clear();
    m_problem.clear();
    if (!m_readAt || fileSize < kEndRecordSize)
        return fail(QStringLiteral("no end of central directory record"));

    // The end record: looked for from the end back, in the last 4 KiB, and only when it is not
    // there in the last 65,557 bytes. One whose comment would run past the end is not one.
    for (const qint64 span : {kFirstTail, kLongestTail}) {
        const qint64 length = std::min(span, fileSize);
        if (length <= m_tail.size())
            break;   // the first read held the whole file
        m_tailStart = fileSize - length;
        m_tail = QByteArray(length, Qt::Uninitialized);
        if (m_readAt(m_tailStart, m_tail.data(), length) != length)
            return fail(QStringLiteral("the file cannot be read"));
        const char *tail = m_tail.constData();
        for (qint64 at = length - kEndRecordSize; at >= 0; --at) {
            if (tail[at] == 'P' && le32(tail + at) == kEndSignature
                && at + kEndRecordSize + le16(tail + at + 20) <= length)
                return readDirectory(m_tailStart + at, tail + at);
        }
    }
    return fail(QStringLiteral("no end of central directory record"));
}

bool ZipArchive::readDirectory(qint64 recordAt, const char *record)
{
    quint64 disk = le16(record + 4);
    quint64 directoryDisk = le16(record + 6);
    quint64 entriesHere = le16(record + 8);
    quint64 entries = le16(record + 10);
    quint64 directorySize = le32(record + 12);
    quint64 directoryOffset = le32(record + 16);
    // The directory ends before the record that points at it.
    qint64 directoryLimit = recordAt;

    // ZIP64 records only when a field of the classic one is escaped. Without a locator the
    // classic values stand (an archive of exactly 65,535 entries needs no ZIP64 record).
    const bool escaped = disk == kEscape16 || directoryDisk == kEscape16 || entriesHere == kEscape16
                         || entries == kEscape16 || directorySize == kEscape32 || directoryOffset == kEscape32;
    if (escaped && recordAt >= kLocatorSize) {
        const char *locator = nullptr;
        QByteArray locatorBytes;
        if (!fetch(recordAt - kLocatorSize, kLocatorSize, &locator, &locatorBytes))
            return fail(QStringLiteral("the file cannot be read"));
        if (le32(locator) == kLocatorSignature) {
            const quint64 zip64At = le64(locator + 8);
            if (le32(locator + 4) != 0 || le32(locator + 16) > 1)
                return fail(QStringLiteral("an archive split over several disks"));
            const qint64 zip64Limit = recordAt - kLocatorSize - kZip64EndRecordSize;
            if (zip64Limit < 0 || zip64At > quint64(zip64Limit))
                return fail(QStringLiteral("the ZIP64 end record lies outside the file"));
            const char *zip64 = nullptr;
            QByteArray zip64Bytes;
            if (!fetch(qint64(zip64At), kZip64EndRecordSize, &zip64, &zip64Bytes))
                return fail(QStringLiteral("the file cannot be read"));
            if (le32(zip64) != kZip64EndSignature)
                return fail(QStringLiteral("no ZIP64 end of central directory record"));
            disk = le32(zip64 + 16);
            directoryDisk = le32(zip64 + 20);
            entriesHere = le64(zip64 + 24);
            entries = le64(zip64 + 32);
            directorySize = le64(zip64 + 40);
            directoryOffset = le64(zip64 + 48);
            directoryLimit = qint64(zip64At);
        }
    }

    if (disk != 0 || directoryDisk != 0 || entriesHere != entries)
        return fail(QStringLiteral("an archive split over several disks"));
    const quint64 fileSize = quint64(m_fileSize);
    if (directoryOffset > fileSize || directorySize > fileSize - directoryOffset)
        return fail(QStringLiteral("the central directory lies outside the file"));
    if (directoryOffset + directorySize > quint64(directoryLimit))
        return fail(QStringLiteral("the central directory overlaps its end record"));
    if (directorySize > kMostDirectory)
        return fail(QStringLiteral("the central directory is larger than 64 MiB"));
    if (entries > directorySize / kEntrySize)
        return fail(QStringLiteral("more entries than the central directory can hold"));
    if (entries == 0)
        return true;

    // The whole directory in one read (none when the first tail holds it).
    const char *directory = nullptr;
    QByteArray directoryBytes;
    if (!fetch(qint64(directoryOffset), qint64(directorySize), &directory, &directoryBytes))
        return fail(QStringLiteral("the file cannot be read"));
    // Where the end record says the directory is, an entry starts; an archive behind junk
    // (whose offsets all miss by the junk's length) or with a lying offset is not repaired.
    if (le32(directory) != kEntrySignature)
        return fail(QStringLiteral("the central directory is not where the end record says"));

    const qint64 length = qint64(directorySize);
    m_members.reserve(qsizetype(entries));
    qint64 at = 0;
    for (quint64 i = 0; i < entries; ++i) {
        if (length - at < kEntrySize)
            return fail(QStringLiteral("a central directory entry runs past the directory"));
        const char *entry = directory + at;
        if (le32(entry) != kEntrySignature)
            return fail(QStringLiteral("a damaged central directory entry"));
        const qint64 nameLength = le16(entry + 28);
        const qint64 extraLength = le16(entry + 30);
        const qint64 commentLength = le16(entry + 32);
        const qint64 entryLength = kEntrySize + nameLength + extraLength + commentLength;
        if (entryLength > length - at)
            return fail(QStringLiteral("a central directory entry runs past the directory"));
        Member member;
        member.flags = le16(entry + 8);
        member.method = le16(entry + 10);
        member.crc = le32(entry + 16);
        member.compressedSize = le32(entry + 20);
        member.size = le32(entry + 24);
        member.localHeaderOffset = le32(entry + 42);
        member.name = QByteArray(entry + kEntrySize, nameLength);
        if (!applyZip64Extra(entry + kEntrySize + nameLength, extraLength, &member))
            return fail(QStringLiteral("a damaged ZIP64 extra field"));
        m_members.append(std::move(member));
        at += entryLength;
    }
    return true;
}

QString ZipArchive::problem() const
{
    return m_problem;
}

const QList<ZipArchive::Member> &ZipArchive::members() const
{
    return m_members;
}

const ZipArchive::Member *ZipArchive::find(QByteArrayView name) const
{
    for (const Member &member : m_members) {
        if (sameNameIgnoringAsciiCase(member.name, name))
            return &member;
    }
    return nullptr;
}

bool ZipArchive::read(const Member &member, qint64 cap, QByteArray *bytes, QString *problem) const
{
    QByteArray unused;
    QString unusedProblem;
    if (!bytes)
        bytes = &unused;
    if (!problem)
        problem = &unusedProblem;
    bytes->clear();
    problem->clear();
    const auto refuse = [&](const QString &why) {
        *problem = why;
        bytes->clear();
        return false;
    };

    if (member.flags & 1)
        return refuse(QStringLiteral("the member is encrypted"));
    if (member.method != 0 && member.method != 8)
        return refuse(QStringLiteral("the member uses compression method %1").arg(member.method));
    // The second bound keeps size + 1 below (an output byte beyond the declared size) in range.
    if (cap < 0 || member.size > quint64(cap) || member.size >= quint64(std::numeric_limits<qsizetype>::max() / 2))
        return refuse(QStringLiteral("the member declares %1 bytes, more than the cap of %2").arg(member.size).arg(cap));
    if (member.method == 0 && member.compressedSize != member.size)
        return refuse(QStringLiteral("a stored member whose sizes differ"));
    if (!m_readAt)
        return refuse(QStringLiteral("no archive is open"));
    if (m_fileSize < kLocalHeaderSize || member.localHeaderOffset > quint64(m_fileSize - kLocalHeaderSize))
        return refuse(QStringLiteral("the member's local header lies outside the file"));

    // The local header with its name, a guess at its extra field and the start of the data,
    // in one read (none when the tail read by open() holds them).
    const qint64 headerAt = qint64(member.localHeaderOffset);
    const qint64 guess = kLocalHeaderSize + member.name.size() + kLocalExtraGuess
                         + qint64(std::min<quint64>(member.compressedSize, kInputStep));
    const qint64 headLength = std::min(guess, m_fileSize - headerAt);
    const char *head = nullptr;
    QByteArray headBytes;
    if (!fetch(headerAt, headLength, &head, &headBytes))
        return refuse(QStringLiteral("the file cannot be read"));
    if (le32(head) != kLocalSignature)
        return refuse(QStringLiteral("the member's local header is damaged"));
    const qint64 dataAt = headerAt + kLocalHeaderSize + le16(head + 26) + le16(head + 28);
    if (dataAt > m_fileSize || member.compressedSize > quint64(m_fileSize - dataAt))
        return refuse(QStringLiteral("the member's data lies outside the file"));
    const qint64 compressed = qint64(member.compressedSize);
    const qint64 inHand = std::clamp(headerAt + headLength - dataAt, qint64(0), compressed);
    const char *data = inHand > 0 ? head + (dataAt - headerAt) : nullptr;
    const qint64 size = qint64(member.size);

    QByteArray out;
    if (member.method == 0) {
        out = QByteArray(size, Qt::Uninitialized);
        if (inHand > 0)
            std::memcpy(out.data(), data, size_t(inHand));
        if (size > inHand) {
            const char *rest = nullptr;
            QByteArray restBytes;
            if (!fetch(dataAt + inHand, size - inHand, &rest, &restBytes))
                return refuse(QStringLiteral("the file cannot be read"));
            std::memcpy(out.data() + inHand, rest, size_t(size - inHand));
        }
    } else {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return refuse(QStringLiteral("the inflater cannot start"));
        const InflateEnd end{&stream};
        // One byte of room beyond the declared size: output that reaches it is a lie (a bomb
        // declaring little), and inflating stops there.
        out = QByteArray(size + 1, Qt::Uninitialized);
        QByteArray input;
        qint64 nextAt = dataAt + inHand;
        qint64 left = compressed - inHand;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        stream.avail_in = uInt(inHand);
        qint64 produced = 0;
        for (;;) {
            if (stream.avail_in == 0 && left > 0) {
                const qint64 step = std::min(left, kInputStep);
                const char *chunk = nullptr;
                if (!fetch(nextAt, step, &chunk, &input))
                    return refuse(QStringLiteral("the file cannot be read"));
                stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk));
                stream.avail_in = uInt(step);
                nextAt += step;
                left -= step;
            }
            const qint64 room = std::min<qint64>(out.size() - produced, qint64(1) << 30);
            stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
            stream.avail_out = uInt(room);
            // Z_FINISH: no sliding window is allocated when the member inflates in one call.
            const int result = inflate(&stream, Z_FINISH);
            produced += room - qint64(stream.avail_out);
            if (produced > size)
                return refuse(QStringLiteral("the member inflates to more bytes than it declares"));
            if (result == Z_STREAM_END)
                break;
            if (result != Z_OK && result != Z_BUF_ERROR)
                return refuse(QStringLiteral("the member's compressed data is damaged"));
            if (stream.avail_in == 0 && left == 0)
                return refuse(QStringLiteral("the member's compressed data ends early"));
        }
        if (produced < size)
            return refuse(QStringLiteral("the member inflates to fewer bytes than it declares"));
        out.resize(size);
    }

    if (crc32_z(0, reinterpret_cast<const Bytef *>(out.constData()), size_t(size)) != member.crc)
        return refuse(QStringLiteral("the member's CRC is wrong"));
    *bytes = std::move(out);
    return true;
}

ZipArchive::ReadAt ZipArchive::inMemory(QByteArrayView bytes)
{
    return [bytes](qint64 offset, char *into, qint64 count) -> qint64 {
        if (offset < 0 || count < 0)
            return -1;
        if (offset >= bytes.size())
            return 0;
        const qint64 n = std::min<qint64>(count, bytes.size() - offset);
        std::memcpy(into, bytes.data() + offset, size_t(n));
        return n;
    };
}

bool ZipArchive::fetch(qint64 offset, qint64 count, const char **at, QByteArray *storage) const
{
    if (offset >= m_tailStart && count <= qint64(m_tail.size()) - (offset - m_tailStart)) {
        *at = m_tail.constData() + (offset - m_tailStart);
        return true;
    }
    storage->resize(count);
    if (m_readAt(offset, storage->data(), count) != count)
        return false;
    *at = storage->constData();
    return true;
}

bool ZipArchive::fail(const QString &why)
{
    m_problem = why;
    m_members.clear();
    m_tail.clear();
    m_tailStart = 0;
    return false;
}
