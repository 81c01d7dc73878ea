/*
 * Supplies the system probes for AttributeSources and the rules that turn a file system's magic
 * number into an attribute source. attributeSourceOf asks the process-wide instance through
 * forDevice, which takes the magic from statfs of the folder or path, and decide runs under that
 * lock only for a device not yet known. Only the FUSE branch and the default branch call the
 * probes. The Samba shares' devices are looked up once and kept until forgetDevices.
 */
#include "platform/attributes/AttributeSource.h"

#include "platform/MountTable.h"
#include "platform/attributes/SambaShares.h"

#include <algorithm>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>

namespace {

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

AttributeSources::Probes systemProbes()
{
    AttributeSources::Probes probes;
    probes.mountInfo = readMountTable;
    probes.hasAttribute = [](const QByteArray &path, const char *name) {
        // A null buffer of size 0 asks only for the value's length, so even an empty attribute
        // counts as present.
        return ::getxattr(path.constData(), name, nullptr, 0) >= 0;
    };
    probes.sambaShares = systemSambaShares;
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

AttributeSources::AttributeSources(Probes probes)
    : m_probes(std::move(probes))
{
}

void AttributeSources::forgetDevices()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_known.clear();
    // The shortcut in forDevice must not match any device after a reset, so the last device is set
    // back to the dev_t(-1) it starts with.
    m_lastDevice = dev_t(-1);
    // The Samba configuration is read again the next time a device reaches the default branch.
    m_sambaDevicesKnown = false;
    m_sambaDevices.clear();
}

AttributeSources &AttributeSources::system()
{
    static AttributeSources sources(systemProbes());
    return sources;
}

AttributeSource AttributeSources::decide(dev_t device, quint64 magic)
{
    switch (magic) {
    case FileSystemMagic::Ntfs3:
        return AttributeSource::Ntfs3;
    case FileSystemMagic::Msdos:
        return AttributeSource::Fat;
    case FileSystemMagic::Cifs:
    case FileSystemMagic::Smb2:
        return AttributeSource::SmbClient;
    case FileSystemMagic::Fuse: {
        // A FUSE magic alone does not tell which program serves the volume, so this device's entry
        // is looked up in the mount table.
        const MountEntry entry = mountEntryOf(m_probes.mountInfo(), device);
        if (isNtfs3gType(entry.type))
            return AttributeSource::Ntfs3g;
        // Only the root of the mount is asked, once per device, not every file.
        if (isUnnamedFuseType(entry.type) && !entry.mountPoint.isEmpty()
            && m_probes.hasAttribute(entry.mountPoint, "system.ntfs_attrib_be"))
            return AttributeSource::Ntfs3g;
        return AttributeSource::Permissions;
    }
    default:
        // Every other magic, ext4 or xfs among them, is a Samba export only when a shared folder
        // lies on this device.
        return holdsSambaShare(device) ? AttributeSource::SambaExport
                                       : AttributeSource::Permissions;
    }
}

bool AttributeSources::holdsSambaShare(dev_t device)
{
    // This runs on the first call and is marked done before the loop, so an empty share list or a
    // share whose device cannot be read is not asked again.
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
        // On failure forDevice returns Permissions and remembers nothing, so the device is asked
        // again next time.
        if (::fstatfs(folderFd, &info) != 0)
            return false;
        // Only the low 32 bits are kept, so a magic that ends up sign-extended in a wider f_type
        // still matches its 32-bit constant.
        magic = quint32(info.f_type);
        return true;
    });
}

AttributeSource attributeSourceOf(dev_t device, const char *path)
{
    // statfs follows links, so a link on one volume is typed by the volume it leads to.
    return AttributeSources::system().forDevice(device, [path](quint64 &magic) {
        struct statfs info;
        if (::statfs(path, &info) != 0)
            return false;
        magic = quint32(info.f_type);
        return true;
    });
}
