/*
 * Collects the folders a Samba server shares from the "path =" lines of its main configuration and
 * of every file in the user-share folder, each file read whole.
 */
#include "platform/attributes/SambaShares.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty data and so no paths.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QList<QByteArray> sambaSharePathsIn(QByteArrayView configuration)
{
    QList<QByteArray> paths;
    const QList<QByteArray> lines = configuration.toByteArray().split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#') || text.startsWith(';'))
            continue;
        const qsizetype equals = text.indexOf('=');
        // Section headers and other lines without an equals sign are skipped; the key is matched
        // case-blind after trimming, and only the first equals sign splits, so "  Path = /srv/a=b"
        // gives /srv/a=b.
        if (equals < 0 || text.first(equals).trimmed().toLower() != "path")
            continue;
        const QByteArray path = text.sliced(equals + 1).trimmed();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QList<QByteArray> systemSambaShares()
{
    QList<QByteArray> shares = sambaSharePathsIn(readAll(QStringLiteral("/etc/samba/smb.conf")));
    const QDir userShares(QStringLiteral("/var/lib/samba/usershares"));
    for (const QString &name : userShares.entryList(QDir::Files))
        shares += sambaSharePathsIn(readAll(userShares.filePath(name)));
    return shares;
}
