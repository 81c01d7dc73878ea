#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/types.h>

// Where a file system keeps the Windows attribute word of its files, if anywhere. Decided
// once per device, so that a walk over an ext4, xfs or btrfs folder costs not one call
// more per file than before: only files on the volumes named here are asked for the word.
enum class AttributeSource {
    Permissions,   // none: the bits come from the permissions and the name
    Ntfs3g,        // ntfs-3g through FUSE: system.ntfs_attrib_be
    Ntfs3,         // the kernel's ntfs3 driver: system.ntfs_attrib
    Fat,           // vfat and msdos: FAT_IOCTL_GET_ATTRIBUTES
    SmbClient,     // a Windows share mounted by the kernel's SMB client: user.cifs.dosattrib
    SambaExport,   // a Linux folder that a Samba server shares: user.DOSATTRIB
};

// The decision for one device, from what the probes tell. Only the probes each kind needs
// are asked: FUSE volumes look at the mount table, and a FUSE volume whose type does not
// name ntfs-3g (an image mounted by hand shows plain "fuse") is ntfs-3g when its root
// answers for the attribute word. A Linux file system is a Samba export when a folder
// that the Samba configuration shares lies on it: then, and only then, its files are asked
// for user.DOSATTRIB, since the attribute is missing on files Samba never touched and
// looking costs one call per file.
class AttributeSources
{
public:
    struct Probes
    {
        // The mountinfo text.
        std::function<QByteArray()> mountInfo;
        // The folder at path holds the extended attribute name.
        std::function<bool(const QByteArray &path, const char *name)> hasAttribute;
        // The folders a Samba server on this machine shares.
        std::function<QList<QByteArray>()> sambaShares;
        // The device of the folder at path; false when it cannot be looked up.
        std::function<bool(const QByteArray &path, dev_t &device)> deviceOf;
    };

    explicit AttributeSources(Probes probes);

    // The source of the device, deciding it on first sight. magicOf gives the file
    // system's magic number (statfs f_type) of something on the device; it is called only
    // when the device is new, and a failure there decides nothing and asks again next time.
    template<typename MagicOf>
    AttributeSource forDevice(dev_t device, MagicOf &&magicOf)
    {
        // Held while a new device is probed too: its first few files, read side by side,
        // must not probe the volume once each.
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (device == m_lastDevice)
            return m_lastSource;
        for (const auto &known : m_known) {
            if (known.first == device)
                return remember(device, known.second);
        }
        quint64 magic = 0;
        if (!magicOf(magic))
            return AttributeSource::Permissions;
        const AttributeSource source = decide(device, magic);
        m_known.emplace_back(device, source);
        return remember(device, source);
    }

    // Forgets every decision. A device number is reused once its volume is unmounted (FUSE
    // volumes draw from one small pool), so each walk decides afresh, at one call per
    // device it meets.
    void forgetDevices();

    // The sources of the running system: /proc/self/mountinfo, the real extended
    // attributes and Samba's configuration in /etc/samba.
    static AttributeSources &system();

private:
    AttributeSource decide(dev_t device, quint64 magic);
    bool holdsSambaShare(dev_t device);
    AttributeSource remember(dev_t device, AttributeSource source)
    {
        m_lastDevice = device;
        m_lastSource = source;
        return source;
    }

    // The files read ahead for slow drives ask from several threads at once.
    std::mutex m_mutex;
    Probes m_probes;
    // Few devices are ever seen; the last one asked for is nearly always asked again.
    std::vector<std::pair<dev_t, AttributeSource>> m_known;
    dev_t m_lastDevice = dev_t(-1);
    AttributeSource m_lastSource = AttributeSource::Permissions;
    bool m_sambaDevicesKnown = false;
    std::vector<dev_t> m_sambaDevices;
};

// The source of the device of the open folder, or of the file at path (links followed).
AttributeSource attributeSourceOf(dev_t device, int folderFd);
AttributeSource attributeSourceOf(dev_t device, const char *path);
