#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// Files named by bytes in tests: a name that is not UTF-8 cannot go through decoded text,
// neither to be made nor to be removed (QDir cannot remove what it cannot name).
namespace ByteTree {

// An empty file with this mode; false when it cannot be made.
inline bool makeFile(const QByteArray &path, mode_t mode = 0644)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return ::chmod(path.constData(), mode) == 0;
}

// A file holding content (made or emptied); false when it cannot be written.
inline bool writeFile(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size());
    ::close(fd);
    return written;
}

// What the file holds; empty when it cannot be read.
inline QByteArray readFile(const QByteArray &path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return content;
    char block[65536];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;)
        content.append(block, got);
    ::close(fd);
    return content;
}

// Removes the tree and everything in it.
inline void removeTree(const QByteArray &path)
{
    ::nftw(path.constData(), [](const char *entry, const struct stat *, int, struct FTW *) {
        return ::remove(entry);
    }, 16, FTW_DEPTH | FTW_PHYS);
}

// Folders named folderName nested in top (which exists) until the deepest one's path is at
// least minimumBytes long, each made relative to its parent, so the depth may pass the
// system's path limit; an empty file fileName in top and in every folder. Returns the
// number of folders made, or -1 when one could not be made. Remove such a tree with
// "rm -rf", which copes with the depth.
inline int makeDeepTree(const QByteArray &top, const QByteArray &folderName, const char *fileName,
                        qsizetype minimumBytes)
{
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    qsizetype length = top.size();
    int levels = 0;
    while (fd >= 0) {
        const int file = ::openat(fd, fileName, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0)
            break;
        ::close(file);
        if (length >= minimumBytes) {
            ::close(fd);
            return levels;
        }
        if (::mkdirat(fd, folderName.constData(), 0755) != 0)
            break;
        const int child = ::openat(fd, folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = child;
        length += 1 + folderName.size();
        ++levels;
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace ByteTree
