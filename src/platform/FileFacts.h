#pragma once

#include "core/UniqueFd.h"
#include "platform/FileAttribute.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What the program knows about one file. Paths never end in a slash except "/" itself.
// The texts are decoded from nativePath (core/FileNameBytes.h): show and export them, but
// open the file by nativePath, since a name that is not UTF-8 decodes to text that names
// no file.
struct FileFacts
{
    QString name;              // last component of the path, with extension
    QString path;              // absolute path
    QString parentFolder;      // the folder holding it
    QByteArray nativePath;     // path as the file system's bytes
    qint64 size = 0;           // bytes
    QDateTime created, modified, accessed;   // local time
    quint32 attributes = 0;    // FileAttribute bits
    QString typeDescription;   // "Microsoft Word Document", "XYZ File", "File"
};

// The facts of the file at path (made absolute when relative). Fails for a missing path, a
// folder and a dangling link; a link to a file gives the facts of its target under the
// link's own name and path. On failure facts is reset.
bool readFileFacts(const QByteArray &nativePath, FileFacts &facts);
// The same for a path given as text (UTF-8).
bool readFileFacts(const QString &path, FileFacts &facts);

// A file opened for its content while its facts were read.
struct OpenedFile
{
    UniqueFd fd;            // invalid when it was not opened (or could not be)
    bool regular = false;   // a regular file: only those are read
};

// The facts as readFileFacts gives them; when opens(name) says the content of the file of
// that name is going to be read, the file is opened first and its facts are taken from the
// open descriptor. On a file server every lookup of a path is a round trip: the reader
// then needs none of its own. When the open fails, the facts are read by path as always
// and opened.fd stays invalid, so that the reader meets and reports the same failure.
bool readFileFactsAndOpen(const QByteArray &nativePath, FileFacts &facts, bool (*opens)(const QString &name),
                          OpenedFile &opened);

// Attribute bits of the entry at path itself (a link is never followed, so a link to a
// folder is not a folder, and a link has the bits of the permissions and its name even on
// a Windows volume); FileAttribute::LookupFailed when the entry cannot be read.
quint32 fileAttributes(const QByteArray &nativePath);
quint32 fileAttributes(const QString &path);

// Read-only on or off as FileChanges.h's setReadOnly writes it. False when the file cannot
// be read or changed.
bool setReadOnly(const QString &path, bool readOnly);

// A regular file is at path (links followed).
bool fileExists(const QString &path);
// A folder is at path itself: a link to a folder does not count.
bool folderExists(const QString &path);

// Removes the file, read-only or not (that needs only write access to its folder).
bool deleteFile(const QString &path);
