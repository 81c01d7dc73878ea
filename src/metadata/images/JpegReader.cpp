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
    // time, and a camera's EXIF and XMP blocks run to tens of kilobytes. walkHeader reads the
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
// returns true. The scan's own header is handed over too, and ends the walk. False when
// no marker was taken.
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
        if (marker == 0xD9)   // the end
            return false;
        const int length = (bytes[2] << 8) | bytes[3];
        if (length < 2)
            return false;
        if (visit(marker, position, length))
            return true;
        if (marker == 0xDA)   // the scan: the header is over
            return false;
        position += 2 + length;
    }
    return false;
}

// What the markers before the first scan say, read by our own walk: the first frame
// header, the first EXIF resolution, the JFIF density, and whether the scan was reached.
struct MarkerFacts
{
    bool sawFrame = false;
    int frameLength = 0;
    bool reachedScan = false;
    JpegHeader header;   // the frame, JFIF and EXIF facts, as the library would give them
};

// The frame header's facts: precision, size and components.
void takeFrame(const JpegHeader &from, JpegHeader &to)
{
    to.precision = from.precision;
    to.width = from.width;
    to.height = from.height;
    to.components = from.components;
}

// One walk for everything the header holds that the library is not asked for: the EXIF
// block (the library skips APP1, see readHeader) and, for a sample precision the library
// is not built for, the frame header and JFIF density.
MarkerFacts walkHeader(ImageSource &source)
{
    MarkerFacts facts;
    std::vector<unsigned char> block;
    walkMarkers(source, [&](int marker, qint64 position, int length) {
        const qint64 body = position + 4;
        if (marker == 0xDA) {
            facts.reachedScan = true;
        } else if (marker == App1 && !facts.header.exif.found) {
            block.resize(size_t(length - 2));
            if (!source.readExact(body, block.data(), qint64(block.size())))
                return true;
            facts.header.exif = readExifResolution(block.data(), block.size());
        } else if (marker == JPEG_APP0 && length - 2 >= 14) {
            // As the library reads it: the last JFIF block before the scan counts.
            unsigned char jfif[12];
            if (source.readExact(body, jfif, sizeof jfif) && std::memcmp(jfif, "JFIF\0", 5) == 0) {
                facts.header.sawJfif = true;
                facts.header.densityUnit = jfif[7];
                facts.header.xDensity = quint32((jfif[8] << 8) | jfif[9]);
                facts.header.yDensity = quint32((jfif[10] << 8) | jfif[11]);
            }
        } else if (isFrameMarker(marker) && !facts.sawFrame) {
            unsigned char frame[6];
            if (length < 8 || !source.readExact(body, frame, sizeof frame))
                return true;
            facts.sawFrame = true;
            facts.frameLength = length;
            facts.header.precision = frame[0];
            facts.header.height = quint32((frame[1] << 8) | frame[2]);
            facts.header.width = quint32((frame[3] << 8) | frame[4]);
            facts.header.components = frame[5];
        }
        // A frame of another precision is read on to the scan, whose presence frameFromWalk
        // checks in place of the library.
        return facts.sawFrame && facts.header.precision == 8 && facts.header.exif.found;
    });
    return facts;
}

qint32 imageTypeOf(int precision, int components)
{
    if (precision == 8) {
        if (components == 1)
            return ImageCodes::TypeGray8;
        if (components == 3)
            return ImageCodes::TypeRgb24;
        // Four components are CMYK, or YCCK (the Adobe block's transform 2), which the
        // decoder turns into CMYK all the same.
        if (components == 4)
            return ImageCodes::TypeCmyk32;
    } else if (precision == 12) {
        if (components == 1)
            return ImageCodes::TypeGray12;
        if (components == 3)
            return ImageCodes::TypeRgb36;
    }
    // Two components, 12-bit CMYK and 16-bit samples have no code: left at 0.
    return ImageCodes::TypeUnknown;
}

// The frame header of a sample precision other than 8, which the library (built for 8-bit
// samples) refuses: checked as the library checks a frame header, and taken from our walk.
bool frameFromWalk(const MarkerFacts &walk, JpegHeader &header, QString &problem)
{
    const JpegHeader &frame = walk.header;
    if (walk.frameLength != 8 + 3 * frame.components) {
        problem = QStringLiteral("the frame header's length does not match its components");
        return false;
    }
    if (frame.width == 0 || frame.height == 0 || frame.components == 0) {
        problem = QStringLiteral("the frame header describes an empty image");
        return false;
    }
    if (!walk.reachedScan) {
        problem = QStringLiteral("the header ends before the image data");
        return false;
    }
    header = frame;
    return true;
}

} // namespace

bool readJpeg(ImageSource &source, ImageFacts &facts, QString &problem)
{
    JpegHeader header;
    // The walk first: its blocks lie near the start, in the block the library then reads too.
    const MarkerFacts walk = walkHeader(source);
    header.exif = walk.header.exif;
    if (walk.sawFrame && walk.header.precision != 8) {
        // A 12-bit (or other) precision is a well-formed image the library cannot describe.
        if (!frameFromWalk(walk, header, problem))
            return false;
    } else {
        JpegError error;
        const int code = readHeader(source, header, error);
        // Our walk can stop at bytes between markers that the library passes over; the
        // library then says what it read before it refused the precision.
        const bool otherPrecision = code == JERR_BAD_PRECISION && header.width > 0 && header.height > 0;
        // A coding process the library does not decode (lossless, hierarchical) is refused
        // before its frame header; our walk read that header all the same.
        const bool otherProcess = code == JERR_SOF_UNSUPPORTED && walk.sawFrame && walk.header.width > 0
            && walk.header.height > 0 && walk.header.components > 0;
        if (code != 0 && !otherPrecision && !otherProcess) {
            problem = QString::fromLatin1(error.message);
            return false;
        }
        if (otherProcess)
            takeFrame(walk.header, header);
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
    facts.imageType = imageTypeOf(header.precision, header.components);
    return true;
}

} // namespace ImageReaders
