/*
 * Reads and writes the Windows attribute word of one file through whatever its volume's driver
 * offers: extended attributes for the two NTFS drivers, the SMB client and Samba exports, and
 * attribute ioctls on the opened file for FAT. read has word pick the reader for the source, then
 * turns the raw word into program bits. writeReadOnly sends each writable source to a writer that
 * reads the current word, changes only the read-only bit, writes it back in the form it was found
 * in and reads it again to confirm; other sources get NotKept so the caller uses the permissions.
 */
#include "platform/attributes/WindowsAttributes.h"

#include "core/UniqueFd.h"
#include "platform/FileAttribute.h"
#include "platform/attributes/WindowsAttributeWord.h"

#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>

namespace WindowsAttributes {

namespace {

// The names each NTFS driver answers to, the one it always has first, so that reading
// costs one call: ntfs-3g has kept the big-endian form for years, ntfs3 the other one.
struct NtfsNames
{
    // Tried first; the second name is then read in the opposite byte order.
    const char *first;
    bool firstIsBigEndian;
    const char *second;
};

NtfsNames ntfsNames(AttributeSource source)
{
    // Ntfs3g tries the big-endian name first; ntfs3 starts with the host-order one.
    if (source == AttributeSource::Ntfs3g)
        return {"system.ntfs_attrib_be", true, "system.ntfs_attrib"};
    return {"system.ntfs_attrib", false, "system.ntfs_attrib_be"};
}

// The value of an extended attribute, at most 256 bytes (every attribute read here is
// smaller); empty when there is none.
QByteArray attribute(const char *path, const char *name, bool followLink)
{
    // A value longer than the buffer makes the call fail, which yields an empty result just like a
    // missing attribute.
    char buffer[256];
    const ssize_t size = followLink ? ::getxattr(path, name, buffer, sizeof buffer)
                                    : ::lgetxattr(path, name, buffer, sizeof buffer);
    return size > 0 ? QByteArray(buffer, size) : QByteArray();
}

// The word found and where it came from: writeNtfs writes back to the same attribute in the same
// byte order.
struct NtfsWord
{
    quint32 word = 0;
    const char *name = nullptr;   // the attribute that gave it
    bool bigEndian = false;
};

std::optional<NtfsWord> ntfsWord(AttributeSource source, const char *path, bool followLink)
{
    const NtfsNames names = ntfsNames(source);
    // A value of any length but 4 bytes, or none at all, is rejected by the decoder and the other
    // name is tried.
    for (const bool first : {true, false}) {
        const char *name = first ? names.first : names.second;
        const bool bigEndian = first ? names.firstIsBigEndian : !names.firstIsBigEndian;
        const QByteArray value = attribute(path, name, followLink);
        const std::optional<quint32> word = bigEndian ? WindowsAttributeWord::fromBigEndian(value)
                                                      : WindowsAttributeWord::fromHostOrder(value);
        if (word)
            return NtfsWord{*word, name, bigEndian};
    }
    return std::nullopt;
}

// The file opened for the FAT calls only: without following a link (when asked), without
// waiting on a special file, and never read.
UniqueFd openForFat(const FileRef &file)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
        | (file.followLink ? 0 : O_NOFOLLOW);
    // With the folder and the name both known the file is opened relative to the folder; otherwise
    // by its full path.
    if (file.folderFd >= 0 && file.name)
        return UniqueFd(::openat(file.folderFd, file.name, flags));
    return UniqueFd(::open(file.path, flags));
}

std::optional<quint32> fatWord(const FileRef &file)
{
    const UniqueFd fd = openForFat(file);
    quint32 word = 0;
    // A failed open, or a volume that does not answer the FAT call, leaves no word.
    if (!fd || ::ioctl(fd.get(), FAT_IOCTL_GET_ATTRIBUTES, &word) != 0)
        return std::nullopt;
    return word;
}

std::optional<quint32> word(AttributeSource source, const FileRef &file)
{
    switch (source) {
    case AttributeSource::Permissions:
        return std::nullopt;
    case AttributeSource::Ntfs3g:
    case AttributeSource::Ntfs3:
        // The NTFS and SMB readers go by path even when a folder descriptor is given.
        if (const auto found = ntfsWord(source, file.path, file.followLink))
            return found->word;
        return std::nullopt;
    case AttributeSource::Fat:
        return fatWord(file);
    case AttributeSource::SmbClient:
        // The user name is tried before the system one.
        for (const char *name : {"user.cifs.dosattrib", "system.cifs.dosattrib"}) {
            if (const auto found = WindowsAttributeWord::fromHostOrder(attribute(file.path, name, file.followLink)))
                return found;
        }
        return std::nullopt;
    case AttributeSource::SambaExport:
        return WindowsAttributeWord::fromSambaDosAttrib(attribute(file.path, "user.DOSATTRIB", file.followLink));
    }
    return std::nullopt;
}

quint32 withReadOnly(quint32 word, bool readOnly)
{
    return readOnly ? word | FileAttribute::ReadOnly : word & ~quint32(FileAttribute::ReadOnly);
}

WriteResult refused(int error)
{
    // An error of zero becomes EIO, so a refusal always carries an errno.
    return WriteResult{WriteOutcome::Refused, error != 0 ? error : EIO};
}

constexpr WriteResult written{WriteOutcome::Written, 0};
constexpr WriteResult notKept{WriteOutcome::NotKept, 0};

WriteResult writeNtfs(AttributeSource source, const char *path, bool readOnly)
{
    const std::optional<NtfsWord> found = ntfsWord(source, path, true);
    if (!found)
        return notKept;
    const quint32 wanted = withReadOnly(found->word, readOnly);
    // A word that already says what was asked is not written at all.
    if (wanted == found->word)
        return written;
    char value[4];
    if (found->bigEndian)
        qToBigEndian(wanted, value);
    else
        qToUnaligned(wanted, value);
    if (::setxattr(path, found->name, value, sizeof value, 0) != 0)
        return refused(errno);
    const std::optional<NtfsWord> after = ntfsWord(source, path, true);
    // Only the read-only bit is compared after the reread; a word that can no longer be read
    // counts as refused too.
    if (!after || (after->word & FileAttribute::ReadOnly) != (wanted & FileAttribute::ReadOnly))
        return refused(EPERM);
    return written;
}

WriteResult writeFat(const char *path, bool readOnly)
{
    // A default FileRef opens by path and follows links, as every write here does.
    FileRef file;
    file.path = path;
    const UniqueFd fd = openForFat(file);
    quint32 word = 0;
    // A FAT word that cannot be obtained means the permissions must be used instead.
    if (!fd || ::ioctl(fd.get(), FAT_IOCTL_GET_ATTRIBUTES, &word) != 0)
        return notKept;
    const quint32 wanted = withReadOnly(word, readOnly);
    if (wanted == word)
        return written;
    if (::ioctl(fd.get(), FAT_IOCTL_SET_ATTRIBUTES, &wanted) != 0)
        return refused(errno);
    quint32 after = 0;
    if (::ioctl(fd.get(), FAT_IOCTL_GET_ATTRIBUTES, &after) != 0
        || (after & FileAttribute::ReadOnly) != (wanted & FileAttribute::ReadOnly))
        return refused(EPERM);
    return written;
}

// A Samba server takes the read-only bit from its own attribute where a file has one, so
// that is what is changed; a file without it gets the permissions, which Samba reads then.
WriteResult writeSamba(const char *path, bool readOnly)
{
    const char *name = "user.DOSATTRIB";
    const QByteArray value = attribute(path, name, true);
    const std::optional<quint32> word = WindowsAttributeWord::fromSambaDosAttrib(value);
    const std::optional<QByteArray> changed = WindowsAttributeWord::sambaDosAttribWithReadOnly(value, readOnly);
    // Both the decoded word, to compare, and the patched bytes, to write, are needed; a value that
    // gives either one as nothing sends the caller to the permissions.
    if (!word || !changed)
        return notKept;
    if (withReadOnly(*word, readOnly) == *word)
        return written;
    // XATTR_REPLACE makes the write fail rather than create the attribute if it vanished since it
    // was read.
    if (::setxattr(path, name, changed->constData(), size_t(changed->size()), XATTR_REPLACE) != 0)
        return refused(errno);
    const std::optional<quint32> after = WindowsAttributeWord::fromSambaDosAttrib(attribute(path, name, true));
    // The reread must now show exactly the bit that was asked for.
    if (!after || (*after & FileAttribute::ReadOnly) != (readOnly ? quint32(FileAttribute::ReadOnly) : 0u))
        return refused(EPERM);
    return written;
}

} // namespace

