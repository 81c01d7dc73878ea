#include "metadata/images/ExifResolution.h"
#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace ImageReaders {
namespace {

constexpr std::size_t ChunkSize = 4096;
// The frame header follows the application markers, which hold at most 64 KiB each; real
// files reach it within a few hundred kilobytes. Past this the file counts as having none,
// so a file of endless saved markers cannot make the library hold it all in memory.
constexpr qint64 MaxHeaderBytes = 16 * 1024 * 1024;
constexpr int App1 = JPEG_APP0 + 1;

// Everything that the libjpeg callbacks touch is plain data: the error exit leaves through
// longjmp, which must not skip a C++ destructor, and no exception may cross the library.
struct JpegInput
{
    jpeg_source_mgr pub;
    ImageSource *source;
    qint64 position;
    JOCTET buffer[ChunkSize];
};

struct JpegError
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegHeader
{
    quint32 width = 0;
    quint32 height = 0;
    int components = 0;
    int precision = 0;
    bool sawJfif = false;
    int densityUnit = 0;
    quint32 xDensity = 0;
    quint32 yDensity = 0;
    ExifResolution exif;
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto *input = reinterpret_cast<JpegInput *>(cinfo->src);
    const qint64 got = input->position < MaxHeaderBytes
        ? input->source->readAt(input->position, input->buffer, ChunkSize) : 0;
    if (got <= 0) {
        // At the end (or on a read error) hand over an end-of-image marker, so a cut-short
        // header ends in the library's own "no image" error instead of a loop.
        input->buffer[0] = 0xFF;
        input->buffer[1] = JPEG_EOI;
        input->pub.next_input_byte = input->buffer;
        input->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    input->position += got;
    input->pub.next_input_byte = input->buffer;
    input->pub.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    auto *input = reinterpret_cast<JpegInput *>(cinfo->src);
    if (count <= 0)
        return;
    if (std::size_t(count) <= input->pub.bytes_in_buffer) {
        input->pub.next_input_byte += count;
        input->pub.bytes_in_buffer -= std::size_t(count);
        return;
    }
    input->position += count - qint64(input->pub.bytes_in_buffer);
    input->pub.bytes_in_buffer = 0;
}

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *error = reinterpret_cast<JpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

void silentOutput(j_common_ptr) {}

// What the library read: the frame header (all zero before a frame) and the JFIF density.
void keepHeader(const jpeg_decompress_struct &cinfo, JpegHeader &header)
{
    header.width = cinfo.image_width;
    header.height = cinfo.image_height;
    header.components = cinfo.num_components;
    header.precision = cinfo.data_precision;
    header.sawJfif = cinfo.saw_JFIF_marker;
    header.densityUnit = cinfo.density_unit;
    header.xDensity = cinfo.X_density;
    header.yDensity = cinfo.Y_density;
}

// Returns 0 when the header was read, else the library's message code (the text is in
// error.message).
int readHeader(ImageSource &source, JpegHeader &header, JpegError &error)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegInput input;
    std::memset(&input, 0, sizeof input);
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorExit;
    error.pub.output_message = silentOutput;
    error.message[0] = '\0';

    if (setjmp(error.jump)) {
        const int code = error.pub.msg_code;
        // The frame header was read before the library refused its sample precision, so
        // what it said is still there; so are the markers before a frame the library
        // does not take at all.
        keepHeader(cinfo, header);
        jpeg_destroy_decompress(&cinfo);
        return code == 0 ? -1 : code;
    }
    jpeg_create_decompress(&cinfo);
    input.source = &source;
    input.pub.init_source = initSource;
    input.pub.fill_input_buffer = fillInputBuffer;
    input.pub.skip_input_data = skipInputData;
    input.pub.resync_to_restart = jpeg_resync_to_restart;
    input.pub.term_source = termSource;
    cinfo.src = &input.pub;
    // APP1 blocks are skipped, not saved: the library copies a saved block a byte at a
    // time, and a camera's EXIF and XMP blocks run to tens of kilobytes. findExif reads the
    // one block it needs.
    jpeg_read_header(&cinfo, TRUE);
    keepHeader(cinfo, header);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

bool isFrameMarker(int marker)
{
    // SOF0 to SOF15, but for DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers from the start to the first scan, within the bytes a header may take,
// and hands each marker that has a length to visit(marker, position, length) until visit
// returns true. False when no marker was taken.
template <typename Visit>
bool walkMarkers(ImageSource &source, Visit visit)
{
    qint64 position = 2;   // after SOI
    unsigned char bytes[4];
    while (position < MaxHeaderBytes && source.readExact(position, bytes, 4) && bytes[0] == 0xFF) {
        const int marker = bytes[1];
        if (marker == 0xFF) {   // a fill byte before the marker
            ++position;
            continue;
        }
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {   // no length
            position += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)   // the end, or the scan
            return false;
        const int length = (bytes[2] << 8) | bytes[3];
        if (length < 2)
            return false;
        if (visit(marker, position, length))
            return true;
        position += 2 + length;
    }
    return false;
}

// The first APP1 block before the scan that holds an EXIF resolution.
void findExif(ImageSource &source, JpegHeader &header)
{
    std::vector<unsigned char> block;
    walkMarkers(source, [&](int marker, qint64 position, int length) {
        if (marker != App1)
            return false;
        block.resize(size_t(length - 2));
        if (!source.readExact(position + 4, block.data(), qint64(block.size())))
            return true;
        header.exif = readExifResolution(block.data(), block.size());
        return header.exif.found;
    });
}

// The frame header of a file whose coding process libjpeg does not take (lossless, the
// hierarchical ones): the first frame marker, whatever its kind.
bool scanFrameHeader(ImageSource &source, JpegHeader &header)
{
    return walkMarkers(source, [&](int marker, qint64 position, int length) {
        if (!isFrameMarker(marker))
            return false;
        unsigned char bytes[6];
        if (length < 8 || !source.readExact(position + 4, bytes, 6))
            return true;
        header.precision = bytes[0];
        header.height = quint32((bytes[1] << 8) | bytes[2]);
        header.width = quint32((bytes[3] << 8) | bytes[4]);
        header.components = bytes[5];
        return true;
    }) && header.width > 0 && header.height > 0 && header.components > 0;
}

} // namespace

bool readJpeg(ImageSource &source, ImageFacts &facts, QString &problem)
{
    JpegHeader header;
    JpegError error;
    // The EXIF block first: it lies near the start, in the block the library then reads too.
    findExif(source, header);
    const int code = readHeader(source, header, error);
    // A 12-bit (or other) precision is a well-formed image without a code in the table:
    // report it with image type 0 like any other unlisted kind.
    const bool unlistedPrecision = code == JERR_BAD_PRECISION && header.width > 0 && header.height > 0;
    // A coding process the library does not decode (lossless, hierarchical) is refused
    // before its frame header; the header is there all the same.
    const bool otherProcess = code == JERR_SOF_UNSUPPORTED && scanFrameHeader(source, header);
    if (code != 0 && !unlistedPrecision && !otherProcess) {
        problem = QString::fromLatin1(error.message);
        return false;
    }
    facts.width = header.width;
    facts.height = header.height;
    facts.compression = ImageCodes::CompressionJpeg;
    facts.pages = 1;
    if (header.exif.found) {
        facts.horizontalResolution = header.exif.horizontal;
        facts.verticalResolution = header.exif.vertical;
    } else if (header.sawJfif && (header.densityUnit == 1 || header.densityUnit == 2)) {
        // JFIF unit 1 is dots per inch, 2 dots per centimetre; 0 stores only an aspect ratio.
        const int unit = header.densityUnit == 1 ? 2 : 3;
        facts.horizontalResolution = dpiFromRational(header.xDensity, 1, unit);
        facts.verticalResolution = dpiFromRational(header.yDensity, 1, unit);
    }
    if (unlistedPrecision || header.precision != 8)
        facts.imageType = ImageCodes::TypeUnknown;
    else if (header.components == 1)
        facts.imageType = ImageCodes::TypeGray8;
    else if (header.components == 3)
        facts.imageType = ImageCodes::TypeRgb24;
    // CMYK and YCCK (four components) have no code: left at 0.
    return true;
}

} // namespace ImageReaders
