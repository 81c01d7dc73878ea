#pragma once

#include "platform/attributes/AttributeSource.h"

#include <QDateTime>

#include <optional>

// Reads and writes the Windows attribute word of one file on a volume that keeps one
// (AttributeSource). Every function does nothing, and costs nothing, for
// AttributeSource::Permissions.
namespace WindowsAttributes {

// A file named for these calls: its full path, and when known the open folder that holds it
// with its name there (FAT is asked through the opened file, opened relative to the folder).
struct FileRef
{
    const char *path = nullptr;
    int folderFd = -1;             // -1: open by path
    const char *name = nullptr;    // the entry's name in folderFd
    bool followLink = true;
};

// The attribute bits (FileAttribute) the volume keeps for the file, or nothing when it keeps
// none for it (then the permissions and the name give them, as elsewhere). isDirectory says
// what the entry is, which the bits follow.
std::optional<quint32> read(AttributeSource source, const FileRef &file, bool isDirectory);

// The creation time the volume keeps apart from the kernel's birth time (ntfs-3g, the SMB
// client), as local time; nothing elsewhere.
std::optional<QDateTime> created(AttributeSource source, const char *path);

// The outcome of writing the read-only bit.
enum class WriteOutcome {
    Written,       // the word now says what was asked (also when it said so already)
    NotKept,       // the volume keeps no word for this file: use the permissions
    Refused,       // the volume refused the write
};

struct WriteResult
{
    WriteOutcome outcome = WriteOutcome::NotKept;
    int error = 0;   // errno, when refused
};

// Sets or clears the read-only bit (1) of the file's word, keeping every other bit (links
// followed). The word is read back after writing: a volume that takes the write but keeps
// the old bit refused it (EPERM).
WriteResult writeReadOnly(AttributeSource source, const char *path, bool readOnly);

} // namespace WindowsAttributes
