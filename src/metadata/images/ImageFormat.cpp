/*
 * Decides a file's type code from its first 18 bytes, testing signatures in a fixed order so the
 * first match wins. The file name's extension breaks ties for XIF and AWD and is the only evidence
 * for WIF. Compound files and files with an ftyp box need a second look: the root directory
 * entry's class id for the one, the brands read by HeifBrands for the other.
 */
#include "metadata/images/ImageFormat.h"

#include "metadata/CompoundFile.h"
#include "metadata/ImageCodes.h"
#include "metadata/images/HeifBrands.h"
#include "metadata/images/ImageSource.h"

#include <cstring>

using namespace ImageBytes;

namespace ImageFormat {
namespace {

// Long enough for the 10-byte XIF mark at byte 8, which ends at byte 18.
constexpr int SignatureSize = 18;
// {02B01C80-E03D-101A-B294-00DD010F2BF9} as stored: the first three groups little-endian.
const unsigned char AwdClassId[16] = {0x80, 0x1C, 0xB0, 0x02, 0x3D, 0xE0, 0x1A, 0x10,
                                      0xB2, 0x94, 0x00, 0xDD, 0x01, 0x0F, 0x2B, 0xF9};
// Compared with the first four bytes read little-endian.
constexpr quint32 DcxMagic = 987654321u;

bool endsWith(const QString &name, const char *suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool isTiff(const unsigned char *b)
{
    // The byte-order mark II or MM, then 42 (classic TIFF) or 43 (BigTIFF) in that byte order.
    return (b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0)
        || (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43));
}

bool isPcx(const unsigned char *b)
{
    // Manufacturer byte 0x0A, version 0 or 2 to 5, encoding 0 or 1, and 1, 2, 4 or 8 bits per
    // plane; any other combination is not taken as PCX.
    const int version = b[1], encoding = b[2], bits = b[3];
    return b[0] == 0x0A && (version == 0 || (version >= 2 && version <= 5))
        && (encoding == 0 || encoding == 1) && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// The class id of the compound file's root entry, which names the application that made it.
bool hasAwdRootClass(ImageSource &source)
{
    unsigned char header[0x34];
    if (!source.readExact(0, header, sizeof header))
        return false;
    // The sector size is 1 << shift (512 or 4096), and directory sector numbers from 0xFFFFFFFA up
    // are markers rather than sectors. Sector n starts at (n + 1) << shift, past the header's
    // sector, so directory sector 3 with shift 9 starts at 2048 and the root entry's class id is
    // read at 2048 + 0x50.
    const int shift = le16(header + 0x1E);
    const quint32 directorySector = le32(header + 0x30);
    if ((shift != 9 && shift != 12) || directorySector >= 0xFFFFFFFAu)
        return false;
    const qint64 rootEntry = (qint64(directorySector) + 1) << shift;
    unsigned char classId[16];
    return source.readExact(rootEntry + 0x50, classId, sizeof classId)
        && std::memcmp(classId, AwdClassId, sizeof classId) == 0;
}

} // namespace

qint32 recognise(ImageSource &source, const QString &fileName)
{
    unsigned char b[SignatureSize];
    // Zeroed so that bytes past a short read compare as 0; each test below also checks got.
    std::memset(b, 0, sizeof b);
    const qint64 got = source.readAt(0, b, SignatureSize);
    if (got < 0)
        return ImageCodes::FileUnknown;

    if (got >= 4 && isTiff(b)) {
        const bool xifMark = got >= 18 && (std::memcmp(b + 8, " eXtended ", 10) == 0
                                           || std::memcmp(b + 8, "XEROX DIFF", 10) == 0);
        return xifMark || endsWith(fileName, ".xif") ? ImageCodes::FileXif : ImageCodes::FileTif;
    }
    if (got >= 8 && std::memcmp(b, kCompoundSignature, 8) == 0) {
        if (endsWith(fileName, ".awd") || hasAwdRootClass(source))
            return ImageCodes::FileAwd;
        // A compound file that is not AWD is not recognised as any other type.
        return ImageCodes::FileUnknown;
    }
    if (got >= 2 && b[0] == 'B' && b[1] == 'M')
        return ImageCodes::FileBmp;
    if (got >= 4 && isPcx(b))
        return ImageCodes::FilePcx;
    if (got >= 4 && le32(b) == DcxMagic)
        return ImageCodes::FileDcx;
    if (got >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ImageCodes::FileJpg;
    if (got >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0))
        return ImageCodes::FileGif;
    if (got >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageCodes::FilePng;
    if (got >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0)
        return ImageCodes::FileWebp;
    if (got >= 8 && std::memcmp(b + 4, "ftyp", 4) == 0) {
        switch (HeifBrands::read(source)) {
        case HeifBrands::Kind::Av1:
            return ImageCodes::FileAvif;
        case HeifBrands::Kind::Hevc:
        // A file whose brands name no codec still counts as HEIF.
        case HeifBrands::Kind::Unnamed:
            return ImageCodes::FileHeif;
        case HeifBrands::Kind::NotHeif:
            break;
        }
    }
    // WIF has no signature tested here, so it comes last and is known by its name only.
    if (endsWith(fileName, ".wif"))
        return ImageCodes::FileWif;
    return ImageCodes::FileUnknown;
}

} // namespace ImageFormat
