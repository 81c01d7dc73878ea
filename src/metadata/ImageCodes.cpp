/*
 * Turns the image component's numeric codes into the texts the grid shows, each through a table
 * whose position is the code, so every entry's place must match its enum value. Each table is a
 * function-local static built on first call; nameOf bounds every lookup, so an unlisted code gives
 * an empty text.
 */
#include "metadata/ImageCodes.h"

#include <array>

namespace ImageCodes {
namespace {

// The texts are literals: a copy of one shares the text and allocates nothing, which
// matters for tables read for every image.
template <std::size_t N>
QString nameOf(const std::array<QString, N> &names, qint32 code)
{
    // The sign test comes first so a negative code never reaches the size_t cast. With N = 14,
    // codes 14 and -1 both give an empty text.
    if (code < 0 || std::size_t(code) >= N)
        return QString();
    return names[std::size_t(code)];
}

} // namespace

QString fileTypeName(qint32 code)
{
    static const std::array<QString, 14> names = {
        QStringLiteral("Unknown"), QStringLiteral("TIF"), QStringLiteral("AWD"), QStringLiteral("BMP"),
        QStringLiteral("PCX"), QStringLiteral("DCX"), QStringLiteral("JPG"), QStringLiteral("XIF"),
        QStringLiteral("GIF"), QStringLiteral("WIF"), QStringLiteral("PNG"), QStringLiteral("WEBP"),
        QStringLiteral("HEIF"), QStringLiteral("AVIF"),
    };
    return nameOf(names, code);
}

QString compressionName(qint32 code)
{
    static const std::array<QString, 15> names = {
        QStringLiteral("Unknown"), QStringLiteral("No Compression"), QStringLiteral("Group3(1D)"),
        QStringLiteral("Group3(Modified Huffman)"), QStringLiteral("PackBits"),
        QStringLiteral("Group4(2D)"), QStringLiteral("JPEG"), QStringLiteral("RBA"),
        QStringLiteral("Group3(2D)"), QStringLiteral("LZW"), QStringLiteral("Deflate"),
        QStringLiteral("WebP lossy"), QStringLiteral("WebP lossless"), QStringLiteral("HEVC"),
        QStringLiteral("AV1"),
    };
    return nameOf(names, code);
}

QString imageTypeText(qint32 code)
{
    // describe in ImageInfo.cpp takes the third word as the colour representation, so "24 bit RGB"
    // gives "RGB". "Unknown" has no third word, so code 0 fails the whole read.
    static const std::array<QString, 15> names = {
        QStringLiteral("Unknown"), QStringLiteral("Black and White"), QStringLiteral("4 bit grayscale"),
        QStringLiteral("8 bit grayscale"), QStringLiteral("4 bit palettized"),
        QStringLiteral("8 bit palettized"), QStringLiteral("24 bit RGB"), QStringLiteral("24 bit BGR"),
        QStringLiteral("16 bit grayscale"), QStringLiteral("48 bit RGB"), QStringLiteral("30 bit RGB"),
        QStringLiteral("36 bit RGB"), QStringLiteral("10 bit grayscale"),
        QStringLiteral("12 bit grayscale"), QStringLiteral("32 bit CMYK"),
    };
    return nameOf(names, code);
}

} // namespace ImageCodes
