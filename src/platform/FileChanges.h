#pragma once

#include <QByteArray>
#include <QString>

// The changes the file actions make to a file, by the path's bytes, so that a name that is
// not UTF-8 is reached too. A failure carries the system's reason, for the user to read.
struct FileChangeResult
{
    int error = 0;   // errno of the failed call; 0 when it worked

    bool ok() const { return error == 0; }
    // The system's own words for the failure ("Permission denied"); empty when it worked.
    QString reason() const;
};

// Removes the file, read-only or not: on Linux that needs write access to its folder only.
FileChangeResult removeFile(const QByteArray &nativePath);


// On a volume that keeps a Windows attribute word (NTFS, FAT, Samba's; WindowsAttributes.h) the
// read-only bit of that word is set or cleared, every other bit kept. Elsewhere read-only
// on removes every write permission, and off gives the owner write permission back; no
// other permission changes. A file already as asked is not written; a write the volume
// refuses fails with its reason.
FileChangeResult setReadOnly(const QByteArray &nativePath, bool readOnly);

// Something is at the path itself, a dangling link included.
bool entryExists(const QByteArray &nativePath);

// No file is at the path: the name, or a folder on the way to it, does not exist (a
// dangling link counts as missing). A path that cannot be looked up for another reason,
// such as a folder without search permission, is not missing.
bool fileIsMissing(const QByteArray &nativePath);
