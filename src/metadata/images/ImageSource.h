#pragma once

#include <QtGlobal>

#include <cstddef>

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

// A file descriptor that the caller owns and closes.
class FdImageSource : public ImageSource
{
public:
    FdImageSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, void *buffer, qint64 length) override;

private:
    int m_fd;
    qint64 m_size;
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
