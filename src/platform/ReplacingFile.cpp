#include "platform/ReplacingFile.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QFileDevice::Permissions newFilePermissions()
{
    const mode_t mode = ReplacingFile::newFileMode();
    QFileDevice::Permissions permissions;
    if (mode & S_IRUSR) permissions |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP) permissions |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) permissions |= QFileDevice::WriteGroup;
    if (mode & S_IROTH) permissions |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) permissions |= QFileDevice::WriteOther;
    return permissions;
}

} // namespace

namespace ReplacingFile {

mode_t newFileMode()
{
    // The umask can only be read by setting it; the program has one thread, so nothing
    // makes a file between the two calls.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool open(QSaveFile &file)
{
    const QByteArray target = QFile::encodeName(file.fileName());
    struct stat status;
    const bool readOnlyTarget = ::stat(target.constData(), &status) == 0 && S_ISREG(status.st_mode)
                                && ::access(target.constData(), W_OK) != 0;
    // QSaveFile asks only at open whether the target may be written; the target is lent
    // the owner's write bit for that moment and has its own mode back at once.
    const bool lent = readOnlyTarget && ::chmod(target.constData(), status.st_mode | S_IWUSR) == 0;
    const bool opened = file.open(QIODevice::WriteOnly);
    if (lent)
        ::chmod(target.constData(), status.st_mode & 07777);
    if (!opened)
        return false;
    file.setPermissions(newFilePermissions());
    return true;
}

} // namespace ReplacingFile

namespace ReplacingFile {

Beside::~Beside()
{
    if (!m_path.isEmpty())
        ::unlink(m_path.constData());
}

bool Beside::make(const QByteArray &target, const char *prefix, QString &error, int *descriptor)
{
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray pattern = target.left(slash + 1) + prefix + target.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    m_path = pattern;
    m_target = target;
    if (::fchmod(fd, newFileMode()) != 0) {
        error = errorText(errno);
        ::close(fd);
        return false;
    }
    if (descriptor)
        *descriptor = fd;
    else
        ::close(fd);
    return true;
}

bool Beside::putInPlace(QString &error)
{
    if (m_path.isEmpty() || ::rename(m_path.constData(), m_target.constData()) != 0) {
        error = errorText(m_path.isEmpty() ? ENOENT : errno);
        return false;
    }
    m_path.clear();
    return true;
}

} // namespace ReplacingFile
