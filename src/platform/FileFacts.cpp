#include "platform/FileFacts.h"

#include "platform/FileTypes.h"
#include "platform/StatAttributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last component of a path, ignoring trailing slashes ("/a/.b/" gives ".b").
QStringView lastComponent(QStringView path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool statPath(const QString &path, int flags, unsigned int mask, struct statx &status)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    return ::statx(AT_FDCWD, native.constData(), flags, mask, &status) == 0;
}

} // namespace

bool readFileFacts(const QString &path, FileFacts &facts)
{
    facts = FileFacts();
    if (path.isEmpty())
        return false;
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct statx status;
    // Following the link: a link to a file stands for the file, a dangling one fails.
    if (!statPath(full, 0, STATX_BASIC_STATS | STATX_BTIME, status))
        return false;
    if (S_ISDIR(status.stx_mode))
        return false;

    const qsizetype slash = full.lastIndexOf(QLatin1Char('/'));
    facts.name = full.mid(slash + 1);
    facts.path = full;
    facts.parentFolder = slash > 0 ? full.left(slash) : QStringLiteral("/");
    facts.size = qint64(status.stx_size);
    facts.created = StatAttributes::createdTime(status);
    facts.modified = StatAttributes::localTime(status.stx_mtime);
    facts.accessed = StatAttributes::localTime(status.stx_atime);
    facts.attributes = StatAttributes::fromStatx(status, facts.name);
    facts.typeDescription = typeDescription(facts.name);
    return true;
}

quint32 fileAttributes(const QString &path)
{
    struct statx status;
    if (!statPath(path, AT_SYMLINK_NOFOLLOW, StatAttributes::attributeMask, status))
        return FileAttribute::LookupFailed;
    return StatAttributes::fromStatx(status, lastComponent(path));
}

bool setReadOnly(const QString &path, bool readOnly)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::stat(native.constData(), &status) != 0)
        return false;
    const mode_t mode = status.st_mode & 07777;
    const mode_t wanted = readOnly ? mode_t(mode & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                   : mode_t(mode | S_IWUSR);
    if (wanted == mode)
        return true;
    return ::chmod(native.constData(), wanted) == 0;
}

bool fileExists(const QString &path)
{
    struct statx status;
    return statPath(path, 0, STATX_TYPE, status) && S_ISREG(status.stx_mode);
}

bool folderExists(const QString &path)
{
    struct statx status;
    return statPath(path, AT_SYMLINK_NOFOLLOW, STATX_TYPE, status) && S_ISDIR(status.stx_mode);
}

bool deleteFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}
