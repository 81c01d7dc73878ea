#pragma once

#include "platform/Registry.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// Where the system information tool is looked for, laid out in a temporary folder: the
// registry file (its text with "$D" standing for the folder), stand-in programs in bin/,
// which becomes the whole PATH, and in tools/, the folder a registry value may name.
namespace SystemInfoFolders {

inline bool layOut(const QTemporaryDir &dir, QByteArray registry, const QStringList &onPath,
                   const QStringList &inFolder)
{
    if (!QDir(dir.path()).mkpath(QStringLiteral("bin")) || !QDir(dir.path()).mkpath(QStringLiteral("tools")))
        return false;
    Registry::setLocation(TestFiles::write(dir.filePath(QStringLiteral("registry.ini")),
                                           registry.replace("$D", dir.path().toUtf8())));
    for (const QString &name : onPath)
        TestFiles::writeProgram(dir.filePath(QStringLiteral("bin/") + name));
    for (const QString &name : inFolder)
        TestFiles::writeProgram(dir.filePath(QStringLiteral("tools/") + name));
    qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))));
    return true;
}

} // namespace SystemInfoFolders
