/*
 * Lists the mount points strictly below a folder, renamed from their real paths into the bytes the
 * walk uses for that folder, so that isMountPoint is a plain byte comparison over the list.
 */
#include "platform/attributes/MountPointsBelow.h"

#include "platform/MountTable.h"

#include <algorithm>
#include <stdlib.h>

namespace {

QByteArray withSlash(QByteArray path)
{
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

} // namespace

MountPointsBelow::MountPointsBelow(const QByteArray &root)
{
    // An empty root, or one realpath cannot resolve, leaves the list empty.
    char *real = root.isEmpty() ? nullptr : ::realpath(root.constData(), nullptr);
    if (!real)
        return;
    const QByteArray realRoot(real);
    ::free(real);
    *this = MountPointsBelow(root, realRoot, readMountTable());
}

MountPointsBelow::MountPointsBelow(const QByteArray &root, const QByteArray &realRoot,
                                   QByteArrayView mountInfo)
{
    const QByteArray realPrefix = withSlash(realRoot);
    const QByteArray walkPrefix = withSlash(root);
    for (const QByteArray &point : mountPointsIn(mountInfo)) {
        // The size test leaves out a mount at the root itself; root docs with real path
        // /home/u/docs turns /home/u/docs/usb into docs/usb.
        if (point.size() > realPrefix.size() && point.startsWith(realPrefix))
            m_paths.push_back(walkPrefix + point.sliced(realPrefix.size()));
    }
}

bool MountPointsBelow::isMountPoint(QByteArrayView path) const
{
    return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
}
