/*
 * Finds the X and Y resolution and their unit in the first directory of a TIFF structure, either
 * bare or behind an "Exif\0\0" prefix, and converts them to dots per inch with dpiFromRational.
 * TiffBytes wraps the block with its byte order and checks ranges. Each offset taken from the data
 * passes has() before it is read. An entry that runs past the end stops the walk, and a value
 * offset outside the block skips only that tag.
 */
#include "metadata/images/ExifResolution.h"

#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <cstring>

namespace {

constexpr std::size_t ExifHeaderSize = 6;   // "Exif\0\0"
constexpr quint16 TagXResolution = 0x011A;
constexpr quint16 TagYResolution = 0x011B;
constexpr quint16 TagResolutionUnit = 0x0128;
constexpr quint16 TypeShort = 3;
constexpr quint16 TypeRational = 5;
constexpr int UnitInch = 2;

class TiffBytes
{
public:
    TiffBytes(const unsigned char *data, std::size_t size, bool bigEndian)
        : m_data(data), m_size(size), m_bigEndian(bigEndian) {}

    bool has(std::size_t offset, std::size_t length) const
    {
        // The subtraction is done only after offset <= m_size holds, so it cannot wrap. Example:
        // with a size of 100, offset 96 and length 8 give 8 <= 4, which is false.
        return offset <= m_size && length <= m_size - offset;
    }
    quint16 u16(std::size_t offset) const
    {
        // No bounds check here: callers check with has(), or rely on the 8-byte minimum for the
        // header fields.
        return m_bigEndian ? ImageBytes::be16(m_data + offset) : ImageBytes::le16(m_data + offset);
    }
    quint32 u32(std::size_t offset) const
    {
        return m_bigEndian ? ImageBytes::be32(m_data + offset) : ImageBytes::le32(m_data + offset);
    }

private:
    const unsigned char *m_data;
    std::size_t m_size;
    bool m_bigEndian;
};

} // namespace

ExifResolution readExifResolution(const unsigned char *data, std::size_t size)
{
    if (size < ExifHeaderSize || std::memcmp(data, "Exif\0\0", ExifHeaderSize) != 0)
        return ExifResolution();
    return readTiffResolution(data + ExifHeaderSize, size - ExifHeaderSize);
}

ExifResolution readTiffResolution(const unsigned char *tiff, std::size_t tiffSize)
{
    ExifResolution result;
    // Eight bytes hold the byte-order mark, the number 42 and the offset of the first directory.
    if (tiffSize < 8)
        return result;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I'))
        return result;
    const TiffBytes bytes(tiff, tiffSize, bigEndian);
    if (bytes.u16(2) != 42)
        return result;
    // The directory offset counts from the start of the TIFF header, not from the Exif prefix.
    const std::size_t ifd = bytes.u32(4);
    if (!bytes.has(ifd, 2))
        return result;
    const std::size_t count = bytes.u16(ifd);

    quint32 xNum = 0, xDen = 0, yNum = 0, yDen = 0;
    bool haveX = false, haveY = false;
    int unit = UnitInch;   // the default when the tag is absent
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry is 12 bytes after the 2-byte count. For example, a directory at 8 puts entry
        // 1 at 8 + 2 + 12 = 22.
        const std::size_t entry = ifd + 2 + 12 * i;
        if (!bytes.has(entry, 12))
            break;
        const quint16 tag = bytes.u16(entry);
        const quint16 type = bytes.u16(entry + 2);
        const quint32 n = bytes.u32(entry + 4);
        // A RATIONAL value is 8 bytes, too large for the entry, so bytes 8 to 11 hold its offset;
        // other types for these tags are ignored.
        if ((tag == TagXResolution || tag == TagYResolution) && type == TypeRational && n >= 1) {
            const std::size_t at = bytes.u32(entry + 8);
            if (!bytes.has(at, 8))
                continue;
            // If a tag appears twice, the later entry overwrites the earlier one.
            if (tag == TagXResolution) {
                xNum = bytes.u32(at);
                xDen = bytes.u32(at + 4);
                haveX = true;
            } else {
                yNum = bytes.u32(at);
                yDen = bytes.u32(at + 4);
                haveY = true;
            }
        } else if (tag == TagResolutionUnit && type == TypeShort && n >= 1) {
            // A SHORT fits inside the entry and sits in its first two value bytes.
            unit = bytes.u16(entry + 8);
        }
    }
    if (!haveX || !haveY)
        return result;
    // Both values are computed even when found ends up false.
    result.horizontal = ImageReaders::dpiFromRational(xNum, xDen, unit);
    result.vertical = ImageReaders::dpiFromRational(yNum, yDen, unit);
    // A unit of "none" (or a zero denominator) says nothing in inches: let JFIF speak.
    result.found = (unit == 2 || unit == 3) && xDen != 0 && yDen != 0;
    return result;
}
