/*
 * Opens a file only when it turns out to be a regular file. The helper opens without blocking,
 * checks the open descriptor with fstat and then clears O_NONBLOCK again; the QFile form hands
 * that descriptor to a QFile that closes it from then on. The public functions only choose the
 * open flags, while isRegularOrMissing looks with stat and opens nothing.
 */
#include "platform/RegularFile.h"

#include "core/FileNameBytes.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openRegularDescriptor(const QString &path, int flags)
{
    // O_NONBLOCK: opening a FIFO that nobody writes to (or reads from) would wait for
    // one. It is dropped again once the file is known to be regular.
    const int fd = ::open(FileNameBytes::encoded(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat st;
    // The check runs on the open descriptor, so it sees the very file that was opened. A failed
    // fstat counts as not regular too, and errno is set after close so that close cannot overwrite
    // it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openRegular(QFile &file, const QString &path, int flags, QIODevice::OpenMode mode)
{
    const int fd = openRegularDescriptor(path, flags);
    if (fd < 0)
        return false;
    // Until QFile accepts the descriptor, nobody else owns it, so it is closed here when QFile
    // refuses it.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

namespace RegularFile {

bool openForReading(QFile &file, const QString &path)
{
    return openRegular(file, path, O_RDONLY, QIODevice::ReadOnly);
}

bool openForAppending(QFile &file, const QString &path)
{
    return openRegular(file, path, O_WRONLY | O_APPEND | O_CREAT, QIODevice::WriteOnly | QIODevice::Append);
}

int openDescriptorForAppending(const QString &path)
{
    return openRegularDescriptor(path, O_WRONLY | O_APPEND | O_CREAT);
}

bool isRegularOrMissing(const QString &path)
{
    struct stat st;
    // Any stat error other than ENOENT, such as EACCES or ENOTDIR, gives false, because something
    // may still be at path.
    if (::stat(FileNameBytes::encoded(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

} // namespace RegularFile
