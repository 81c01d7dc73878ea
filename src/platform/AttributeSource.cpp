/*
 * Decides, for each device, where a file's Windows attribute word can be read. The decision uses
 * the file system type number that statfs reports, the mount table for FUSE mounts, and the Samba
 * configuration for any other file system. The outside world is reached only through the Probes
 * callbacks: system() wires in the real mount table, extended attributes, Samba files and stat,
 * and any other Probes can be passed to the constructor. The Samba devices are gathered on first
 * need and kept until forgetDevices.
 */
#include "platform/AttributeSource.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

namespace {

// The mount table writes a blank, a tab, a newline and a backslash as \040, \011, \012
// and \134.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            // The three characters after a backslash are read as octal, so "\040" gives 32, a
            // blank. Digits that do not parse are copied as they stand.
            const int code = field.sliced(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                text.append(char(code));
                i += 3;
                continue;
            }
        }
        text.append(field[i]);
    }
    return text;
}

// Splits on single blanks and drops empty pieces, so "a  b" gives two fields, not three.
QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (i > start)
                fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

bool isNtfs3gType(QByteArrayView type)
{
    return type == "fuseblk.ntfs-3g" || type == "fuse.ntfs-3g" || type == "ntfs-3g"
        || type == "fuseblk.ntfs" || type == "fuse.ntfs";
}

// FUSE types that do not say which program serves them.
bool isUnnamedFuseType(QByteArrayView type)
{
    return type == "fuse" || type == "fuseblk";
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which the parsers treat as having no
    // entries.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

AttributeSources::Probes systemProbes()
{
    AttributeSources::Probes probes;
    probes.mountInfo = readMountTable;
    probes.hasAttribute = [](const QByteArray &path, const char *name) {
        // Size 0 only asks whether the attribute exists, without reading its value.
        return ::getxattr(path.constData(), name, nullptr, 0) >= 0;
    };
    probes.sambaShares = [] {
        QList<QByteArray> shares = sambaSharePathsIn(readAll(QStringLiteral("/etc/samba/smb.conf")));
        const QDir userShares(QStringLiteral("/var/lib/samba/usershares"));
        // Each file in the usershares folder is parsed like smb.conf, since only its "path ="
        // lines are looked at.
        for (const QString &name : userShares.entryList(QDir::Files))
            shares += sambaSharePathsIn(readAll(userShares.filePath(name)));
        return shares;
    };
    probes.deviceOf = [](const QByteArray &path, dev_t &device) {
        struct stat status;
        if (::stat(path.constData(), &status) != 0)
            return false;
        device = status.st_dev;
        return true;
    };
    return probes;
}

} // namespace

QByteArray readMountTable()
{
    return readAll(QStringLiteral("/proc/self/mountinfo"));
}

// Looks up the mount of a device in mountinfo text. For major 8 and minor 1 the third field must
// read "8:1". Every matching line overwrites the previous one, so the last mount listed wins, and
// with no match the entry stays empty.
MountEntry mountEntryOf(QByteArrayView mountInfo, dev_t device)
{
    // id parent major:minor root mount-point options [optional fields...] - type source ...
    const QByteArray number =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    MountEntry found;
    qsizetype start = 0;
    while (start < mountInfo.size()) {
        qsizetype end = mountInfo.indexOf('\n', start);
        if (end < 0)
            end = mountInfo.size();
        const QList<QByteArrayView> fields = fieldsOf(mountInfo.sliced(start, end - start));
        start = end + 1;
        if (fields.size() < 5 || fields[2] != number)
            continue;
        // The search starts at index 6 because the optional fields follow the options at index 5
        // and end at a lone "-". The type comes right after that marker.
        const qsizetype separator = fields.indexOf(QByteArrayView("-"), 6);
        if (separator < 0 || separator + 1 >= fields.size())
            continue;
        found.type = fields[separator + 1].toByteArray();
        found.mountPoint = unescaped(fields[4]);
    }
    return found;
}

QList<QByteArray> mountPointsIn(QByteArrayView mountInfo)
{
    QList<QByteArray> points;
    // Unlike mountEntryOf, this keeps the mount point of every line with at least five fields,
    // whatever its device.
    for (const QByteArray &line : mountInfo.toByteArray().split('\n')) {
        const QList<QByteArrayView> fields = fieldsOf(line);
        if (fields.size() >= 5)
            points.append(unescaped(fields[4]));
    }
    return points;
}

