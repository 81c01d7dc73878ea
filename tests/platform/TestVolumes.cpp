/*
 * Tests the volume helpers of Volumes.h in four ways. driveTypeFor runs against a sysfs-like tree
 * built in a temporary folder, and entryText is checked for its text and for the round trip back
 * through driveNameOf. volumeOf is checked for matching the longest mount point on a hand-made
 * list, and mountedVolumes is checked on the running machine. initTestCase must lay out the disks
 * before the driveTypes rows, which pass m_sysfs's path as the sysfs root. Only the last test
 * depends on the host's mounts.
 */
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestVolumes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void driveTypes_data();
    void driveTypes();
    void entryText_data();
    void entryText();
    void volumeOfPath_data();
    void volumeOfPath();
    void mountedVolumesOfThisMachine();

private:
    void makeDisk(const QString &bus, const QString &disk, bool removable,
                  const QStringList &partitions);

    // The root of the tree that makeDisk fills, e.g. devices/usb1/block/sdb with block/sdb and
    // class/block/sdb linking to it.
    QTemporaryDir m_sysfs;
};

// Lays out a disk the way the kernel does: the real folder under devices/, a link to it in
// block/, and links in class/block/ for the disk and for each partition, which lives in a
// folder inside its disk's folder and has no "removable" flag of its own.
void TestVolumes::makeDisk(const QString &bus, const QString &disk, bool removable,
                           const QStringList &partitions)
{
    QDir root(m_sysfs.path());
    // For bus "pci0" and disk "sda" this gives devices/pci0/block/sda.
    const QString diskFolder = QStringLiteral("devices/%1/block/%2").arg(bus, disk);
    QVERIFY(root.mkpath(diskFolder));
    QFile flag(root.filePath(diskFolder + QStringLiteral("/removable")));
    QVERIFY(flag.open(QIODevice::WriteOnly));
    // The flag is written as the text "1\n" or "0\n".
    flag.write(removable ? "1\n" : "0\n");
    flag.close();
    QVERIFY(root.mkpath(QStringLiteral("block")));
    QVERIFY(root.mkpath(QStringLiteral("class/block")));
    // The link lives one folder down in block/, so the target climbs one level; the class/block
    // links below climb two.
    QVERIFY(QFile::link(QStringLiteral("../") + diskFolder, root.filePath(QStringLiteral("block/") + disk)));
    QVERIFY(QFile::link(QStringLiteral("../../") + diskFolder,
                        root.filePath(QStringLiteral("class/block/") + disk)));
    for (const QString &partition : partitions) {
        // A partition folder sits inside its disk's folder, e.g. devices/usb1/block/sdb/sdb1, with
        // no removable file of its own.
        const QString partitionFolder = diskFolder + QLatin1Char('/') + partition;
        QVERIFY(root.mkpath(partitionFolder));
        // The partition file is left empty; only its presence is laid out.
        QFile number(root.filePath(partitionFolder + QStringLiteral("/partition")));
        QVERIFY(number.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(QStringLiteral("../../") + partitionFolder,
                            root.filePath(QStringLiteral("class/block/") + partition)));
    }
}

void TestVolumes::initTestCase()
{
    QVERIFY(m_sysfs.isValid());
    // One fixed disk and one removable disk on usb1, each with one partition.
    makeDisk(QStringLiteral("pci0"), QStringLiteral("sda"), false, {QStringLiteral("sda1")});
    makeDisk(QStringLiteral("usb1"), QStringLiteral("sdb"), true, {QStringLiteral("sdb1")});
    makeDisk(QStringLiteral("pci0"), QStringLiteral("nvme0n1"), false, {QStringLiteral("nvme0n1p2")});
    // A disk with no partitions, so its class/block link is the only one made.
    makeDisk(QStringLiteral("virtual"), QStringLiteral("dm-0"), false, {});
}

void TestVolumes::driveTypes_data()
{
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("expected");

    QTest::newRow("nfs") << "nfs" << "server:/export" << int(DriveType::Network);
    QTest::newRow("nfs4") << "nfs4" << "server:/export" << int(DriveType::Network);
    QTest::newRow("cifs") << "cifs" << "//server/share" << int(DriveType::Network);
    QTest::newRow("smb3") << "smb3" << "//server/share" << int(DriveType::Network);
    QTest::newRow("sshfs over fuse") << "fuse.sshfs" << "user@host:/home" << int(DriveType::Network);
    QTest::newRow("9p") << "9p" << "hostshare" << int(DriveType::Network);
    QTest::newRow("ceph") << "ceph" << "10.0.0.1:/" << int(DriveType::Network);
    // The file system decides before the device does.
    QTest::newRow("cd on a block device") << "iso9660" << "/dev/sr0" << int(DriveType::CdRom);
    QTest::newRow("udf") << "udf" << "/dev/sr0" << int(DriveType::CdRom);
    QTest::newRow("tmpfs") << "tmpfs" << "tmpfs" << int(DriveType::RamDisk);
    QTest::newRow("ramfs") << "ramfs" << "none" << int(DriveType::RamDisk);
    QTest::newRow("removable disk") << "exfat" << "/dev/sdb" << int(DriveType::Removable);
    // sdb1 has no removable flag, yet the row expects Removable, the flag of its parent disk.
    QTest::newRow("partition of a removable disk") << "vfat" << "/dev/sdb1" << int(DriveType::Removable);
    // fuseblk is not taken as network; the device decides.
    QTest::newRow("fuse block device, removable") << "fuseblk" << "/dev/sdb1" << int(DriveType::Removable);
    QTest::newRow("fixed disk") << "ext4" << "/dev/sda" << int(DriveType::Fixed);
    QTest::newRow("partition of a fixed disk") << "ext4" << "/dev/sda1" << int(DriveType::Fixed);
    QTest::newRow("nvme partition") << "btrfs" << "/dev/nvme0n1p2" << int(DriveType::Fixed);
    QTest::newRow("device mapper") << "ext4" << "/dev/dm-0" << int(DriveType::Fixed);
    // vdz9 has no entry in the tree, and the expected answer is Fixed, not Unknown.
    QTest::newRow("block device unknown to sysfs") << "xfs" << "/dev/vdz9" << int(DriveType::Fixed);
    QTest::newRow("overlay") << "overlay" << "overlay" << int(DriveType::Unknown);
    // Of the fuse.* types, only sshfs appears among the network rows; rclone is expected to be
    // Unknown.
    QTest::newRow("unknown fuse") << "fuse.rclone" << "remote:" << int(DriveType::Unknown);
}

