#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <sys/types.h>

// The file system type magic numbers (statfs f_type) that tell a volume's kind.
namespace FileSystemMagic {
enum : quint64 {
    Fuse = 0x65735546,
    Ntfs3 = 0x7366746e,
    Msdos = 0x4d44,
    Cifs = 0xFF534D42,
    Smb2 = 0xFE534D42,
};
}

// One line of the mount table (/proc/self/mountinfo), as far as the program reads it.
struct MountEntry
{
    QByteArray type;         // "ext4", "fuseblk", "fuse.sshfs", ...
    QByteArray mountPoint;   // with the table's escapes (\040 for a blank) undone
};

// The running system's mount table: the text of /proc/self/mountinfo.
QByteArray readMountTable();

// The mount table entry of the device (its major and minor number) in the text of a
// mountinfo file: the last one listed, as a later mount hides an earlier one. An entry
// with an empty type when the device is not in the table.
MountEntry mountEntryOf(QByteArrayView mountInfo, dev_t device);

// Every mount point in the text of a mountinfo file, escapes undone, in table order.
QList<QByteArray> mountPointsIn(QByteArrayView mountInfo);
