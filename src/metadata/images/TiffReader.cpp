#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include <QSet>

#include <tiffio.h>

namespace ImageReaders {
namespace {

// A header read needs the first directory and the colour map at most (3 × 65536 × 2
// bytes); a larger single allocation can only come from a damaged or hostile file.
constexpr tmsize_t MaxSingleAllocation = 16 * 1024 * 1024;

struct TiffClient
{
    ImageSource *source;
    quint64 position;
    char error[256];
    bool photometricGuessed;
};

tmsize_t clientRead(thandle_t handle, void *buffer, tmsize_t length)
{
    auto *client = static_cast<TiffClient *>(handle);
    if (length < 0 || client->position > quint64(std::numeric_limits<qint64>::max()))
        return -1;
    const qint64 got = client->source->readAt(qint64(client->position), buffer, length);
    if (got > 0)
        client->position += quint64(got);
    return tmsize_t(got);
}

tmsize_t clientWrite(thandle_t, void *, tmsize_t) { return -1; }

toff_t clientSeek(thandle_t handle, toff_t offset, int whence)
{
    auto *client = static_cast<TiffClient *>(handle);
    quint64 base = 0;
    if (whence == SEEK_CUR)
        base = client->position;
    else if (whence == SEEK_END)
        base = quint64(client->source->size());
    else if (whence != SEEK_SET)
        return toff_t(-1);
    client->position = base + offset;
    return client->position;
}

// The handle belongs to the caller, who closes it.
int clientClose(thandle_t) { return 0; }
toff_t clientSize(thandle_t handle) { return toff_t(static_cast<TiffClient *>(handle)->source->size()); }
int clientMap(thandle_t, void **, toff_t *) { return 0; }
void clientUnmap(thandle_t, void *, toff_t) {}

int keepError(TIFF *, void *userData, const char *module, const char *format, va_list args)
{
    auto *client = static_cast<TiffClient *>(userData);
    // The first error is the cause; later ones follow from it.
    if (client->error[0] == '\0') {
        char text[200];
        std::vsnprintf(text, sizeof text, format, args);
        std::snprintf(client->error, sizeof client->error, "%s: %s", module ? module : "TIFF", text);
    }
    return 1;
}

int keepWarning(TIFF *, void *userData, const char *, const char *format, va_list args)
{
    auto *client = static_cast<TiffClient *>(userData);
    char text[200];
    std::vsnprintf(text, sizeof text, format, args);
    // libtiff makes up a Photometric value when the tag is absent and says so only here;
    // such a file's colours are a guess, and a guess has no code.
    if (std::strstr(text, "Photometric") && std::strstr(text, "missing"))
        client->photometricGuessed = true;
    return 1;
}

// The handlers are the library's globals: set once, on first use.
void silenceGlobalHandlers()
{
    static const bool silenced = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)silenced;
}

bool colourMapIsGrey(TIFF *tif, int bits)
{
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        return false;
    const int entries = 1 << bits;
    for (int i = 0; i < entries; ++i) {
        if (red[i] != green[i] || green[i] != blue[i])
            return false;
    }
    return true;
}

qint32 compressionCode(TIFF *tif, uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return ImageCodes::CompressionNone;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
        return ImageCodes::CompressionGroup3ModifiedHuffman;
    case COMPRESSION_CCITTFAX3: {
        uint32_t options = 0;
        TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &options);
        return (options & GROUP3OPT_2DENCODING) ? ImageCodes::CompressionGroup3TwoD
                                                : ImageCodes::CompressionGroup3OneD;
    }
    case COMPRESSION_CCITTFAX4:
        return ImageCodes::CompressionGroup4;
    case COMPRESSION_LZW:
        return ImageCodes::CompressionLzw;
    case COMPRESSION_OJPEG:
    case COMPRESSION_JPEG:
        return ImageCodes::CompressionJpeg;
    case COMPRESSION_PACKBITS:
        return ImageCodes::CompressionPackBits;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:   // the older number of the same method
        return ImageCodes::CompressionDeflate;
    default:
        // JBIG, LZMA, ZSTD, WebP and the rest have no name in the table.
        return ImageCodes::CompressionUnknown;
    }
}

