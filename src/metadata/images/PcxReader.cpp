#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

using namespace ImageBytes;

namespace ImageReaders {
namespace {

constexpr qint64 HeaderSize = 128;
constexpr qint64 VgaPaletteSize = 1 + 768;   // the marker byte 0x0C and 256 RGB triples
constexpr unsigned char VgaPaletteMarker = 0x0C;
constexpr quint32 DcxMagic = 987654321u;
constexpr int DcxMaxPages = 1023;

bool tripletsAreGrey(const unsigned char *rgb, int count)
{
    for (int i = 0; i < count; ++i, rgb += 3) {
        if (rgb[0] != rgb[1] || rgb[1] != rgb[2])
            return false;
    }
    return true;
}

} // namespace

bool readPcx(ImageSource &source, qint64 offset, qint64 end, ImageFacts &facts, QString &problem)
{
    unsigned char h[HeaderSize];
    if (end - offset < HeaderSize || !source.readExact(offset, h, HeaderSize)) {
        problem = QStringLiteral("the header is cut short");
        return false;
    }
    if (h[0] != 0x0A) {
        problem = QStringLiteral("the page does not start with a PCX header");
        return false;
    }
    const int encoding = h[2];
    const int bits = h[3];
    const int xMin = le16(h + 4), yMin = le16(h + 6), xMax = le16(h + 8), yMax = le16(h + 10);
    const int planes = h[65];
    if (xMax < xMin || yMax < yMin) {
        problem = QStringLiteral("the image window is empty");
        return false;
    }
    facts.width = xMax - xMin + 1;
    facts.height = yMax - yMin + 1;
    // Both resolution words are 16 bits wide; reading only their low byte is a known trap.
    facts.horizontalResolution = le16(h + 12);
    facts.verticalResolution = le16(h + 14);
    // Encoding 1 is PCX's own run-length scheme, which is not PackBits.
    facts.compression = encoding == 0 ? ImageCodes::CompressionNone : ImageCodes::CompressionUnknown;

    const int depth = bits * planes;
    if (bits == 1 && planes == 1) {
        facts.imageType = ImageCodes::TypeBlackAndWhite;
    } else if ((bits == 1 && planes >= 2 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1)) {
        // The 16-colour palette in the header.
        const bool grey = tripletsAreGrey(h + 16, 1 << depth);
        facts.imageType = grey ? ImageCodes::TypeGray4 : ImageCodes::TypePalette4;
    } else if (bits == 8 && planes == 1) {
        // The 256-colour palette trails the image data; without it the colours are unknown
        // and the image counts as palettized.
        facts.imageType = ImageCodes::TypePalette8;
        unsigned char palette[VgaPaletteSize];
        if (end - offset >= HeaderSize + VgaPaletteSize
            && source.readExact(end - VgaPaletteSize, palette, VgaPaletteSize)
            && palette[0] == VgaPaletteMarker && tripletsAreGrey(palette + 1, 256)) {
            facts.imageType = ImageCodes::TypeGray8;
        }
    } else if (bits == 8 && (planes == 3 || planes == 4)) {
        facts.imageType = ImageCodes::TypeRgb24;
    }
    // Other layouts (24 bits in one plane, 2 bits in several) have no code: left at 0.
    facts.pages = 1;
    return true;
}

bool readDcx(ImageSource &source, ImageFacts &facts, QString &problem)
{
    // The magic number, then up to 1023 page offsets ended by a zero entry (or by the
    // table's or the file's end, whichever comes first).
    unsigned char table[4 + 4 * (DcxMaxPages + 1)];
    const qint64 got = source.readAt(0, table, sizeof table);
    if (got < 8 || le32(table) != DcxMagic) {
        problem = QStringLiteral("the page table is cut short");
        return false;
    }
    const int available = int((got - 4) / 4);
    int pages = 0;
    while (pages < qMin(available, DcxMaxPages) && le32(table + 4 + 4 * pages) != 0)
        ++pages;
    if (pages == 0) {
        problem = QStringLiteral("the file holds no page");
        return false;
    }
    const qint64 first = le32(table + 4);
    qint64 end = source.size();
    if (pages > 1) {
        const qint64 second = le32(table + 8);
        if (second > first && second < end)
            end = second;
    }
    if (first >= source.size()) {
        problem = QStringLiteral("the first page lies beyond the file's end");
        return false;
    }
    if (!readPcx(source, first, end, facts, problem))
        return false;
    facts.pages = pages;
    return true;
}

} // namespace ImageReaders
