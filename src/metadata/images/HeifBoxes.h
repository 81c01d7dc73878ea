#pragma once

#include <QtGlobal>

#include <cstring>

class ImageSource;

// The boxes of an ISOBMFF file (HEIF, AVIF): a 32-bit size, a four-letter type, a 64-bit
// size when the first is 1, and "to the end" when it is 0.
namespace HeifBoxes {

struct Box
{
    char type[4] = {};
    qint64 start = 0;    // the header's first byte
    qint64 payload = 0;  // the first byte after the header
    qint64 end = 0;      // one past the box, within the parent

    bool is(const char *fourcc) const { return std::memcmp(type, fourcc, 4) == 0; }
};

// The box at offset in a parent that ends at end; false when its header or size does not
// fit there.
bool readBox(ImageSource &source, qint64 offset, qint64 end, Box &box);
bool readBox(const unsigned char *data, qint64 offset, qint64 end, Box &box);

} // namespace HeifBoxes
