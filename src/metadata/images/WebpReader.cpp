#include "metadata/images/ExifResolution.h"
#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <cstring>

using namespace ImageBytes;

namespace ImageReaders {
namespace {

constexpr qint64 RiffHeaderSize = 12;   // "RIFF", size, "WEBP"
constexpr qint64 ChunkHeaderSize = 8;   // four-character code, size
constexpr qint64 Vp8xSize = 10;
constexpr qint64 Vp8FrameHeaderSize = 10;
constexpr qint64 Vp8lHeaderSize = 5;
constexpr qint64 AnmfHeaderSize = 16;   // position, size, duration, flags; then the frame's chunks
constexpr unsigned char Vp8lSignature = 0x2F;
constexpr unsigned char ExifFlag = 0x08;
// A still picture holds a handful of chunks; an animation one per frame, with the EXIF
// chunk after them all. Past this many the walk stops: the picture's facts stand, a
// resolution not yet found stays 0.
constexpr int MaxChunks = 1000;
// As for a JPEG's APP1 marker: the resolution sits in the first directory, near the start.
constexpr qint64 MaxExifBytes = 64 * 1024;

struct Chunk
{
    qint64 data = 0;   // where its contents start
    qint64 size = 0;
    char type[4] = {};

    bool is(const char *fourCc) const { return std::memcmp(type, fourCc, 4) == 0; }
    // Odd sizes are followed by a pad byte.
    qint64 next() const { return data + size + (size & 1); }
};

class ChunkWalk
{
public:
    ChunkWalk(ImageSource &source, qint64 start, qint64 end) : m_source(source), m_offset(start), m_end(end) {}

