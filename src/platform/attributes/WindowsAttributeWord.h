#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <optional>

// The Windows attribute word as the Linux drivers of Windows volumes hand it out, decoded
// from the bytes each one returns. Pure functions: the reading itself is in
// WindowsAttributes.h, so that these tables are checked against recorded values without a
// volume of each kind.
namespace WindowsAttributeWord {

// A 32-bit word in big-endian byte order (ntfs-3g's and newer ntfs3's system.ntfs_attrib_be).
std::optional<quint32> fromBigEndian(QByteArrayView value);
// A 32-bit word in the machine's byte order (system.ntfs_attrib, the SMB client's
// user.cifs.dosattrib, FAT_IOCTL_GET_ATTRIBUTES).
std::optional<quint32> fromHostOrder(QByteArrayView value);

// The attribute word of a user.DOSATTRIB value as a Samba server stores it: the old text
// form "0x20", or the binary form that begins with that text and goes on with a version
// (1 to 5, or the compatibility version 0xFFFF) and that version's fields. Nothing for an
// unknown version, a version whose attribute is marked not valid, or a value cut short:
// the caller then falls back to the permissions.
std::optional<quint32> fromSambaDosAttrib(QByteArrayView value);
// The same value with the read-only bit set or cleared, in the text and in the binary
// fields, every other byte kept; nothing when fromSambaDosAttrib would give nothing.
std::optional<QByteArray> sambaDosAttribWithReadOnly(QByteArrayView value, bool readOnly);

// A time in 100-nanosecond ticks since 1601-01-01 UTC (NTFS, SMB), 8 bytes in big-endian
// (system.ntfs_crtime_be) or the machine's order (user.cifs.creationtime), as local time.
// Nothing for a zero time or a value of another length.
std::optional<QDateTime> timeFromBigEndian(QByteArrayView value);
std::optional<QDateTime> timeFromHostOrder(QByteArrayView value);

// The attribute bits (FileAttribute) the program uses for a file with this word: the
// directory bit follows what the entry is rather than the word (ntfs-3g marks folders with
// a flag of its own), the driver's private flags are dropped, and a word without any
// other bit reports "normal", as Windows does.
quint32 attributeBits(quint32 word, bool isDirectory);

} // namespace WindowsAttributeWord
