/*
 * Tests the code that decides where each device's file attributes come from. It parses mountinfo
 * text into entries, reads share paths from a Samba configuration, and picks an AttributeSource
 * from a file system magic number plus mount-table, share and extended-attribute probes. It also
 * caches that choice per device and lists mount points below a root. FakeSystem serves every probe
 * from the fixed table above and counts reads of the table and shares, so the tests can prove each
 * is fetched once. magic() builds the always-succeeding magic reader that forDevice takes.
 */
#include "platform/MountTable.h"
#include "platform/attributes/AttributeSource.h"
#include "platform/attributes/SambaShares.h"
#include "platform/attributes/MountPointsBelow.h"

#include <QTest>

#include <sys/sysmacros.h>

namespace {

// A mount table as /proc/self/mountinfo gives it: the NTFS image mounted by hand shows plain
// "fuse", one from a disk "fuseblk", and the escapes of a blank in a mount point.
const char *const mountInfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "40 22 0:40 / /media/win rw,relatime - fuse /srv/win.img rw,user_id=0,group_id=0\n"
    "41 22 0:41 / /media/My\\040Disk rw,nosuid shared:7 master:3 - fuseblk /dev/sdb1 rw\n"
    "42 22 0:42 / /media/named rw - fuse.ntfs-3g /dev/sdc1 rw\n"
    "43 22 0:43 / /home/me/remote rw - fuse.sshfs me@host: rw\n"
    "50 22 8:17 / /srv rw - xfs /dev/sdb1 rw\n"
    "51 50 8:17 /data /mnt/data rw - xfs /dev/sdb1 rw\n";

// Builds the dev_t that a row's "major:minor" field names, so device(0, 40) is the "0:40" of mount
// 40.
dev_t device(unsigned major, unsigned minor)
{
    return makedev(major, minor);
}

// Probes over the table above that count what they were asked.
struct FakeSystem
{
    // Roots that answer for the NTFS attribute: the fuse image and the fuseblk disk. /media/named
    // is absent, so its Ntfs3g result must come from the "fuse.ntfs-3g" type alone.
    QList<QByteArray> ntfsRoots{"/media/win", "/media/My Disk"};
    QList<QByteArray> shares;
    // Counters read by decidedOncePerDevice to show the table and the share list are each fetched
    // only once.
    int mountInfoReads = 0;
    int shareReads = 0;

    AttributeSources::Probes probes()
    {
        AttributeSources::Probes probes;
        probes.mountInfo = [this] {
            ++mountInfoReads;
            return QByteArray(mountInfo);
        };
        // True only for that one attribute name on a listed root; any other name or path answers
        // false.
        probes.hasAttribute = [this](const QByteArray &path, const char *name) {
            return QByteArrayView(name) == "system.ntfs_attrib_be" && ntfsRoots.contains(path);
        };
        probes.sambaShares = [this] {
            ++shareReads;
            return shares;
        };
        // Maps a path to its device by prefix, so "/srv/public" lands on 8:17 (xfs) and
        // "/home/me/shared" on 8:2. Any other path has no device. This is why a share under /srv
        // makes the 8:17 device SambaExport while 8:2 stays Permissions.
        probes.deviceOf = [](const QByteArray &path, dev_t &found) {
            if (path.startsWith("/srv/") || path.startsWith("/mnt/data"))
                found = device(8, 17);
            else if (path.startsWith("/home/"))
                found = device(8, 2);
            else
                return false;
            return true;
        };
        return probes;
    }
};

auto magic(quint64 value)
{
    return [value](quint64 &out) {
        out = value;
        return true;
    };
}

} // namespace

// Lets AttributeSource serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(AttributeSource)

class TestAttributeSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mountEntries();
    void sambaShares();
    void decision_data();
    void decision();
    void decidedOncePerDevice();
    void mountPointsBelow();
};

