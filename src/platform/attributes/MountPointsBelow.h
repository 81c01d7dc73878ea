#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// The mount points below one folder, read once from the mount table when a walk begins.
// A folder that is not one of them is on its parent's volume, so the walk can hand the
// parent's AttributeSource down without asking the kernel about every folder; there are
// seldom any below a folder a user searches.
class MountPointsBelow
{
public:
    MountPointsBelow() = default;
    // root: the folder as the walk names it (its bytes; relative, or through a link, as
    // typed). Its mount points come from /proc/self/mountinfo.
    explicit MountPointsBelow(const QByteArray &root);
    // The same from a given table, with the root's real path (tests).
    MountPointsBelow(const QByteArray &root, const QByteArray &realRoot, QByteArrayView mountInfo);

    // A volume is mounted at path, a folder below the root named as the walk names it
    // (the root's bytes as given, a slash, the names below it).
    bool isMountPoint(QByteArrayView path) const;

private:
    std::vector<QByteArray> m_paths;   // as the walk names them
};
