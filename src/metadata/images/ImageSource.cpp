#include "metadata/images/ImageSource.h"

#include "core/ReadAt.h"

#include <cstring>

std::unique_ptr<unsigned char[]> &FdImageSource::spareBlock()
{
    thread_local std::unique_ptr<unsigned char[]> spare;
    return spare;
}

FdImageSource::~FdImageSource()
{
    std::unique_ptr<unsigned char[]> &spare = spareBlock();
    if (!spare)
        spare = std::move(m_block);
}

qint64 FdImageSource::readAt(qint64 offset, void *buffer, qint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    if (length == 0)
        return 0;
    auto *out = static_cast<unsigned char *>(buffer);
    const qint64 blockEnd = m_blockStart + m_blockLength;
    if (m_block && offset >= m_blockStart && offset + length <= blockEnd) {
        std::memcpy(out, m_block.get() + (offset - m_blockStart), size_t(length));
        return length;
    }
    // A block that reached the file's end holds all there is from its start on: a read
    // within it or just past it (a decoder asking for more at the end of a small file) costs
    // no system call.
    if (m_block && m_blockAtEnd && offset >= m_blockStart && offset <= blockEnd) {
        const qint64 count = qMin(length, blockEnd - offset);
        std::memcpy(out, m_block.get() + (offset - m_blockStart), size_t(count));
        return count;
    }
    // A read as large as the block gains nothing from it.
    if (length >= BlockSize)
        return readFile(offset, out, length);
    // A read that goes on from within the block is a walk through the file (GIF records,
    // JPEG markers), which a whole block serves. One that jumps elsewhere is a lookup (a
    // TIFF directory, one per page): a small block serves it without copying the tens of
    // kilobytes of image data that follow.
    // The first read is small as well: most headers (BMP, PCX, GIF up to its first image,
    // TIFF) fit in it, and a JPEG's EXIF block walks on into a whole block.
    // A walk that still fits in a whole block from where the block starts keeps that start,
    // so that the bytes before it (a JPEG's markers, which the library reads after the EXIF
    // block was looked at) stay at hand.
    // A jump into the file's last block fetches all of it: what lies at the end of a file is
    // read whole (a WebP's EXIF chunk, a trailing Exif item), and the next read is served.
    const bool walksOn = m_block && offset >= m_blockStart && offset <= blockEnd;
    const bool nearEnd = m_size - offset <= BlockSize;
    const qint64 fill = walksOn ? BlockSize : (nearEnd ? qMax(length, m_size - offset) : qMax(length, JumpSize));
    const qint64 start = walksOn && offset + length <= m_blockStart + BlockSize ? m_blockStart : offset;
    if (!m_block) {
        // The thread's block of the last image, if it left one: a fresh 64 KB each file
        // makes the allocator merge and split its free memory every time.
        m_block = std::move(spareBlock());
        if (!m_block)
            m_block.reset(new unsigned char[BlockSize]);
    }
    const qint64 got = readFile(start, m_block.get(), fill);
    if (got < 0) {
        m_blockLength = 0;
        m_blockAtEnd = false;
        return -1;
    }
    m_blockStart = start;
    m_blockLength = got;
    m_blockAtEnd = got < fill || start + got >= m_size;
    const qint64 count = qBound(qint64(0), got - (offset - start), length);
    std::memcpy(out, m_block.get() + (offset - start), size_t(count));
    return count;
}

qint64 FdImageSource::readFile(qint64 offset, unsigned char *buffer, qint64 length)
{
    // Nothing is asked past the size the file had when opened: a read that would reach
    // beyond it comes back short, and the loop that completes short reads would ask again
    // only to learn of the end.
    length = qMin(length, m_size - offset);
    if (length <= 0)
        return 0;
    ++m_fileReads;
    return ::readAt(m_fd, buffer, length, offset);
}

qint64 MemoryImageSource::readAt(qint64 offset, void *buffer, qint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    // Nothing to copy: the buffer of an empty read may be null.
    if (length == 0 || offset >= m_size)
        return 0;
    const qint64 count = qMin(length, m_size - offset);
    std::memcpy(buffer, m_data + offset, size_t(count));
    return count;
}