std::optional<quint32> read(AttributeSource source, const FileRef &file, bool isDirectory)
{
    // A missing path also gives nothing, before any call to the kernel.
    if (source == AttributeSource::Permissions || !file.path)
        return std::nullopt;
    const std::optional<quint32> found = word(source, file);
    if (!found)
        return std::nullopt;
    // The raw word becomes program bits only here, so every source is cleaned the same way.
    return WindowsAttributeWord::attributeBits(*found, isDirectory);
}

std::optional<QDateTime> created(AttributeSource source, const char *path)
{
    switch (source) {
    case AttributeSource::Ntfs3g:
    case AttributeSource::Ntfs3:
        // Both NTFS drivers are read through the big-endian creation-time name.
        return WindowsAttributeWord::timeFromBigEndian(attribute(path, "system.ntfs_crtime_be", true));
    case AttributeSource::SmbClient:
        return WindowsAttributeWord::timeFromHostOrder(attribute(path, "user.cifs.creationtime", true));
    // FAT, Samba exports and permissions give no separate creation time here.
    default:
        return std::nullopt;
    }
}

WriteResult writeReadOnly(AttributeSource source, const char *path, bool readOnly)
{
    switch (source) {
    case AttributeSource::Ntfs3g:
    case AttributeSource::Ntfs3:
        return writeNtfs(source, path, readOnly);
    case AttributeSource::Fat:
        return writeFat(path, readOnly);
    case AttributeSource::SambaExport:
        return writeSamba(path, readOnly);
    default:
        // The SMB client turns a change of the write permissions into the read-only bit
        // itself, so the permissions stay the way to ask for it there.
        return notKept;
    }
}

} // namespace WindowsAttributes
