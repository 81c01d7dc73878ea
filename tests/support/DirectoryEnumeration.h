#pragma once

#include "search/Wildcard.h"

#include <QString>

#include <vector>

#include <dirent.h>

// The walk's oracle in tests: a plain listing by path, with nothing of the walk's own
// shortcuts, that the folder walk's results are checked against.
//
// The entries of one folder whose names match one wildcard pattern, in the order the walk
// lists them (ListingOrder). Like Windows it reports "." and ".." too when the pattern
// matches them; callers skip them. Attributes are those of the entry itself (links
// are not followed), exactly as fileAttributes() gives them.
class DirectoryEnumeration
{
public:
    struct Entry
    {
        QString name;
        quint32 attributes = 0;   // FileAttribute bits; LookupFailed if the entry vanished
        qint64 size = 0;          // bytes; 0 for folders
    };

    DirectoryEnumeration() = default;
    ~DirectoryEnumeration();
    DirectoryEnumeration(const DirectoryEnumeration &) = delete;
    DirectoryEnumeration &operator=(const DirectoryEnumeration &) = delete;

    // Starts on folder (with or without a trailing slash), closing any earlier enumeration.
    // False, and nothing to report, when the folder cannot be opened (missing, not a
    // folder, permission denied); the caller goes on without it.
    bool open(const QString &folder, const QString &pattern);
    // The next matching entry; false at the end.
    bool next(Entry &entry);
    void close();

private:
    DIR *m_dir = nullptr;
    WildcardPattern m_pattern{QString()};
    std::vector<QString> m_names;
    size_t m_next = 0;
};
