/*
 * Keeps the found paths as bytes packed end to end in chunks of reserved room, with each entry's
 * start offset held in fixed-size blocks, so appending never moves bytes already stored.
 * appendBytes asks reserveBytes for room (opening a new chunk when the last one cannot take the
 * whole path), copies folder then name, records the offset, and only then raises the count.
 * bytesAt reverses this: a binary search over each chunk's first index finds the chunk, and the
 * entry ends where the next one starts or, for the last entry in its chunk, at the chunk's end.
 */
#include "search/FoundFiles.h"

#include "core/FileNameBytes.h"

#include <algorithm>

namespace {

// Big enough that the per-chunk bookkeeping vanishes, small enough that the one partly
// filled chunk at the end costs little even in a list of a few thousand paths.
constexpr qsizetype ChunkBytes = 256 * 1024;
// A new offset block is opened each time the count reaches a multiple of this, so the entry with
// index 16384 goes into the second block at slot 0.
constexpr int StartsPerBlock = 16384;

} // namespace

int FoundFiles::append(const QString &path)
{
    const QByteArray bytes = FileNameBytes::encoded(path);
    return appendBytes(QByteArrayView(), bytes);
}

int FoundFiles::appendBytes(QByteArrayView folder, QByteArrayView name)
{
    if (m_count >= m_maximumCount)
        return 0;
    const qsizetype length = folder.size() + name.size();
    // The offset is the last chunk's current size, and its capacity already covers length bytes,
    // so the two appends below never grow the chunk.
    const quint32 offset = reserveBytes(length);
    QByteArray &bytes = m_chunks.back().bytes;
    bytes.append(folder.data(), folder.size());
    bytes.append(name.data(), name.size());
    // recordStart and the firstIndex of a chunk just opened both read m_count before it is raised,
    // so both use this entry's 0-based index.
    recordStart(offset);
    return ++m_count;
}

quint32 FoundFiles::reserveBytes(qsizetype length)
{
    if (!m_chunks.empty()) {
        const QByteArray &last = m_chunks.back().bytes;
        // For example, with 262144 bytes reserved and 262100 used, a 50-byte path does not fit and
        // starts a new chunk at offset 0.
        if (last.capacity() - last.size() >= length)
            return quint32(last.size());
    }
    // A path longer than a chunk gets a chunk of its own, so offsets stay below ChunkBytes
    // (or are 0) and always fit in 32 bits.
    Chunk chunk;
    chunk.bytes.reserve(std::max(ChunkBytes, length));
    chunk.firstIndex = m_count;
    m_chunks.push_back(std::move(chunk));
    return 0;
}

void FoundFiles::recordStart(quint32 offset)
{
    // The first entry of each block opens it and reserves all 16384 slots at once.
    if (m_count % StartsPerBlock == 0) {
        m_starts.emplace_back();
        m_starts.back().reserve(StartsPerBlock);
    }
    m_starts.back().push_back(offset);
}

qsizetype FoundFiles::chunkOf(int index) const
{
    // upper_bound gives the first chunk whose firstIndex is above index, and the chunk before it
    // holds the entry: with firstIndex 0 and 900, index 899 lands in chunk 0 and index 900 in
    // chunk 1.
    const auto after = std::upper_bound(m_chunks.begin(), m_chunks.end(), index,
                                        [](int i, const Chunk &chunk) { return i < chunk.firstIndex; });
    return qsizetype(after - m_chunks.begin()) - 1;
}

QByteArrayView FoundFiles::bytesAt(int index) const
{
    const qsizetype c = chunkOf(index);
    const Chunk &chunk = m_chunks[size_t(c)];
    const qsizetype start = m_starts[size_t(index / StartsPerBlock)][size_t(index % StartsPerBlock)];
    // An entry ends at its chunk's size when it is the last entry overall or the next entry opened
    // a new chunk; otherwise it ends at the next entry's offset.
    const bool lastInChunk = index + 1 == m_count
        || (size_t(c) + 1 < m_chunks.size() && m_chunks[size_t(c) + 1].firstIndex == index + 1);
    const qsizetype end = lastInChunk
        ? chunk.bytes.size()
        : qsizetype(m_starts[size_t((index + 1) / StartsPerBlock)][size_t((index + 1) % StartsPerBlock)]);
    return QByteArrayView(chunk.bytes.constData() + start, end - start);
}

QString FoundFiles::at(int position) const
{
    if (!contains(position))
        return QString();
    return FileNameBytes::decoded(bytesAt(position - 1));
}

QByteArray FoundFiles::pathBytes(int position) const
{
    if (!contains(position))
        return QByteArray();
    return bytesAt(position - 1).toByteArray();
}

int FoundFiles::positionOfKey(QStringView key)
{
    // Keys are written as plain decimal, so "007", "+7" or " 7" name nothing.
    if (key.isEmpty() || key.size() > 10 || key.front() == QLatin1Char('0'))
        return 0;
    // At most ten digits reach here, so the largest value, 9999999999, fits in qint64 before it is
    // compared with MaximumCount, and "2147483648" gives 0.
    qint64 value = 0;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= MaximumCount ? int(value) : 0;
}

QString FoundFiles::item(const QString &key) const
{
    return at(positionOfKey(key));
}

void FoundFiles::clear()
{
    // shrink_to_fit releases the storage too; the limit the list was made with stays.
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_starts.clear();
    m_starts.shrink_to_fit();
    m_count = 0;
}

qsizetype FoundFiles::memoryBytes() const
{
    qsizetype bytes = qsizetype(sizeof(*this));
    bytes += qsizetype(m_chunks.capacity() * sizeof(Chunk));
    for (const Chunk &chunk : m_chunks)
        bytes += chunk.bytes.capacity();
    bytes += qsizetype(m_starts.capacity() * sizeof(std::vector<quint32>));
    for (const std::vector<quint32> &block : m_starts)
        bytes += qsizetype(block.capacity() * sizeof(quint32));
    return bytes;
}
