/*
 * Chooses where the program's files lie: path() gives the test override when one is set, else the
 * executable's folder, and dataFile() and readOnlyFile() both build on path(), so setOverride()
 * moves them as well.
 */
#include "platform/ProgramFolder.h"

#include "core/FileNameBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

namespace ProgramFolder {

QString path()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

QString dataFile(const QString &fileName)
{
    const QString own = path();
    // access() asks the kernel, which also knows read-only mounts and ACLs.
    if (::access(FileNameBytes::encoded(own).constData(), W_OK) == 0)
        return QDir(own).filePath(fileName);
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(perUser);
    return QDir(perUser).filePath(fileName);
}

QString readOnlyFile(const QString &fileName)
{
    const QDir own(path());
    const QString beside = own.filePath(fileName);
    if (QFileInfo::exists(beside))
        return beside;
    // cleanPath folds the "..", so an executable in prefix/bin looks in prefix/share/quillfen.
    const QString installed = QDir::cleanPath(own.filePath(QStringLiteral("../share/quillfen/") + fileName));
    return QFileInfo::exists(installed) ? installed : beside;
}

void setOverride(const QString &folder)
{
    overrideFolder() = folder;
}

} // namespace ProgramFolder
