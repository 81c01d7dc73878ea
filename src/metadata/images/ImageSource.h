#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

// The bytes of one image file, read at given offsets. The readers see only this, so the
// same code serves a file on disk (read with pread, never mapped: a file that shrinks while
// mapped kills the process) and a buffer in memory (the fuzzer, tests).
class ImageSource
{
public:
    virtual ~ImageSource() = default;

    // The size in bytes when the source was opened.
    virtual qint64 size() const = 0;
    // Reads up to length bytes at offset; returns the count read (short at the end, or when
    // the file shrank meanwhile), or -1 on a read error.
    virtual qint64 readAt(qint64 offset, void *buffer, qint64 length) = 0;

    // Reads exactly length bytes at offset; false when fewer are there.
    bool readExact(qint64 offset, void *buffer, qint64 length)
    {
        return offset >= 0 && length >= 0 && readAt(offset, buffer, length) == length;
    }
};

// A file descriptor that the caller owns and closes. Reads go through one block: the first
// read fetches up to BlockSize bytes from its offset, and every later read that lies inside
// them is served from memory; a read past them fetches the next block, or JumpSize bytes
// when it jumps away from it. Headers are parsed a few bytes at a time (giflib asks for 1 to
// 4 bytes a call), so without the block a file costs a system call per field.
class FdImageSource : public ImageSource
{
public:
    static constexpr qint64 BlockSize = 64 * 1024;
    // What a read away from the block fetches: a TIFF directory of 340 entries.
    static constexpr qint64 JumpSize = 4 * 1024;

    FdImageSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    ~FdImageSource() override;
    FdImageSource(const FdImageSource &) = delete;
    FdImageSource &operator=(const FdImageSource &) = delete;
    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, void *buffer, qint64 length) override;
    // The reads that reached the file, for the tests of the block.
    int fileReads() const { return m_fileReads; }

private:
    qint64 readFile(qint64 offset, unsigned char *buffer, qint64 length);
    // One block a thread kept from the image read before.
    static std::unique_ptr<unsigned char[]> &spareBlock();

    int m_fd;
    qint64 m_size;
    std::unique_ptr<unsigned char[]> m_block;
    qint64 m_blockStart = 0;
    qint64 m_blockLength = 0;
    bool m_blockAtEnd = false;   // the block ends where the file ended when it was read
    int m_fileReads = 0;
};

// A buffer that outlives the source.
class MemoryImageSource : public ImageSource
{
public:
    MemoryImageSource(const void *data, std::size_t size)
        : m_data(static_cast<const unsigned char *>(data)), m_size(qint64(size)) {}
    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, void *buffer, qint64 length) override;

private:
    const unsigned char *m_data;
    qint64 m_size;
};

// Little- and big-endian numbers out of a byte buffer whose length the caller has checked.
namespace ImageBytes {
inline quint16 le16(const unsigned char *p) { return quint16(p[0] | (p[1] << 8)); }
inline quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline quint16 be16(const unsigned char *p) { return quint16((p[0] << 8) | p[1]); }
inline quint32 be32(const unsigned char *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
} // namespace ImageBytes