void TestAttributeSource::mountEntries()
{
    // The entry is chosen by matching the row's major:minor field against the device given.
    const MountEntry image = mountEntryOf(mountInfo, device(0, 40));
    QCOMPARE(image.type, QByteArray("fuse"));
    QCOMPARE(image.mountPoint, QByteArray("/media/win"));
    // Optional fields before the separator, and an escaped blank.
    const MountEntry disk = mountEntryOf(mountInfo, device(0, 41));
    QCOMPARE(disk.type, QByteArray("fuseblk"));
    QCOMPARE(disk.mountPoint, QByteArray("/media/My Disk"));
    // A device mounted twice: the later mount is the one that shows.
    QCOMPARE(mountEntryOf(mountInfo, device(8, 17)).mountPoint, QByteArray("/mnt/data"));
    // A device with no row gives an entry whose type is empty.
    QVERIFY(mountEntryOf(mountInfo, device(9, 9)).type.isEmpty());
    // Lines too short to carry a type are skipped without error, even when one names the wanted
    // device.
    QVERIFY(mountEntryOf("garbage\n\n1 2 0:40 /\n", device(0, 40)).type.isEmpty());
}

void TestAttributeSource::sambaShares()
{
    const char *configuration =
        "[global]\n"
        "   workgroup = HOME\n"
        "   store dos attributes = yes\n"
        "[public]\n"
        "   Path = /srv/public \n"
        "# path = /srv/old\n"
        "; path = /srv/older\n"
        "[home]\n"
        "\tpath=/home/me/shared\n"
        "   comment = a path = no path\n";
    // Shows the key matched in any case ("Path") and trailing blanks trimmed. Lines starting with
    // '#' or ';' are ignored, "path=" with no blanks is accepted, and a value merely containing
    // "path =" is not taken. Paths come back in file order.
    QCOMPARE(sambaSharePathsIn(configuration),
             (QList<QByteArray>{"/srv/public", "/home/me/shared"}));
    QVERIFY(sambaSharePathsIn("").isEmpty());
}

void TestAttributeSource::decision_data()
{
    QTest::addColumn<quint64>("magic");
    QTest::addColumn<dev_t>("device");
    QTest::addColumn<QList<QByteArray>>("shares");
    QTest::addColumn<AttributeSource>("source");

    const QList<QByteArray> noShares;
    const QList<QByteArray> srvShare{"/srv/public"};
    const quint64 ext4 = 0xEF53;
    const quint64 xfs = 0x58465342;

    QTest::newRow("ext4") << ext4 << device(8, 2) << noShares << AttributeSource::Permissions;
    QTest::newRow("xfs holding a share") << xfs << device(8, 17) << srvShare << AttributeSource::SambaExport;
    QTest::newRow("ext4 beside a share") << ext4 << device(8, 2) << srvShare << AttributeSource::Permissions;
    QTest::newRow("ntfs3") << quint64(FileSystemMagic::Ntfs3) << device(8, 33) << noShares << AttributeSource::Ntfs3;
    QTest::newRow("vfat") << quint64(FileSystemMagic::Msdos) << device(8, 34) << noShares << AttributeSource::Fat;
    QTest::newRow("cifs") << quint64(FileSystemMagic::Cifs) << device(0, 50) << noShares << AttributeSource::SmbClient;
    QTest::newRow("smb2") << quint64(FileSystemMagic::Smb2) << device(0, 51) << noShares << AttributeSource::SmbClient;
    // FUSE: the mount table names ntfs-3g, or the root answers for the word.
    QTest::newRow("fuse.ntfs-3g") << quint64(FileSystemMagic::Fuse) << device(0, 42) << noShares << AttributeSource::Ntfs3g;
    QTest::newRow("fuse image of NTFS") << quint64(FileSystemMagic::Fuse) << device(0, 40) << noShares << AttributeSource::Ntfs3g;
    QTest::newRow("fuseblk of NTFS") << quint64(FileSystemMagic::Fuse) << device(0, 41) << noShares << AttributeSource::Ntfs3g;
    // sshfs is FUSE but neither typed ntfs-3g nor answering for the attribute at its root, so it
    // falls back to Permissions.
    QTest::newRow("sshfs") << quint64(FileSystemMagic::Fuse) << device(0, 43) << noShares << AttributeSource::Permissions;
    // 0:99 has no mount-table row, so FUSE with nothing more to go on gives Permissions.
    QTest::newRow("fuse not in the table") << quint64(FileSystemMagic::Fuse) << device(0, 99) << noShares << AttributeSource::Permissions;
}

