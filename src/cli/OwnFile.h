#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class FoundFiles;
struct SearchRequest;

// A file the export writes (its output, the copy a workbook is made from), which it must
// never read back as one of its inputs: a walk of the folder that holds it would list it
// half written.
class OwnFile
{
public:
    // Remembers the regular file now at path; a path that is no regular file (a terminal,
    // a pipe) is nothing the walk could read, and is forgotten.
    void remember(const QString &path);
    // True when nativePath names the remembered file. A stat is spent only on entries
    // whose name is the file's name.
    bool is(QByteArrayView nativePath) const;

private:
    QByteArray m_name;   // the last component of the path, as bytes
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// True when the regular file at path exists and is one that the walk of the search would
// read: it lies in its folder (or below it, with subfolders),
// through the same real folders the walk goes, its name matches a pattern, and it passes
// the date filter.
bool walkWouldRead(const QString &path, const SearchRequest &search);

// True when one of the links names the regular file at path.
bool linksName(const FoundFiles &links, const QString &path);
