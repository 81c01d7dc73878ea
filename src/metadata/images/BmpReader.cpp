#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <cstring>

using namespace ImageBytes;

namespace ImageReaders {
namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr quint32 CoreHeaderSize = 12;      // OS/2 1.x: 16-bit sizes, no resolution
constexpr quint32 MinInfoHeaderSize = 16;   // OS/2 2.x headers may stop after the bit count
constexpr quint32 InfoHeaderSize = 40;
constexpr quint32 MaxHeaderSize = 4096;     // the largest known is 124; more is damage

enum BmpCompression : quint32 {
    BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiJpeg = 4, BiPng = 5, BiAlphaBitfields = 6,
};

// Decides grey against colour from the palette alone, as the pixels are never read.
bool readPaletteIsGrey(ImageSource &source, qint64 offset, quint32 entries, int entrySize,
                       bool &grey, QString &problem)
{
    QByteArray bytes(qsizetype(entries) * entrySize, Qt::Uninitialized);
    if (!source.readExact(offset, bytes.data(), bytes.size())) {
        problem = QStringLiteral("the colour table is cut short");
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    grey = true;
    for (quint32 i = 0; i < entries && grey; ++i, p += entrySize)
        grey = p[0] == p[1] && p[1] == p[2];   // stored blue, green, red
    return true;
}

} // namespace

bool readBmp(ImageSource &source, ImageFacts &facts, QString &problem)
{
    unsigned char head[FileHeaderSize + 4];
    if (!source.readExact(0, head, sizeof head)) {
        problem = QStringLiteral("the header is cut short");
        return false;
    }
    const quint32 headerSize = le32(head + FileHeaderSize);
    if (headerSize != CoreHeaderSize && (headerSize < MinInfoHeaderSize || headerSize > MaxHeaderSize)) {
        problem = QStringLiteral("the header size %1 is not a known one").arg(headerSize);
        return false;
    }
    // Fields past a short OS/2 2.x header count as zero.
    unsigned char info[InfoHeaderSize + 12];
    std::memset(info, 0, sizeof info);
    const quint32 toRead = qMin<quint32>(headerSize, InfoHeaderSize);
    if (!source.readExact(FileHeaderSize, info, toRead)) {
        problem = QStringLiteral("the header is cut short");
        return false;
    }

    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = BiRgb;
    quint32 coloursUsed = 0;
    int paletteEntrySize = 4;
    if (headerSize == CoreHeaderSize) {
        width = le16(info + 4);
        height = le16(info + 6);
        bitCount = le16(info + 10);
        paletteEntrySize = 3;
    } else {
        width = qint32(le32(info + 4));
        height = qint32(le32(info + 8));
        bitCount = le16(info + 14);
        compression = le32(info + 16);
        facts.horizontalResolution = dpiFromPixelsPerMetre(qint32(le32(info + 24)));
        facts.verticalResolution = dpiFromPixelsPerMetre(qint32(le32(info + 28)));
        coloursUsed = le32(info + 32);
    }
    if (width < 0) {
        problem = QStringLiteral("the width is negative");
        return false;
    }
    facts.width = width;
    facts.height = height < 0 ? -height : height;   // negative: stored top-down

    switch (compression) {
    case BiRgb:
    case BiBitfields:
    case BiAlphaBitfields:
        facts.compression = ImageCodes::CompressionNone;
        break;
    case BiJpeg:
        facts.compression = ImageCodes::CompressionJpeg;
        break;
    default:
        // Run-length (RLE8, RLE4) is not PackBits: no name in the table fits it.
        facts.compression = ImageCodes::CompressionUnknown;
        break;
    }

    const qint64 paletteOffset = FileHeaderSize + headerSize;
    if (bitCount == 1) {
        facts.imageType = ImageCodes::TypeBlackAndWhite;
    } else if (bitCount == 2 || bitCount == 4 || bitCount == 8) {
        const quint32 full = 1u << bitCount;
        const quint32 entries = (coloursUsed == 0 || coloursUsed > full) ? full : coloursUsed;
        bool grey = false;
        if (!readPaletteIsGrey(source, paletteOffset, entries, paletteEntrySize, grey, problem))
            return false;
        if (bitCount == 8)
            facts.imageType = grey ? ImageCodes::TypeGray8 : ImageCodes::TypePalette8;
        else
            facts.imageType = grey ? ImageCodes::TypeGray4 : ImageCodes::TypePalette4;
    } else if (bitCount == 24 && compression == BiRgb) {
        facts.imageType = ImageCodes::TypeBgr24;
    } else if (bitCount == 32 && compression == BiRgb) {
        facts.imageType = ImageCodes::TypeBgr24;   // the fourth byte is ignored
    } else if (bitCount == 32 && (compression == BiBitfields || compression == BiAlphaBitfields)) {
        // A 40-byte header keeps its masks right after it; larger ones inside.
        unsigned char masks[12];
        const qint64 maskOffset = headerSize >= InfoHeaderSize + 12 ? FileHeaderSize + InfoHeaderSize
                                                                    : paletteOffset;
        if (!source.readExact(maskOffset, masks, sizeof masks)) {
            problem = QStringLiteral("the colour masks are cut short");
            return false;
        }
        const quint32 red = le32(masks), green = le32(masks + 4), blue = le32(masks + 8);
        if (green == 0x0000FF00u && red == 0x00FF0000u && blue == 0x000000FFu)
            facts.imageType = ImageCodes::TypeBgr24;
        else if (green == 0x0000FF00u && red == 0x000000FFu && blue == 0x00FF0000u)
            facts.imageType = ImageCodes::TypeRgb24;
        // Any other layout has no code: left at 0.
    }
    // 16-bit, 64-bit and embedded JPEG/PNG pictures have no code either: left at 0.
    return true;
}

} // namespace ImageReaders
