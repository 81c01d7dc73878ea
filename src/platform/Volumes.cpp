/*
 * Builds the drive list from Qt's mount list. It drops pseudo file systems and mounts under the
 * system folders, and types each volume by its file-system type or else by the kernel's removable
 * flag in sysfs. A mount point mounted over twice is kept once, and the list is sorted by root
 * path. volumeOf resolves a path and picks the longest root that contains it, and entryText and
 * driveNameOf write and read back the list's text.
 */
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

// Whole-name match, ignoring case, so "fuse" does not match "fuseblk".
bool isOneOf(const QString &value, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Kernel and desktop plumbing that holds no user files.
bool isPseudoFileSystem(const QString &fsType)
{
    return isOneOf(fsType, {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
                            "securityfs", "debugfs", "tracefs", "pstore", "bpf", "mqueue",
                            "hugetlbfs", "configfs", "fusectl", "autofs", "binfmt_misc",
                            "efivarfs", "nsfs", "rpc_pipefs", "selinuxfs", "fuse.gvfsd-fuse",
                            "fuse.portal", "fuse.lxcfs"});
}

bool isUnder(const QString &path, const QString &folder)
{
    // The root contains every absolute path; the general test below would ask for a second slash.
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // at() is reached only when path is longer than folder. The slash test keeps "/media/usb2" out
    // of "/media/usb".
    return path == folder
        || (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}

bool isSystemMount(const QString &rootPath)
{
    for (const char *folder : {"/proc", "/sys", "/dev", "/run"}) {
        if (isUnder(rootPath, QLatin1String(folder)))
            return true;
    }
    return false;
}

QString readFirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming lets the sysfs text "1\n" compare equal to "1". A file that cannot be opened gives
    // "", which reads as not removable.
    return QString::fromLatin1(file.readLine()).trimmed();
}

// The removable flag of a block device by its kernel name ("sdb", "sdb1", "dm-0"). A
// partition has no flag of its own: it sits in its disk's folder, which has one.
bool isRemovable(const QString &sysfsRoot, const QString &deviceName)
{
    const QString disk = sysfsRoot + QStringLiteral("/block/") + deviceName;
    // A whole disk such as "sdb" has its own flag at /sys/block/sdb/removable.
    if (QFileInfo::exists(disk + QStringLiteral("/removable")))
        return readFirstLine(disk + QStringLiteral("/removable")) == QLatin1String("1");
    // /sys/class/block/sdb1 resolves into the folder of its disk, so the resolved folder is
    // checked first and then its parent.
    const QString node =
        QFileInfo(sysfsRoot + QStringLiteral("/class/block/") + deviceName).canonicalFilePath();
    if (node.isEmpty())
        return false;
    for (const QString &folder : {node, QFileInfo(node).path()}) {
        const QString flag = folder + QStringLiteral("/removable");
        if (QFileInfo::exists(flag))
            return readFirstLine(flag) == QLatin1String("1");
    }
    return false;
}

} // namespace

QString Volume::entryText() const
{
    // A volume on /media/usb without a label and holding vfat shows as "/media/usb [vfat]".
    return rootPath + QStringLiteral(" [") + (name.isEmpty() ? fsType : name)
        + QLatin1Char(']');
}

int driveTypeFor(const QString &fsType, const QString &device)
{
    return driveTypeFor(fsType, device, QStringLiteral("/sys"));
}

int driveTypeFor(const QString &fsType, const QString &device, const QString &sysfsRoot)
{
    // The file-system type decides first, whatever the device text says; a network mount's device
    // is a server path anyway.
    if (isOneOf(fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p",
                         "afs", "ceph"}))
        return DriveType::Network;
    if (isOneOf(fsType, {"iso9660", "udf"}))
        return DriveType::CdRom;
    if (isOneOf(fsType, {"tmpfs", "ramfs"}))
        return DriveType::RamDisk;
    // Only a /dev path can be traced to a kernel name. "tmpfs" or "server:/export" stop here.
    if (!device.startsWith(QLatin1String("/dev/")))
        return DriveType::Unknown;
    // "/dev/disk/by-uuid/..." and "/dev/mapper/..." are links to the kernel's own name.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    // When the device cannot be resolved, its own last path part is used as the kernel name.
    const QString kernelName = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
    return isRemovable(sysfsRoot, kernelName) ? DriveType::Removable : DriveType::Fixed;
}

QList<Volume> mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready are skipped before anything else is read of them.
        if (!storage.isValid() || !storage.isReady())
            continue;
        Volume volume;
        volume.rootPath = storage.rootPath();
        volume.fsType = QString::fromUtf8(storage.fileSystemType());
        if (isPseudoFileSystem(volume.fsType) || isSystemMount(volume.rootPath))
            continue;
        volume.name = storage.name();
        volume.device = QString::fromUtf8(storage.device());
        volume.driveType = driveTypeFor(volume.fsType, volume.device);
        // The mount table lists older mounts first: a later one on the same folder hides it.
        auto same = std::find_if(volumes.begin(), volumes.end(), [&](const Volume &v) {
            return v.rootPath == volume.rootPath;
        });
        // The later mount replaces the earlier one where it stands in the list.
        if (same != volumes.end())
            *same = volume;
        else
            volumes.append(volume);
    }
    // Root paths sort "/" first; the rest by name, as drive letters would.
    std::sort(volumes.begin(), volumes.end(), [](const Volume &a, const Volume &b) {
        // Every root path starts with "/", and "/" is the shortest, so it sorts first; "/home"
        // comes before "/media/usb".
        return a.rootPath < b.rootPath;
    });
    return volumes;
}

QString driveNameOf(const QString &entryText)
{
    const qsizetype bracket = entryText.indexOf(QLatin1Char('['));
    // "/media/usb [STICK]" gives "/media/usb"; a text without "[" is only trimmed.
    return (bracket < 0 ? entryText : entryText.left(bracket)).trimmed();
}

Volume volumeOf(const QString &path)
{
    return volumeOf(path, mountedVolumes());
}

Volume volumeOf(const QString &path, const QList<Volume> &volumes)
{
    if (path.isEmpty())
        return Volume();
    QString target = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. The cleaned absolute path is used
    // then, with its links left unresolved.
    if (target.isEmpty())
        target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const Volume *best = nullptr;
    for (const Volume &volume : volumes) {
        // For "/home/a/x" among "/" and "/home", both contain the path and the longer "/home"
        // wins. On a tie the first one listed stays.
        if (isUnder(target, volume.rootPath)
            && (!best || volume.rootPath.size() > best->rootPath.size()))
            best = &volume;
    }
    // When "/" is listed, every absolute path finds a volume, so the empty result comes only
    // without it.
    return best ? *best : Volume();
}
