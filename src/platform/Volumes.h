#pragma once

#include <QList>
#include <QString>

// The drive list's data: the mounted volumes a user can search, and the drive type of each
// as Windows numbers them.
namespace DriveType {
enum : int { Unknown = 0, Removable = 1, Fixed = 2, Network = 3, CdRom = 4, RamDisk = 5 };
}

struct Volume
{
    QString rootPath;   // mount point, "/" for the root volume
    QString name;       // the file system's label, may be empty
    QString fsType;     // "ext4", "vfat", "nfs4", ...
    QString device;     // "/dev/sdb1", "server:/export", "tmpfs", ...
    int driveType = 0;  // DriveType

    // The drive list's text: root path, a blank and the label (or else the file-system
    // type) in brackets: "/ [ext4]", "/media/usb [STICK]".
    QString entryText() const;
};

// The volumes a user can search: ready and valid, without pseudo file systems and without
// the system's own mounts under /proc, /sys, /dev and /run; "/" first, then by root path.
// A mount point mounted over twice is listed once, with what is visible there now.
QList<Volume> mountedVolumes();

// Drive type (DriveType) of a file system of this type on this device. A block device is
// removable when the kernel says so of its disk (a partition counts as its disk), else
// fixed; the second form reads that from another sysfs folder (tests).
int driveTypeFor(const QString &fsType, const QString &device);
int driveTypeFor(const QString &fsType, const QString &device, const QString &sysfsRoot);

// The drive named by a drive-list text: the text before the first "[", trimmed.
QString driveNameOf(const QString &entryText);

// The volume holding path: the mounted volume with the longest root path that contains it
// (links in path are resolved first when it exists). An empty Volume when none does. The
// second form chooses among the given volumes.
Volume volumeOf(const QString &path);
Volume volumeOf(const QString &path, const QList<Volume> &volumes);