    // The next chunk header inside [start, end), within the walk's bound.
    bool next(Chunk &chunk, int &chunksSeen)
    {
        if (chunksSeen >= MaxChunks || m_offset + ChunkHeaderSize > m_end)
            return false;
        unsigned char header[ChunkHeaderSize];
        if (!m_source.readExact(m_offset, header, sizeof header))
            return false;
        ++chunksSeen;
        std::memcpy(chunk.type, header, 4);
        chunk.size = le32(header + 4);
        chunk.data = m_offset + ChunkHeaderSize;
        m_offset = chunk.next();
        return true;
    }

private:
    ImageSource &m_source;
    qint64 m_offset;
    qint64 m_end;
};

struct Bitstream
{
    bool found = false;
    bool lossless = false;
    qint64 width = 0;
    qint64 height = 0;
};

// The frame header of a lossy key frame, or the header of a lossless bitstream.
bool readBitstream(ImageSource &source, const Chunk &chunk, Bitstream &bitstream, QString &problem)
{
    unsigned char h[Vp8FrameHeaderSize];
    if (chunk.is("VP8 ")) {
        if (chunk.size < Vp8FrameHeaderSize || !source.readExact(chunk.data, h, Vp8FrameHeaderSize)) {
            problem = QStringLiteral("the lossy frame header is cut short");
            return false;
        }
        if (h[3] != 0x9D || h[4] != 0x01 || h[5] != 0x2A) {
            problem = QStringLiteral("the lossy frame header has no start code");
            return false;
        }
        bitstream.width = le16(h + 6) & 0x3FFF;   // the top two bits are a scale
        bitstream.height = le16(h + 8) & 0x3FFF;
        bitstream.lossless = false;
    } else {
        if (chunk.size < Vp8lHeaderSize || !source.readExact(chunk.data, h, Vp8lHeaderSize)) {
            problem = QStringLiteral("the lossless header is cut short");
            return false;
        }
        if (h[0] != Vp8lSignature) {
            problem = QStringLiteral("the lossless header has no signature");
            return false;
        }
        const quint32 bits = le32(h + 1);
        bitstream.width = (bits & 0x3FFF) + 1;
        bitstream.height = ((bits >> 14) & 0x3FFF) + 1;
        bitstream.lossless = true;
    }
    bitstream.found = true;
    return true;
}

bool isBitstream(const Chunk &chunk)
{
    return chunk.is("VP8 ") || chunk.is("VP8L");
}

// An animation frame holds its own chunks: an optional alpha chunk, then the bitstream.
bool readFrame(ImageSource &source, const Chunk &frame, qint64 end, int &chunksSeen, Bitstream &bitstream,
               QString &problem)
{
    ChunkWalk walk(source, frame.data + AnmfHeaderSize, qMin(frame.data + frame.size, end));
    Chunk chunk;
    while (walk.next(chunk, chunksSeen)) {
        if (isBitstream(chunk))
            return readBitstream(source, chunk, bitstream, problem);
    }
    return true;
}

// The EXIF chunk holds the TIFF structure itself, or, from some writers, "Exif\0\0" first.
ExifResolution readExifChunk(ImageSource &source, const Chunk &chunk)
{
    QByteArray block(qsizetype(qMin(chunk.size, MaxExifBytes)), Qt::Uninitialized);
    const qint64 got = source.readAt(chunk.data, block.data(), block.size());
    if (got <= 0)
        return ExifResolution();
    const auto *data = reinterpret_cast<const unsigned char *>(block.constData());
    if (got >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0)
        return readExifResolution(data, std::size_t(got));
    return readTiffResolution(data, std::size_t(got));
}

} // namespace

bool readWebp(ImageSource &source, ImageFacts &facts, QString &problem)
{
    // The RIFF size is not trusted: writers that stream leave it wrong, and the walk keeps
    // within the file anyway.
    const qint64 end = source.size();
    ChunkWalk walk(source, RiffHeaderSize, end);
    int chunksSeen = 0;
    bool extended = false;
    bool exifExpected = false;
    qint64 canvasWidth = 0;
    qint64 canvasHeight = 0;
    Bitstream bitstream;
    ExifResolution exif;
    bool exifRead = false;
    Chunk chunk;
    while (walk.next(chunk, chunksSeen)) {
        if (chunk.is("VP8X") && !extended && !bitstream.found) {
            unsigned char x[Vp8xSize];
            if (chunk.size < Vp8xSize || !source.readExact(chunk.data, x, sizeof x)) {
                problem = QStringLiteral("the extended header is cut short");
                return false;
            }
            extended = true;
            exifExpected = (x[0] & ExifFlag) != 0;
            canvasWidth = qint64(x[4] | (x[5] << 8) | (x[6] << 16)) + 1;
            canvasHeight = qint64(x[7] | (x[8] << 8) | (x[9] << 16)) + 1;
        } else if (isBitstream(chunk) && !bitstream.found) {
            if (!readBitstream(source, chunk, bitstream, problem))
                return false;
        } else if (chunk.is("ANMF") && !bitstream.found) {
            if (!readFrame(source, chunk, end, chunksSeen, bitstream, problem))
                return false;
        } else if (chunk.is("EXIF") && !exifRead) {
            exif = readExifChunk(source, chunk);
            exifRead = true;
        }
        // The EXIF chunk follows the image data; only an extended file that says it has
        // one is walked on to it.
        if (bitstream.found && (!exifExpected || exifRead))
            break;
    }
    if (!bitstream.found) {
        problem = chunksSeen >= MaxChunks
            ? QStringLiteral("no image data in the first %1 chunks").arg(MaxChunks)
            : QStringLiteral("the file holds no image data");
        return false;
    }
    facts.width = extended ? canvasWidth : bitstream.width;
    facts.height = extended ? canvasHeight : bitstream.height;
    facts.compression = bitstream.lossless ? ImageCodes::CompressionWebpLossless : ImageCodes::CompressionWebpLossy;
    // Eight bits a channel whatever the coding; alpha is ignored, as for other formats.
    facts.imageType = ImageCodes::TypeRgb24;
    facts.horizontalResolution = exif.found ? exif.horizontal : 0;
    facts.verticalResolution = exif.found ? exif.vertical : 0;
    facts.pages = 1;
    return true;
}

} // namespace ImageReaders
