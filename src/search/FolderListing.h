#pragma once

#include "platform/attributes/AttributeSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include <dirent.h>

struct FileFacts;

// One folder's entries, read once and shared by both passes of the walk over that folder
// (the subfolder pass and every pattern of the pattern pass), by name with letter case
// ignored, "." and ".." included.
//
// The walk's rules ask, per entry, for attribute bits read by path and for a folder test.
// Here they are answered relative to the open folder, once per entry, and mostly without a
// lookup at all: the kind of entry that the listing reports (d_type) already tells a plain
// file and a folder apart, which is all those rules depend on. Only links, special files and
// entries of file systems that do not report the kind are looked up. Links are never
// followed, except by the folder test and the dates, which look at what a link leads to.
//
// Every entry is kept, whatever bytes its name holds: name() is the text the rules match
// (bytes that are not UTF-8 decoded as U+FFFD), nativeName() the bytes that open it.
class FolderListing
{
public:
    FolderListing() = default;
    ~FolderListing();
    FolderListing(const FolderListing &) = delete;
    FolderListing &operator=(const FolderListing &) = delete;

    // Reads every entry of the folder at nativePath (its bytes). False, with no entries,
    // when it cannot be opened: missing, not a folder, permission denied, path too long,
    // or a link when followLink is false. source: where the folder's volume keeps the
    // Windows attribute word, when the caller knows (a folder that is no mount point is on
    // its parent's volume); else it is looked up, which costs a call.
    bool open(const QByteArray &nativePath, bool followLink,
              std::optional<AttributeSource> source = std::nullopt);
    // The source of the open folder's volume (Permissions until a folder is opened).
    AttributeSource attributeSource() const { return m_source; }
    // Why the last open failed (an errno value); 0 after an open that succeeded.
    int openError() const { return m_openError; }
    // Releases the folder; names stay readable, lookups are no longer possible.
    void close();
    // The folder is open: the last open succeeded and close() has not been called since.
    bool isOpen() const { return m_dir != nullptr; }

    qsizetype count() const { return qsizetype(m_entries.size()); }
    const QString &name(qsizetype i) const { return m_entries[size_t(i)].name; }
    QByteArrayView nativeName(qsizetype i) const;
    // name() is exactly the entry's name: its bytes are valid UTF-8.
    bool nameIsUtf8(qsizetype i) const { return m_entries[size_t(i)].utf8; }

    // The subfolder pass's test: the entry itself is a folder (a link is not). A lookup
    // that fails counts as a folder, as a failed attribute read has every bit set; walking
    // it later finds nothing.
    bool isFolder(qsizetype i);
    // The attribute bits as far as the walk's tests tell them apart. For a folder they come
    // from the listing (hidden by name, directory by kind): a folder is dropped either way.
    // For a plain file on a volume that keeps the Windows attribute word (AttributeSource)
    // they are that word, which the hidden+system+archive test needs; elsewhere they come
    // from the listing too (hidden by name, else normal): read-only and compressed are not
    // looked up because no test depends on them, and system and archive are not kept
    // there. Other entries are looked up by name without following links (a link keeps
    // the permissions' bits); FileAttribute::LookupFailed when that fails.
    quint32 ruleAttributes(qsizetype i);
    // A folder the walk enters: not a recycle bin, not "." or "..", and a folder itself.
    bool isWalkedFolder(qsizetype i);
    // A folder is at the entry's path, links followed (a link to a folder counts).
    bool leadsToFolder(qsizetype i);
    // The created, modified and accessed dates of the file the entry names (links
    // followed), into facts, whose other fields are left empty. False for a folder, a
    // vanished entry or a dangling link.
    bool readDates(qsizetype i, FileFacts &facts);

    // Every answer above is looked up once per entry and kept, so that the lookups can be
    // made ahead of the walk (FolderListingsAhead) and the walk's own questions then cost
    // nothing; asked again, an entry answers as it did the first time.

private:
    struct Entry
    {
        QString name;
        qsizetype nativeOffset = 0;   // into m_nativeNames, NUL-terminated there
        qsizetype nativeLength = 0;
        unsigned char type = DT_UNKNOWN;
        bool utf8 = true;
        quint32 attributes = 0;       // 0 until asked for (a known value never is 0)
        signed char leadsToFolder = -1;   // -1 until asked for
        int dates = -1;               // into m_dates once asked for
    };

    // The dates of one entry as its lookup found them.
    struct Dates
    {
        bool found = false;
        QDateTime created;
        QDateTime modified;
        QDateTime accessed;
    };

    const char *nativeNameData(const Entry &entry) const;
    // The bits of the volume's Windows attribute word for the entry; 0 when the volume
    // keeps none for it.
    quint32 windowsAttributes(const Entry &entry, bool isDirectory);
    Dates lookUpDates(const Entry &entry) const;

    DIR *m_dir = nullptr;
    AttributeSource m_source = AttributeSource::Permissions;
    QByteArray m_folderPrefix;   // the folder's path and a slash, on such a volume only
    int m_openError = 0;
    QByteArray m_nativeNames;
    std::vector<Entry> m_entries;
    std::vector<Dates> m_dates;
};
