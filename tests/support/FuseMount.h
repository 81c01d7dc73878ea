#pragma once

#include <QFile>
#include <QString>

#include <unistd.h>

// Why this machine cannot mount a volume through FUSE for a test (a reason to skip), or an
// empty text when it can: that needs /dev/fuse, and root for the mount.
inline QString whyNoFuseMount()
{
    if (!QFile::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("/dev/fuse is missing");
    if (::geteuid() != 0)
        return QStringLiteral("mounting through FUSE here needs root");
    return QString();
}
