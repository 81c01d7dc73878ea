/*
 * Serves qpdf's reads from at most eight blocks of 8 KB, each starting at a multiple of the block
 * size and fetched with readAt at its absolute offset. read, byteAt and findAndSkipNextEOL all go
 * through blockAt. When a block read returns less than the recorded size promised, blockAt lowers
 * m_size, so every later call sees the file end there.
 */
#include "metadata/pdf/PreadPdfInput.h"

#include "core/ReadAt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr qint64 kBlockBytes = 8192;
constexpr size_t kBlocksKept = 8;

bool isEndOfLine(int c)
{
    return c == '\r' || c == '\n';
}

} // namespace

struct PreadPdfInput::Block
{
    qint64 start = 0;
    qint64 length = 0;
    char bytes[kBlockBytes];
};

PreadPdfInput::PreadPdfInput(int fd, qint64 size, std::string name)
    : m_fd(fd), m_size(qMax<qint64>(size, 0)), m_name(std::move(name))
{
}

PreadPdfInput::~PreadPdfInput() = default;

const PreadPdfInput::Block &PreadPdfInput::blockAt(qint64 offset)
{
    // For example, offset 20000 belongs to the block starting at 16384, since 20000 % 8192 is
    // 3616.
    const qint64 start = offset - offset % kBlockBytes;
    for (const auto &block : m_blocks) {
        if (block->start == start)
            return *block;
    }
    auto block = std::make_unique<Block>();
    block->start = start;
    // The length is capped at m_size - start, so the last block is partial. Callers pass an offset
    // below m_size, which keeps that length positive.
    const qint64 got = readAt(m_fd, block->bytes, qMin(kBlockBytes, m_size - start), start);
    if (got < 0)
        throw std::runtime_error("read error");
    block->length = got;
    // A file that got shorter since it was measured ends here for qpdf as well.
    if (got < qMin(kBlockBytes, m_size - start))
        m_size = start + got;
    if (m_blocks.size() < kBlocksKept) {
        m_blocks.push_back(std::move(block));
        return *m_blocks.back();
    }
    // Once eight blocks are held, slots are reused in turn regardless of recent use. A returned
    // reference stays valid only until a later miss reuses its slot.
    m_blocks[m_oldest] = std::move(block);
    const Block &kept = *m_blocks[m_oldest];
    m_oldest = (m_oldest + 1) % kBlocksKept;
    return kept;
}

int PreadPdfInput::byteAt(qint64 offset)
{
    if (offset >= m_size)
        return -1;
    const Block &block = blockAt(offset);
    const qint64 inBlock = offset - block.start;
    return inBlock < block.length ? static_cast<unsigned char>(block.bytes[inBlock]) : -1;
}

size_t PreadPdfInput::read(char *into, size_t length)
{
    last_offset = qMin(m_position, m_size);
    size_t copied = 0;
    while (copied < length && m_position < m_size) {
        const Block &block = blockAt(m_position);
        const qint64 inBlock = m_position - block.start;
        if (inBlock >= block.length)
            break; // the file ended early
        const size_t count = std::min(length - copied, size_t(block.length - inBlock));
        std::memcpy(into + copied, block.bytes + inBlock, count);
        copied += count;
        m_position += qint64(count);
    }
    return copied;
}

qpdf_offset_t PreadPdfInput::findAndSkipNextEOL()
{
    while (m_position < m_size) {
        const Block &block = blockAt(m_position);
        const qint64 inBlock = m_position - block.start;
        if (inBlock >= block.length)
            break;
        const char *end = block.bytes + block.length;
        const char *found = std::find_if(block.bytes + inBlock, end, isEndOfLine);
        // When the rest of the block holds no CR or LF, the scan moves to the next block, so a
        // line spanning blocks is searched piece by piece.
        if (found == end) {
            m_position = block.start + block.length;
            continue;
        }
        const qint64 lineEnd = block.start + (found - block.bytes);
        // Past the line end and any further ones (a blank line, or "\r\n").
        m_position = lineEnd + 1;
        while (isEndOfLine(byteAt(m_position)))
            ++m_position;
        return lineEnd;
    }
    // With no line end before the file's end, the end itself is returned and the position is left
    // there.
    m_position = qMin(m_position, m_size);
    return m_position;
}

std::string const &PreadPdfInput::getName() const
{
    return m_name;
}

qpdf_offset_t PreadPdfInput::tell()
{
    return m_position;
}

void PreadPdfInput::seek(qpdf_offset_t offset, int whence)
{
    qint64 base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = m_position;
        break;
    case SEEK_END:
        base = m_size;
        break;
    default:
        throw std::logic_error("PreadPdfInput::seek: bad whence");
    }
    qint64 target = 0;
    // Targets past m_size are accepted; read then copies nothing from them.
    if (__builtin_add_overflow(base, qint64(offset), &target) || target < 0)
        throw std::runtime_error("seek outside the file");
    m_position = target;
}

void PreadPdfInput::rewind()
{
    m_position = 0;
}

void PreadPdfInput::unreadCh(char)
{
    // The character is ignored and the position only steps back one byte; at 0 nothing changes.
    if (m_position > 0)
        --m_position;
}
