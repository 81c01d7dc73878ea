#include "metadata/images/ImageSource.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

qint64 FdImageSource::readAt(qint64 offset, void *buffer, qint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    auto *out = static_cast<unsigned char *>(buffer);
    qint64 done = 0;
    // pread may return less than asked for without being at the end (signals, network
    // file systems), so loop until the end or an error.
    while (done < length) {
        const ssize_t got = ::pread(m_fd, out + done, size_t(length - done), off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

qint64 MemoryImageSource::readAt(qint64 offset, void *buffer, qint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    if (offset >= m_size)
        return 0;
    const qint64 count = qMin(length, m_size - offset);
    std::memcpy(buffer, m_data + offset, size_t(count));
    return count;
}
