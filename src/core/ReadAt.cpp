/*
 * Wraps pread in a loop that resumes after EINTR and after short reads.
 */
#include "core/ReadAt.h"

#include <cerrno>

#include <unistd.h>

qint64 readAt(int fd, void *buffer, qint64 length, qint64 offset)
{
    if (length < 0 || offset < 0)
        return -1;
    auto *out = static_cast<char *>(buffer);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, out + done, size_t(length - done), off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // A read of 0 bytes means the end of the file, so the count returned is short.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}
