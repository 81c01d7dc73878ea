#include "metadata/images/ExifResolution.h"
#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <cstring>

using namespace ImageBytes;

namespace ImageReaders {
namespace {

constexpr qint64 SignatureSize = 8;
constexpr qint64 ChunkHeaderSize = 8;   // length, type
constexpr qint64 ChunkCrcSize = 4;
constexpr quint32 IhdrSize = 13;
constexpr quint32 PhysSize = 9;
constexpr quint32 MaxChunkLength = 0x7FFFFFFFu;
constexpr quint32 MaxPaletteEntries = 256;
// Real files carry a handful of chunks before their image data (an ICC profile, text,
// EXIF). A file that holds millions of them would keep the walk busy for seconds: past
// these bounds the walk stops, and what the header said stands.
constexpr int MaxChunksBeforeImage = 1000;
constexpr qint64 MaxBytesBeforeImage = 64 * 1024 * 1024;
// An EXIF block as large as a JPEG's APP1 marker can hold; the resolution sits in its
// first directory, near the start.
constexpr quint32 MaxExifBytes = 64 * 1024;

enum PngColourType : int { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

// Lengths are limited to 2^31-1 so that they survive readers that hold them signed; a
// larger one is damage, not a size to skip.
bool lengthIsValid(quint32 length, QString &problem)
{
    if (length <= MaxChunkLength)
        return true;
    problem = QStringLiteral("a chunk length of %1 is beyond the format's limit").arg(length);
    return false;
}

bool isChunk(const unsigned char *header, const char *type)
{
    return std::memcmp(header + 4, type, 4) == 0;
}

// Colour type and sample depth → image type; alpha is ignored. A pairing the format does
// not allow has no code and stays 0.
qint32 imageTypeOf(int colourType, int depth, bool greyPalette)
{
    switch (colourType) {
    case Grey:
    case GreyAlpha:
        switch (depth) {
        case 1: return ImageCodes::TypeBlackAndWhite;
        case 2:
        case 4: return ImageCodes::TypeGray4;
        case 8: return ImageCodes::TypeGray8;
        case 16: return ImageCodes::TypeGray16;
        }
        break;
    case Palette:
        switch (depth) {
        case 1: return ImageCodes::TypeBlackAndWhite;
        case 2:
        case 4: return greyPalette ? ImageCodes::TypeGray4 : ImageCodes::TypePalette4;
        case 8: return greyPalette ? ImageCodes::TypeGray8 : ImageCodes::TypePalette8;
        }
        break;
    case Rgb:
    case Rgba:
        switch (depth) {
        case 8: return ImageCodes::TypeRgb24;
        case 16: return ImageCodes::TypeRgb48;
        }
        break;
    }
    return ImageCodes::TypeUnknown;
}

// Grey when every entry the chunk holds has equal red, green and blue, as for the BMP and
// PCX palettes; a chunk that cannot be read leaves the palette coloured.
bool paletteIsGrey(ImageSource &source, qint64 offset, quint32 length)
{
    unsigned char rgb[3 * MaxPaletteEntries];
    const quint32 entries = qMin(length / 3, MaxPaletteEntries);
    if (entries == 0 || !source.readExact(offset, rgb, 3 * entries))
        return false;
    for (quint32 i = 0; i < entries; ++i) {
        const unsigned char *p = rgb + 3 * i;
        if (p[0] != p[1] || p[1] != p[2])
            return false;
    }
    return true;
}

ExifResolution readExifChunk(ImageSource &source, qint64 offset, quint32 length)
{
    QByteArray block(qsizetype(qMin(length, MaxExifBytes)), Qt::Uninitialized);
    const qint64 got = source.readAt(offset, block.data(), block.size());
    if (got <= 0)
        return ExifResolution();
    return readTiffResolution(reinterpret_cast<const unsigned char *>(block.constData()), std::size_t(got));
}

} // namespace

bool readPng(ImageSource &source, ImageFacts &facts, QString &problem)
{
    // Apple's optimised PNGs put a CgBI chunk before the header chunk.
    qint64 offset = SignatureSize;
    unsigned char header[ChunkHeaderSize + IhdrSize];
    if (!source.readExact(offset, header, ChunkHeaderSize)) {
        problem = QStringLiteral("the header is cut short");
        return false;
    }
    if (isChunk(header, "CgBI")) {
        if (!lengthIsValid(be32(header), problem))
            return false;
        offset += ChunkHeaderSize + be32(header) + ChunkCrcSize;
    }
    if (!source.readExact(offset, header, sizeof header)) {
        problem = QStringLiteral("the header is cut short");
        return false;
    }
    if (!isChunk(header, "IHDR")) {
        problem = QStringLiteral("the header chunk is missing");
        return false;
    }
    if (!lengthIsValid(be32(header), problem))
        return false;
    if (be32(header) < IhdrSize) {
        problem = QStringLiteral("the header chunk is too short");
        return false;
    }
    const unsigned char *ihdr = header + ChunkHeaderSize;
    // Shown as stored: nothing is allocated from them.
    facts.width = be32(ihdr);
    facts.height = be32(ihdr + 4);
    const int depth = ihdr[8];
    const int colourType = ihdr[9];
    facts.compression = ImageCodes::CompressionDeflate;
    facts.horizontalResolution = 0;
    facts.verticalResolution = 0;
    facts.pages = 1;
    offset += ChunkHeaderSize + be32(header) + ChunkCrcSize;

    // The chunks up to the image data: the palette, the physical size, an EXIF block.
    bool greyPalette = false;
    bool havePhys = false;
    qint64 exifOffset = -1;
    quint32 exifLength = 0;
    for (int chunks = 0; chunks < MaxChunksBeforeImage; ++chunks) {
        unsigned char chunk[ChunkHeaderSize];
        if (!source.readExact(offset, chunk, sizeof chunk)) {
            problem = QStringLiteral("the file ends before the image data");
            return false;
        }
        const quint32 length = be32(chunk);
        if (!lengthIsValid(length, problem))
            return false;
        if (isChunk(chunk, "IDAT") || isChunk(chunk, "IEND") || offset > MaxBytesBeforeImage)
            break;
        const qint64 data = offset + ChunkHeaderSize;
        if (isChunk(chunk, "PLTE") && colourType == Palette) {
            greyPalette = paletteIsGrey(source, data, length);
        } else if (isChunk(chunk, "pHYs") && length >= PhysSize && !havePhys) {
            unsigned char phys[PhysSize];
            if (source.readExact(data, phys, sizeof phys)) {
                havePhys = true;
                // Unit 0 gives only the aspect ratio.
                if (phys[8] == 1) {
                    facts.horizontalResolution = dpiFromPixelsPerMetre(be32(phys));
                    facts.verticalResolution = dpiFromPixelsPerMetre(be32(phys + 4));
                }
            }
        } else if (isChunk(chunk, "eXIf") && exifOffset < 0) {
            exifOffset = data;
            exifLength = length;
        }
        offset = data + length + ChunkCrcSize;
    }
    if (!havePhys && exifOffset >= 0) {
        const ExifResolution exif = readExifChunk(source, exifOffset, exifLength);
        if (exif.found) {
            facts.horizontalResolution = exif.horizontal;
            facts.verticalResolution = exif.vertical;
        }
    }
    facts.imageType = imageTypeOf(colourType, depth, greyPalette);
    return true;
}

} // namespace ImageReaders
