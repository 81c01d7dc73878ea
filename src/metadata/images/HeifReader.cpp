#include "metadata/images/ImageFacts.h"

#include "metadata/images/ExifResolution.h"
#include "metadata/images/HeifBoxes.h"
#include "metadata/images/HeifBrands.h"
#include "metadata/images/HeifMeta.h"
#include "metadata/images/ImageSource.h"

using namespace ImageBytes;
using HeifBoxes::Box;

// HEIF and AVIF by a walk of their boxes: the columns need only the item descriptions in
// the meta box (a few kilobytes at the front of the file) and the Exif item. A decoding
// library reads the primary image's coded data as well (megabytes for a phone picture),
// which made each file cost ten times more.
namespace {

// The meta box holds item descriptions only (the image data lies in mdat): a few
// kilobytes, tens with a large Exif item stored inside it. Larger is not read.
constexpr qint64 MaxMetaSize = 4 * 1024 * 1024;
// Grids of grids are allowed; deeper than this is a loop.
constexpr int MaxDerivationDepth = 4;
// What decoders accept at most per side; a larger image is refused as they refuse it.
constexpr quint32 MaxSide = 32768;
// Exif items larger than this are left unread: the resolution sits in the first directory.
constexpr qint64 MaxExifSize = 1024 * 1024;

bool isDerived(const QByteArray &type)
{
    return type == "grid" || type == "iden" || type == "iovl";
}

// The coded image a derived image is made from (its first tile, say); item itself when it
// is coded. 0 for a loop or a derivation from nothing.
quint32 codedImageOf(const HeifMeta &meta, quint32 item)
{
    for (int depth = 0; depth <= MaxDerivationDepth && item != 0; ++depth) {
        if (!isDerived(meta.itemType(item)))
            return item;
        item = meta.firstDerivedFrom(item);
    }
    return 0;
}

// The luma sample depth from the codec configuration: hvcC's bitDepthLumaMinus8, av1C's
// high_bitdepth and twelve_bit flags. 0 when there is none.
int lumaBitsOf(const HeifMeta &meta, quint32 coded)
{
    const unsigned char *data = meta.data();
    for (const Box &p : meta.propertiesOf(coded)) {
        if (p.is("hvcC") && p.end - p.payload >= 18)
            return (data[p.payload + 17] & 7) + 8;
        if (p.is("av1C") && p.end - p.payload >= 3) {
            const unsigned char flags = data[p.payload + 2];
            return (flags & 0x40) ? ((flags & 0x20) ? 12 : 10) : 8;
        }
    }
    return 0;
}

enum class Chroma { Unknown, Colour, Monochrome };

// Whether the image has chroma planes: the channel count of pixi, else the chroma format in
// hvcC or av1C (a monochrome stream carries a chroma depth in its configuration too, so the
// depth cannot tell), else those of the image it is derived from.
Chroma chromaOf(const HeifMeta &meta, quint32 item, int depth = 0)
{
    if (depth > MaxDerivationDepth || item == 0)
        return Chroma::Unknown;
    const unsigned char *data = meta.data();
    Chroma fromConfiguration = Chroma::Unknown;
    for (const Box &p : meta.propertiesOf(item)) {
        const qint64 length = p.end - p.payload;
        // pixi: a full box, the channel count, one depth per channel.
        if (p.is("pixi") && length >= 5)
            return data[p.payload + 4] == 1 ? Chroma::Monochrome : Chroma::Colour;
        // hvcC: chroma_format_idc in the low bits of byte 16; 0 is 4:0:0.
        if (p.is("hvcC") && length >= 17)
            fromConfiguration = (data[p.payload + 16] & 3) == 0 ? Chroma::Monochrome : Chroma::Colour;
        // av1C: the mono_chrome flag in byte 2.
        if (p.is("av1C") && length >= 3)
            fromConfiguration = (data[p.payload + 2] & 0x10) ? Chroma::Monochrome : Chroma::Colour;
    }
    if (fromConfiguration != Chroma::Unknown)
        return fromConfiguration;
    return chromaOf(meta, meta.firstDerivedFrom(item), depth + 1);
}

qint32 imageTypeOf(int lumaBits, bool chroma)
{
    switch (lumaBits) {
    case 8:
        return chroma ? ImageCodes::TypeRgb24 : ImageCodes::TypeGray8;
    case 10:
        return chroma ? ImageCodes::TypeRgb30 : ImageCodes::TypeGray10;
    case 12:
        return chroma ? ImageCodes::TypeRgb36 : ImageCodes::TypeGray12;
    default:
        // Left unknown: the row then fails at the colour representation.
        return ImageCodes::TypeUnknown;
    }
}

qint32 compressionOf(HeifBrands::Kind kind)
{
    switch (kind) {
    case HeifBrands::Kind::Hevc:
        return ImageCodes::CompressionHevc;
    case HeifBrands::Kind::Av1:
        return ImageCodes::CompressionAv1;
    default:
        return ImageCodes::CompressionUnknown;
    }
}

// The size as viewers show it: ispe is the coded size; a clean aperture (clap) crops it and
// a quarter turn (irot) swaps it, in the order the properties come.
bool shownSizeOf(const HeifMeta &meta, quint32 item, quint32 &width, quint32 &height)
{
    const unsigned char *data = meta.data();
    bool sized = false;
    for (const Box &p : meta.propertiesOf(item)) {
        const unsigned char *payload = data + p.payload;
        const qint64 length = p.end - p.payload;
        if (p.is("ispe") && length >= 12 && !sized) {
            width = be32(payload + 4);
            height = be32(payload + 8);
            sized = true;
        } else if (p.is("clap") && length >= 32 && sized) {
            const quint32 wn = be32(payload), wd = be32(payload + 4);
            const quint32 hn = be32(payload + 8), hd = be32(payload + 12);
            if (wd != 0 && hd != 0 && wn / wd > 0 && hn / hd > 0 && wn / wd <= width && hn / hd <= height) {
                width = quint32((quint64(wn) + wd / 2) / wd);
                height = quint32((quint64(hn) + hd / 2) / hd);
            }
        } else if (p.is("irot") && length >= 1 && (payload[0] & 1)) {
            std::swap(width, height);
        }
    }
    return sized;
}

// The Exif item's bytes, from the file or from the meta box's idat; empty when it is
// missing, larger than MaxExifSize or not where its location says.
QByteArray exifBytesOf(ImageSource &source, const HeifMeta &meta, quint32 item)
{
    HeifMeta::Location location;
    if (item == 0 || !meta.locationOf(item, location) || location.extents.isEmpty())
        return QByteArray();
    const QByteArray idat = location.constructionMethod == 1 ? meta.idat() : QByteArray();
    if (location.constructionMethod > 1)
        return QByteArray();
    const qint64 whole = location.constructionMethod == 0 ? source.size() : idat.size();
    QByteArray exif;
    for (const HeifMeta::Extent &extent : location.extents) {
        const qint64 start = location.baseOffset + extent.offset;
        if (start < 0 || start > whole)
            return QByteArray();
        const qint64 length = extent.length == 0 ? whole - start : extent.length;
        if (length > whole - start || exif.size() + length > MaxExifSize)
            return QByteArray();
        if (location.constructionMethod == 1) {
            exif.append(idat.constData() + start, qsizetype(length));
        } else {
            const qsizetype at = exif.size();
            exif.resize(at + qsizetype(length));
            if (!source.readExact(start, exif.data() + at, length))
                return QByteArray();
        }
    }
    return exif;
}

// The Exif item starts with the offset of the TIFF header from the end of that field
// (0, or 6 when "Exif\0\0" comes first).
void readExifResolution(const QByteArray &exif, ImageFacts &facts)
{
    if (exif.size() < 4)
        return;
    const auto *bytes = reinterpret_cast<const unsigned char *>(exif.constData());
    const quint32 offset = be32(bytes);
    if (offset > quint32(exif.size() - 4))
        return;
    const ExifResolution resolution = readTiffResolution(bytes + 4 + offset, std::size_t(exif.size()) - 4 - offset);
    if (resolution.found) {
        facts.horizontalResolution = resolution.horizontal;
        facts.verticalResolution = resolution.vertical;
    }
}

// The payload of the top-level meta box; false with the reason when there is none to read.
bool readMetaBox(ImageSource &source, QByteArray &bytes, QString &problem)
{
    Box box;
    for (qint64 at = 0; at < source.size(); at = box.end) {
        if (!HeifBoxes::readBox(source, at, source.size(), box)) {
            problem = QStringLiteral("the box at byte %1 is cut short or damaged").arg(at);
            return false;
        }
        if (!box.is("meta"))
            continue;
        const qint64 size = box.end - box.payload;
        if (size > MaxMetaSize) {
            problem = QStringLiteral("the meta box holds %1 bytes, more than %2 are not read").arg(size).arg(MaxMetaSize);
            return false;
        }
        bytes.resize(qsizetype(size));
        if (!source.readExact(box.payload, bytes.data(), size)) {
            problem = QStringLiteral("the meta box cannot be read");
            return false;
        }
        return true;
    }
    problem = QStringLiteral("no meta box");
    return false;
}

} // namespace

namespace ImageReaders {

bool readHeif(ImageSource &source, ImageFacts &facts, QString &problem)
{
    QByteArray bytes;
    if (!readMetaBox(source, bytes, problem))
        return false;
    HeifMeta meta;
    if (!meta.parse(bytes, problem))
        return false;
    const quint32 primary = meta.primary();
    quint32 width = 0, height = 0;
    if (!shownSizeOf(meta, primary, width, height)) {
        problem = QStringLiteral("the primary image (item %1) has no size").arg(primary);
        return false;
    }
    if (width > MaxSide || height > MaxSide) {
        problem = QStringLiteral("an image of %1 x %2 exceeds the largest that is read, %3 x %3")
                      .arg(width).arg(height).arg(MaxSide);
        return false;
    }
    facts.width = width;
    facts.height = height;
    facts.compression = compressionOf(HeifBrands::read(source));
    facts.imageType = imageTypeOf(lumaBitsOf(meta, codedImageOf(meta, primary)),
                                  chromaOf(meta, primary) != Chroma::Monochrome);
    readExifResolution(exifBytesOf(source, meta, meta.exifOf(primary)), facts);
    facts.pages = 1;
    return true;
}

} // namespace ImageReaders