qint32 imageTypeCode(TIFF *tif, bool photometricGuessed)
{
    uint16_t photometric = 0;
    if (photometricGuessed || !TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        return ImageCodes::TypeUnknown;
    uint16_t bits = 1, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        if (bits == 1)
            return ImageCodes::TypeBlackAndWhite;
        if (bits == 2 || bits == 4)
            return ImageCodes::TypeGray4;
        if (bits == 8)
            return ImageCodes::TypeGray8;
        if (bits == 16)
            return ImageCodes::TypeGray16;
        break;
    case PHOTOMETRIC_PALETTE:
        if (bits == 1)
            return ImageCodes::TypeBlackAndWhite;
        if (bits >= 2 && bits <= 4)
            return colourMapIsGrey(tif, bits) ? ImageCodes::TypeGray4 : ImageCodes::TypePalette4;
        if (bits >= 5 && bits <= 8)
            return colourMapIsGrey(tif, bits) ? ImageCodes::TypeGray8 : ImageCodes::TypePalette8;
        break;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_YCBCR:
        // Extra samples (alpha) do not change the colours.
        if (bits == 8 && samples >= 3)
            return ImageCodes::TypeRgb24;
        if (bits == 16 && samples >= 3)
            return ImageCodes::TypeRgb48;
        break;
    case PHOTOMETRIC_SEPARATED: {
        // Separated inks are CMYK only with the CMYK ink set (the default); other ink sets
        // name their own inks.
        uint16_t inkSet = INKSET_CMYK;
        TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
        if (inkSet == INKSET_CMYK && bits == 8 && samples >= 4)
            return ImageCodes::TypeCmyk32;
        break;
    }
    default:
        break;
    }
    // 16-bit CMYK, CIELab, LogLuv, other ink sets and the like have no code.
    return ImageCodes::TypeUnknown;
}

// More pages than any scanned document has. Counting millions of directories would hold
// the reader for seconds; past this many the page count is unknown.
constexpr qint64 MaxPagesCounted = 65536;

quint64 fromBytes(const unsigned char *bytes, int length, bool bigEndian)
{
    quint64 value = 0;
    for (int i = 0; i < length; ++i)
        value |= quint64(bytes[bigEndian ? i : length - 1 - i]) << (8 * (length - 1 - i));
    return value;
}

// The directories of the file, counted as libtiff counts them: along the chain of next
// offsets from the header, until an offset of 0, a directory that cannot be read, or one
// already seen (a loop). -1 when there are more than MaxPagesCounted. Only the count and
// the next offset of each directory are read, through the source's block.
qint64 countDirectories(ImageSource &source)
{
    unsigned char header[16];
    if (!source.readExact(0, header, 8))
        return 0;
    const bool bigEndian = header[0] == 'M';
    const bool big = fromBytes(header + 2, 2, bigEndian) == 43;   // BigTIFF
    if (big && !source.readExact(8, header + 8, 8))
        return 0;
    const int countBytes = big ? 8 : 2;
    const int entryBytes = big ? 20 : 12;
    const int offsetBytes = big ? 8 : 4;
    quint64 offset = big ? fromBytes(header + 8, 8, bigEndian) : fromBytes(header + 4, 4, bigEndian);
    QSet<quint64> seen;
    qint64 count = 0;
    while (offset != 0 && !seen.contains(offset)) {
        seen.insert(offset);
        unsigned char field[8];
        if (offset > quint64(source.size()) || !source.readExact(qint64(offset), field, countBytes))
            break;
        const quint64 entries = fromBytes(field, countBytes, bigEndian);
        const quint64 nextAt = offset + quint64(countBytes) + entries * quint64(entryBytes);
        if (entries > quint64(source.size()) || nextAt > quint64(source.size())
            || !source.readExact(qint64(nextAt), field, offsetBytes))
            break;
        if (++count > MaxPagesCounted)
            return -1;
        offset = fromBytes(field, offsetBytes, bigEndian);
    }
    return count;
}

qint64 resolution(TIFF *tif, ttag_t tag, uint16_t unit)
{
    float value = 0;
    if (!TIFFGetField(tif, tag, &value))
        return 0;
    return dpiFromFloat(value, unit);
}

} // namespace

bool readTiff(ImageSource &source, bool countPages, ImageFacts &facts, QString &problem)
{
    silenceGlobalHandlers();
    TiffClient client;
    std::memset(&client, 0, sizeof client);
    client.source = &source;

    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options) {
        problem = QStringLiteral("out of memory");
        return false;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, MaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &client);
    TIFFOpenOptionsSetWarningHandlerExtR(options, keepWarning, &client);
    // "m": never map the file; "D": defer the strip tables, which a header read never needs.
    TIFF *tif = TIFFClientOpenExt("image", "rmD", &client, clientRead, clientWrite, clientSeek,
                                  clientClose, clientSize, clientMap, clientUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tif) {
        problem = client.error[0] ? QString::fromLatin1(client.error)
                                  : QStringLiteral("the first directory cannot be read");
        return false;
    }

    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    facts.width = width;
    facts.height = height;

    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    facts.compression = compressionCode(tif, compression);
    facts.imageType = imageTypeCode(tif, client.photometricGuessed);

    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    facts.horizontalResolution = resolution(tif, TIFFTAG_XRESOLUTION, unit);
    facts.verticalResolution = resolution(tif, TIFFTAG_YRESOLUTION, unit);

    TIFFClose(tif);
    facts.pages = countPages ? countDirectories(source) : 1;
    return true;
}

} // namespace ImageReaders
