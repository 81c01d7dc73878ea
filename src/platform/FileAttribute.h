#pragma once

#include <QtGlobal>

// Attribute bits as Windows numbers them. On a volume that keeps the Windows attribute
// word (NTFS, FAT, SMB shares, Samba exports: attributes/AttributeSource.h) they are that
// word. Elsewhere only read-only, hidden, directory and compressed can be known, from the
// permissions and the name, and system and archive stay 0.
namespace FileAttribute {
enum : quint32 {
    ReadOnly = 1,       // elsewhere: the owner may not write
    Hidden = 2,         // elsewhere: the name begins with "."
    System = 4,
    Directory = 16,
    Archive = 32,
    Normal = 128,       // set exactly when no other bit is
    Compressed = 2048,  // the file system compresses the file
    LookupFailed = 0xFFFF
};
}