QList<QByteArray> sambaSharePathsIn(QByteArrayView configuration)
{
    QList<QByteArray> paths;
    const QList<QByteArray> lines = configuration.toByteArray().split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#') || text.startsWith(';'))
            continue;
        const qsizetype equals = text.indexOf('=');
        // The key is compared case-insensitively, so "Path = /srv/a" gives "/srv/a". Lines
        // starting with "#" or ";" were skipped above.
        if (equals < 0 || text.first(equals).trimmed().toLower() != "path")
            continue;
        const QByteArray path = text.sliced(equals + 1).trimmed();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

AttributeSources::AttributeSources(Probes probes)
    : m_probes(std::move(probes))
{
}

void AttributeSources::forgetDevices()
{
    // Takes the decide lock before the inner lock so that no decision runs while the devices are
    // being forgotten. Any code that needs both locks must take them in this same order.
    std::lock_guard<std::mutex> decideLock(m_decideMutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_known.clear();
    m_lastDevice = dev_t(-1);
    m_sambaDevicesKnown = false;
    m_sambaDevices.clear();
}

AttributeSources &AttributeSources::system()
{
    // A function-local static, built once with the real probes on first call.
    static AttributeSources sources(systemProbes());
    return sources;
}

AttributeSource AttributeSources::decide(dev_t device, quint64 magic)
{
    // Serialises decisions, which also guards the lazy Samba list filled in holdsSambaShare.
    std::lock_guard<std::mutex> lock(m_decideMutex);
    switch (magic) {
    case FileSystemMagic::Ntfs3:
        return AttributeSource::Ntfs3;
    case FileSystemMagic::Msdos:
        return AttributeSource::Fat;
    case FileSystemMagic::Cifs:
    case FileSystemMagic::Smb2:
        return AttributeSource::SmbClient;
    // Plain FUSE hides the driver, so the mount table's type names it. An unnamed "fuse" or
    // "fuseblk" mount still counts as ntfs-3g when its mount point carries that driver's
    // attribute.
    case FileSystemMagic::Fuse: {
        const MountEntry entry = mountEntryOf(m_probes.mountInfo(), device);
        if (isNtfs3gType(entry.type))
            return AttributeSource::Ntfs3g;
        if (isUnnamedFuseType(entry.type) && !entry.mountPoint.isEmpty()
            && m_probes.hasAttribute(entry.mountPoint, "system.ntfs_attrib_be"))
            return AttributeSource::Ntfs3g;
        return AttributeSource::Permissions;
    }
    // Any other file system, ext4 for instance, keeps Windows attributes only when a Samba share
    // lives on it.
    default:
        return holdsSambaShare(device) ? AttributeSource::SambaExport
                                       : AttributeSource::Permissions;
    }
}

bool AttributeSources::holdsSambaShare(dev_t device)
{
    // The list is built only once; a share added later is seen only after forgetDevices. Shares
    // whose path cannot be stat'ed are left out.
    if (!m_sambaDevicesKnown) {
        m_sambaDevicesKnown = true;
        for (const QByteArray &share : m_probes.sambaShares()) {
            dev_t shareDevice = 0;
            if (m_probes.deviceOf(share, shareDevice))
                m_sambaDevices.push_back(shareDevice);
        }
    }
    return std::find(m_sambaDevices.begin(), m_sambaDevices.end(), device) != m_sambaDevices.end();
}

AttributeSource attributeSourceOf(dev_t device, int folderFd)
{
    return AttributeSources::system().forDevice(device, [folderFd](quint64 &magic) {
        struct statfs info;
        if (::fstatfs(folderFd, &info) != 0)
            return false;
        // Keeps only the low 32 bits, so a magic above 0x7FFFFFFF stored in a signed field is not
        // sign-extended and still matches the constants.
        magic = quint32(info.f_type);
        return true;
    });
}

AttributeSource attributeSourceOf(dev_t device, const char *path)
{
    return AttributeSources::system().forDevice(device, [path](quint64 &magic) {
        struct statfs info;
        if (::statfs(path, &info) != 0)
            return false;
        magic = quint32(info.f_type);
        return true;
    });
}
