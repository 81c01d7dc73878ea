/*
 * Walks a folder tree the literal way. It lists all names once to collect subfolders, then lists
 * once per pattern to collect files, reading attributes and the folder test again by path, then
 * recurses into each subfolder.
 */
#include "support/WalkByRules.h"

#include "support/DirectoryEnumeration.h"
#include "platform/FileFacts.h"

#include <QFileInfo>

void walkByRules(const QString &folder, const QStringList &patterns, QStringList &found)
{
    const QString path = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList subfolders;
    DirectoryEnumeration enumeration;
    DirectoryEnumeration::Entry entry;
    if (enumeration.open(path, QStringLiteral("*"))) {
        while (enumeration.next(entry)) {
            // Names containing RECYCLE and the dot entries are never descended into.
            if (entry.name.contains(QLatin1String("RECYCLE")) || entry.name == QLatin1String(".")
                || entry.name == QLatin1String(".."))
                continue;
            if (fileAttributes(path + entry.name) & FileAttribute::Directory)
                subfolders.append(entry.name);
        }
    }
    for (const QString &pattern : patterns) {
        if (!enumeration.open(path, pattern))
            continue;
        while (enumeration.next(entry)) {
            const quint32 byPath = fileAttributes(path + entry.name);
            // A name counts only when its attributes read by path have some bit set other than
            // Directory.
            const bool candidate = entry.name != QLatin1String(".") && entry.name != QLatin1String("..")
                && (byPath & ~quint32(FileAttribute::Directory));
            if (!candidate || entry.attributes == 38 || QFileInfo(path + entry.name).isDir())
                continue;
            found.append(path + entry.name);
        }
    }
    // Subfolders are walked after all of this folder's files, in listing order, so a folder's
    // files come before those below it.
    for (const QString &subfolder : subfolders)
        walkByRules(path + subfolder, patterns, found);
}
