#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <limits>
#include <vector>

// The ordered list of found files. The entry at position p (counting from 1) is the one
// whose key is the decimal text of p ("1", "2", ...), so keys are not stored at all.
//
// The paths are kept as the file system's bytes, which need not be UTF-8: pathBytes()
// gives them back to open the file, at() gives the text to show (see core/FileNameBytes.h).
//
// A search may find millions of files, so the list keeps the bytes in chunks of a fixed
// size (a full chunk is never copied or grown) and, per entry, only the 32-bit offset of
// its path inside its chunk. That costs about the paths' bytes plus four bytes an entry,
// plus at most one partly filled chunk and offset block.
//
// Positions are 32-bit: the list holds at most MaximumCount entries (or the smaller limit
// it was made with). Once it is full, append() changes nothing and returns 0.
//
// Copies share their chunks until one of them is appended to (Qt's implicit sharing).
class FoundFiles
{
public:
    static constexpr int MaximumCount = std::numeric_limits<int>::max();

    FoundFiles() = default;
    // A list that takes at most maximumCount entries.
    explicit FoundFiles(int maximumCount) : m_maximumCount(maximumCount) {}

    int maximumCount() const { return m_maximumCount; }
    int count() const { return m_count; }

    // Appends path (stored as UTF-8) at the end and returns its position, which is also its
    // key number; 0 when the list is full (nothing is stored then).
    int append(const QString &path);
    // The same for a path given as bytes in two parts, folder and name, joined as they are.
    int appendBytes(QByteArrayView folder, QByteArrayView name);

    // The path at position (1 to count()) as text to show and export, bytes that are not
    // UTF-8 shown as U+FFFD; empty when out of range.
    QString at(int position) const;
    // The path at position as stored, to open the file by; empty when out of range.
    QByteArray pathBytes(int position) const;
    bool contains(int position) const { return position >= 1 && position <= m_count; }

    // The path under key ("1" to the count, plain decimal); empty for any other text.
    QString item(const QString &key) const;
    // The position that key names, or 0 when the text is not the key of some position
    // (leading zeros, signs, blanks and numbers beyond the positions are not keys).
    static int positionOfKey(QStringView key);

    void clear();

    // Bytes the list holds on the heap, counting unused reserved room, plus the object.
    qsizetype memoryBytes() const;

private:
    struct Chunk
    {
        QByteArray bytes;     // paths back to back, reserved once and never grown
        int firstIndex = 0;   // 0-based index of the first entry in it
    };

    // Room for length more bytes in the last chunk, starting a new chunk when needed; the
    // offset where they go.
    quint32 reserveBytes(qsizetype length);
    void recordStart(quint32 offset);
    qsizetype chunkOf(int index) const;
    QByteArrayView bytesAt(int index) const;

    std::vector<Chunk> m_chunks;
    // Offset of every entry inside its chunk, in blocks of StartsPerBlock entries, so that
    // this index never needs one big reallocation either.
    std::vector<std::vector<quint32>> m_starts;
    int m_count = 0;
    int m_maximumCount = MaximumCount;
};
