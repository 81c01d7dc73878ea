#include "export/TemporaryFolders.h"

#include "core/FileNameBytes.h"

#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

const QRegularExpression &abandonedName()
{
    static const QRegularExpression name(QStringLiteral("^quillfen-(export|workbook)-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    return name;
}

// Only a process that is certainly gone counts: one that lives on, or belongs to another
// user (EPERM), keeps its folder.
bool processIsGone(qint64 pid)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

namespace TemporaryFolders {

QString templateFor(const QString &kind, const QString &folder)
{
    return folder + QStringLiteral("/quillfen-") + kind + QLatin1Char('-') + QString::number(::getpid())
        + QStringLiteral("-XXXXXX");
}

void removeAbandoned(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QStringList{QStringLiteral("quillfen-*")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = abandonedName().match(name);
        if (!match.hasMatch() || !processIsGone(match.captured(2).toLongLong()))
            continue;
        const QString path = dir.filePath(name);
        struct stat status;
        // A link is never followed, and another user's folder is not ours to remove.
        if (::lstat(FileNameBytes::encoded(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != ::geteuid())
            continue;
        QDir(path).removeRecursively();
    }
}

} // namespace TemporaryFolders
