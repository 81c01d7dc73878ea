#include "metadata/ImageCodes.h"

#include <array>

namespace ImageCodes {
namespace {

template <std::size_t N>
QString nameOf(const std::array<const char *, N> &names, qint32 code)
{
    if (code < 0 || std::size_t(code) >= N)
        return QString();
    return QString::fromLatin1(names[std::size_t(code)]);
}

} // namespace

QString fileTypeName(qint32 code)
{
    static const std::array<const char *, 14> names = {
        "Unknown", "TIF", "AWD", "BMP", "PCX", "DCX", "JPG", "XIF", "GIF", "WIF",
        "PNG", "WEBP", "HEIF", "AVIF",
    };
    return nameOf(names, code);
}

QString compressionName(qint32 code)
{
    static const std::array<const char *, 15> names = {
        "Unknown", "No Compression", "Group3(1D)", "Group3(Modified Huffman)", "PackBits",
        "Group4(2D)", "JPEG", "RBA", "Group3(2D)", "LZW",
        "Deflate", "WebP lossy", "WebP lossless", "HEVC", "AV1",
    };
    return nameOf(names, code);
}

QString imageTypeText(qint32 code)
{
    static const std::array<const char *, 15> names = {
        "Unknown", "Black and White", "4 bit grayscale", "8 bit grayscale",
        "4 bit palettized", "8 bit palettized", "24 bit RGB", "24 bit BGR",
        "16 bit grayscale", "48 bit RGB", "30 bit RGB", "36 bit RGB",
        "10 bit grayscale", "12 bit grayscale", "32 bit CMYK",
    };
    return nameOf(names, code);
}

} // namespace ImageCodes
