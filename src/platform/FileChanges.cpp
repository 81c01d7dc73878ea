/*
 * Changes and checks files by the raw bytes of their path and reports failures as an errno.
 * setReadOnly first asks WindowsAttributes to write the read-only bit where the volume keeps one,
 * and falls back to changing the permissions only when the volume does not.
 */
#include "platform/FileChanges.h"

#include "platform/attributes/WindowsAttributes.h"

#include <cerrno>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A NUL inside would cut the path short and name another file.
bool usable(const QByteArray &nativePath)
{
    return !nativePath.isEmpty() && !nativePath.contains('\0');
}

FileChangeResult lastError()
{
    // If errno is 0 after a failure, EIO is reported, so a failure never reads as success.
    return FileChangeResult{errno != 0 ? errno : EIO};
}

} // namespace

QString FileChangeResult::reason() const
{
    return ok() ? QString() : qt_error_string(error);
}

FileChangeResult removeFile(const QByteArray &nativePath)
{
    // An empty path or one holding a NUL is reported as missing, not passed to the system.
    if (!usable(nativePath))
        return FileChangeResult{ENOENT};
    if (::unlink(nativePath.constData()) != 0)
        return lastError();
    return {};
}

FileChangeResult setReadOnly(const QByteArray &nativePath, bool readOnly)
{
    if (!usable(nativePath))
        return FileChangeResult{ENOENT};
    struct stat status;
    // stat follows links, so the device and mode are those of the target.
    if (::stat(nativePath.constData(), &status) != 0)
        return lastError();
    // Where the volume keeps a Windows attribute word, the read-only bit in it is what
    // Windows sees, and the permissions are only the driver's picture of it.
    const WindowsAttributes::WriteResult written = WindowsAttributes::writeReadOnly(
        attributeSourceOf(status.st_dev, nativePath.constData()), nativePath.constData(), readOnly);
    switch (written.outcome) {
    case WindowsAttributes::WriteOutcome::Written:
        return {};
    case WindowsAttributes::WriteOutcome::Refused:
        return FileChangeResult{written.error};
    case WindowsAttributes::WriteOutcome::NotKept:
        break;
    }
    // Keeps the permission and special bits. For example, 0664 made read-only becomes 0444, and
    // 0444 made writable becomes 0644.
    const mode_t mode = status.st_mode & 07777;
    const mode_t wanted = readOnly ? mode_t(mode & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                   : mode_t(mode | S_IWUSR);
    // When the mode is already as asked, chmod is skipped, so nothing is written.
    if (wanted != mode && ::chmod(nativePath.constData(), wanted) != 0)
        return lastError();
    return {};
}

bool entryExists(const QByteArray &nativePath)
{
    struct stat status;
    // lstat does not follow a link, so a dangling link still counts.
    return usable(nativePath) && ::lstat(nativePath.constData(), &status) == 0;
}

bool fileIsMissing(const QByteArray &nativePath)
{
    if (!usable(nativePath))
        return true;
    struct stat status;
    if (::stat(nativePath.constData(), &status) == 0)
        return false;
    // Only a name or folder that does not exist counts as missing; a failure such as EACCES does
    // not.
    return errno == ENOENT || errno == ENOTDIR;
}
