#include "platform/ReplacingFile.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0666 less the process's umask, as open() would give a new file.
QFileDevice::Permissions newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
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
