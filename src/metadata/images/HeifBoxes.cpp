/*
 * Reads one ISOBMFF box header from an ImageSource or from bytes in memory; both paths share
 * parse(), which sizes the box and keeps it inside its parent's end.
 */
#include "metadata/images/HeifBoxes.h"

#include "metadata/images/ImageSource.h"

using namespace ImageBytes;

namespace HeifBoxes {
namespace {

// available is the count of header bytes actually present, 8 for a plain header or 16 when a
// 64-bit size follows.
bool parse(const unsigned char *header, qint64 available, qint64 offset, qint64 end, Box &box)
{
    if (available < 8)
        return false;
    quint64 size = be32(header);
    qint64 headerSize = 8;
    if (size == 1) {
        if (available < 16)
            return false;
        size = (quint64(be32(header + 8)) << 32) | be32(header + 12);
        headerSize = 16;
    } else if (size == 0) {
        size = quint64(end - offset);
    }
    // Refuses a box smaller than its own header or one that runs past its parent. Example: at
    // offset 100 with end 120, a size of 24 exceeds the 20 bytes left.
    if (size < quint64(headerSize) || size > quint64(end - offset))
        return false;
    std::memcpy(box.type, header + 4, 4);
    box.start = offset;
    box.payload = offset + headerSize;
    box.end = offset + qint64(size);
    return true;
}

} // namespace

bool readBox(ImageSource &source, qint64 offset, qint64 end, Box &box)
{
    unsigned char header[16];
    if (offset < 0 || offset > end)
        return false;
    // At most 16 bytes are read, fewer near the end; parse() decides whether enough arrived.
    const qint64 got = source.readAt(offset, header, qMin<qint64>(16, end - offset));
    return got >= 0 && parse(header, got, offset, end, box);
}

bool readBox(const unsigned char *data, qint64 offset, qint64 end, Box &box)
{
    if (offset < 0 || offset > end)
        return false;
    // The caller's data must hold at least end bytes.
    return parse(data + offset, qMin<qint64>(16, end - offset), offset, end, box);
}

} // namespace HeifBoxes