void TestAttributeSource::decision()
{
    QFETCH(quint64, magic);
    QFETCH(dev_t, device);
    QFETCH(QList<QByteArray>, shares);
    QFETCH(AttributeSource, source);
    FakeSystem system;
    system.shares = shares;
    AttributeSources sources(system.probes());
    // The namespace-scope helper needs "::" because the QFETCH local named magic hides it.
    QCOMPARE(sources.forDevice(device, ::magic(magic)), source);
}

void TestAttributeSource::decidedOncePerDevice()
{
    FakeSystem system;
    system.shares = {"/srv/public"};
    AttributeSources sources(system.probes());
    int magicReads = 0;
    // Each reader bumps magicReads, so the test can count how often a magic number is actually
    // asked for.
    auto counted = [&](quint64 value) {
        return [&magicReads, value](quint64 &out) {
            ++magicReads;
            out = value;
            return true;
        };
    };
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(sources.forDevice(device(0, 40), counted(FileSystemMagic::Fuse)), AttributeSource::Ntfs3g);
        QCOMPARE(sources.forDevice(device(8, 2), counted(0xEF53)), AttributeSource::Permissions);
        QCOMPARE(sources.forDevice(device(8, 17), counted(0x58465342)), AttributeSource::SambaExport);
    }
    // Nine lookups over three devices read the magic 3 times, the table once and the shares once.
    // Each device's first answer is kept, and the table and shares are shared across devices.
    QCOMPARE(magicReads, 3);
    QCOMPARE(system.mountInfoReads, 1);
    QCOMPARE(system.shareReads, 1);

    // Forgotten (a new walk): the same number may now be another volume.
    sources.forgetDevices();
    // After forgetting, 0:40 is decided anew from its new magic, so the fourth magic read happens
    // here.
    QCOMPARE(sources.forDevice(device(0, 40), counted(0xEF53)), AttributeSource::Permissions);
    QCOMPARE(magicReads, 4);

    // A device whose magic cannot be read is not remembered: the next look asks again.
    QCOMPARE(sources.forDevice(device(7, 7), [](quint64 &) { return false; }), AttributeSource::Permissions);
    QCOMPARE(sources.forDevice(device(7, 7), magic(FileSystemMagic::Msdos)), AttributeSource::Fat);
}

void TestAttributeSource::mountPointsBelow()
{
    // Arguments are the root as the walk typed it, the same root resolved, and the table text.
    const MountPointsBelow media("/media", "/media", mountInfo);
    QVERIFY(media.isMountPoint("/media/win"));
    QVERIFY(media.isMountPoint("/media/My Disk"));
    QVERIFY(!media.isMountPoint("/media"));            // the root is looked at anyway
    // Only exact mount points count, not paths beneath them.
    QVERIFY(!media.isMountPoint("/media/win/sub"));
    QVERIFY(!media.isMountPoint("/srv"));

    // A root typed as a relative path or through a link: the points as the walk names them.
    const MountPointsBelow typed("disks/", "/media", mountInfo);
    // "/media/named" is reported under the typed prefix as "disks/named", so the resolved spelling
    // no longer matches.
    QVERIFY(typed.isMountPoint("disks/named"));
    QVERIFY(!typed.isMountPoint("/media/named"));

    // With "/" as root, every mount but the root itself counts, nested ones included.
    const MountPointsBelow whole("/", "/", mountInfo);
    QVERIFY(whole.isMountPoint("/srv"));
    QVERIFY(whole.isMountPoint("/home/me/remote"));
    // A root that is itself a mount point is not counted as a point below itself.
    QVERIFY(!MountPointsBelow("/home/me/remote", "/home/me/remote", mountInfo).isMountPoint("/home/me/remote"));
}

QTEST_GUILESS_MAIN(TestAttributeSource)
#include "TestAttributeSource.moc"