void TestVolumes::driveTypes()
{
    QFETCH(QString, fsType);
    QFETCH(QString, device);
    QFETCH(int, expected);
    // expected is stored as int in the table, so the comparison is made in int as well.
    QCOMPARE(driveTypeFor(fsType, device, m_sysfs.path()), expected);
}

void TestVolumes::entryText_data()
{
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<QString>("expected");

    // With no label, the bracket holds the file-system type; a label replaces it.
    QTest::newRow("no label: file-system type") << "/" << "" << "ext4" << "/ [ext4]";
    QTest::newRow("label") << "/media/usb" << "STICK" << "vfat" << "/media/usb [STICK]";
    QTest::newRow("blank in mount point") << "/media/my disk" << "" << "ntfs3" << "/media/my disk [ntfs3]";
}

void TestVolumes::entryText()
{
    QFETCH(QString, rootPath);
    QFETCH(QString, label);
    QFETCH(QString, fsType);
    QFETCH(QString, expected);

    Volume volume;
    volume.rootPath = rootPath;
    volume.name = label;
    volume.fsType = fsType;
    QCOMPARE(volume.entryText(), expected);
    // The drive list's text names its drive again.
    QCOMPARE(driveNameOf(volume.entryText()), rootPath);
    // Leading blanks and an extra bracketed part are added, and the mount point is still expected
    // back with its inner blank, e.g. "/media/my disk".
    QCOMPARE(driveNameOf(QStringLiteral("  ") + expected + QStringLiteral(" [x]")), rootPath);
    // A bare path with blanks around it comes back trimmed.
    QCOMPARE(driveNameOf(QStringLiteral(" ") + rootPath + QStringLiteral(" ")), rootPath);
}

void TestVolumes::volumeOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("root") << "/" << "/";
    QTest::newRow("deep below the root") << "/nowhere/a/b.doc" << "/";
    QTest::newRow("mount point itself") << "/mnt/usb" << "/mnt/usb";
    QTest::newRow("below a mount point") << "/mnt/usb/docs/a.doc" << "/mnt/usb";
    QTest::newRow("longest mount point wins") << "/mnt/usb/inner/x" << "/mnt/usb/inner";
    // /mnt/usb2 begins with the text /mnt/usb but not at a folder boundary, so only "/" matches.
    QTest::newRow("same prefix, other folder") << "/mnt/usb2/a" << "/";
}

void TestVolumes::volumeOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QList<Volume> volumes;
    // Four mount points; /mnt/usb/inner lies inside /mnt/usb, so matching must prefer the longer
    // one.
    for (const char *root : {"/", "/mnt/usb", "/mnt/usb/inner", "/srv"}) {
        Volume volume;
        volume.rootPath = QLatin1String(root);
        volumes.append(volume);
    }
    QCOMPARE(volumeOf(path, volumes).rootPath, expected);
    // An empty list is expected to give a Volume whose rootPath is empty.
    QVERIFY(volumeOf(path, {}).rootPath.isEmpty());
}

void TestVolumes::mountedVolumesOfThisMachine()
{
    const QList<Volume> volumes = mountedVolumes();
    QVERIFY(!volumes.isEmpty());
    // The root mount is expected first in the list.
    QCOMPARE(volumes.first().rootPath, QStringLiteral("/"));
    QSet<QString> seen;
    for (const Volume &volume : volumes) {
        // A mount point may appear only once.
        QVERIFY2(!seen.contains(volume.rootPath), qPrintable(volume.rootPath));
        seen.insert(volume.rootPath);
        // Nothing at or below these system folders may be listed.
        for (const char *system : {"/proc", "/sys", "/dev", "/run"}) {
            const QString folder = QLatin1String(system);
            QVERIFY2(volume.rootPath != folder && !volume.rootPath.startsWith(folder + QLatin1Char('/')),
                     qPrintable(volume.rootPath));
        }
        QVERIFY2(volume.fsType != QLatin1String("proc") && volume.fsType != QLatin1String("sysfs"),
                 qPrintable(volume.entryText()));
    }
    // The one-argument volumeOf must find a volume for the working folder.
    QVERIFY(!volumeOf(QDir::currentPath()).rootPath.isEmpty());
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "TestVolumes.moc"
