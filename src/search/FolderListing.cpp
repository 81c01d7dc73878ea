#include "search/FolderListing.h"

#include "core/FileNameBytes.h"
#include "core/UniqueFd.h"
#include "platform/FileFacts.h"
#include "platform/ListingOrder.h"
#include "platform/attributes/StatAttributes.h"
#include "platform/attributes/WindowsAttributes.h"
#include "search/WalkRules.h"

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Decodes a name and tells whether it is valid UTF-8. Only a name holding U+FFFD after
// decoding needs the full check: the decoder puts one in place of every broken sequence,
// but a name may hold a real one too.
bool decodeName(QByteArrayView bytes, QString &name)
{
    name = FileNameBytes::decoded(bytes);
    return !name.contains(QChar::ReplacementCharacter) || FileNameBytes::isValidUtf8(bytes);
}

} // namespace

FolderListing::~FolderListing()
{
    close();
}

bool FolderListing::open(const QByteArray &nativePath, bool followLink,
                         std::optional<AttributeSource> source)
{
    close();
    m_entries.clear();
    m_nativeNames.clear();
    m_dates.clear();
    m_openError = 0;
    m_source = AttributeSource::Permissions;
    if (nativePath.isEmpty()) {
        m_openError = ENOENT;
        return false;
    }
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    UniqueFd fd(::open(nativePath.constData(), flags));
    if (!fd) {
        m_openError = errno;
        return false;
    }
    m_dir = ::fdopendir(fd.get());
    if (!m_dir) {
        m_openError = errno;
        return false;
    }
    fd.release(); // the folder stream owns it now
    struct stat folderStatus;
    if (source)
        m_source = *source;
    else if (::fstat(::dirfd(m_dir), &folderStatus) == 0)
        m_source = attributeSourceOf(folderStatus.st_dev, ::dirfd(m_dir));
    if (m_source != AttributeSource::Permissions) {
        m_folderPrefix = nativePath;
        if (!m_folderPrefix.endsWith('/'))
            m_folderPrefix += '/';
    }
    while (const dirent *item = ::readdir(m_dir)) {
        Entry entry;
        entry.nativeLength = qsizetype(::strlen(item->d_name));
        entry.utf8 = decodeName(QByteArrayView(item->d_name, entry.nativeLength), entry.name);
        entry.nativeOffset = m_nativeNames.size();
        entry.type = item->d_type;
        m_nativeNames.append(item->d_name, entry.nativeLength + 1);
        m_entries.push_back(std::move(entry));
    }
    // Most Linux file systems list a folder in hash order, which would scatter a folder's
    // files across the results from one run to the next. List them by name, letter case
    // ignored, as Windows users see them. Names that differ only in bytes that are not
    // UTF-8 read the same; their bytes keep their order fixed too.
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry &a, const Entry &b) {
        if (a.name == b.name)
            return QByteArrayView(nativeNameData(a), a.nativeLength)
                < QByteArrayView(nativeNameData(b), b.nativeLength);
        return ListingOrder::listedBefore(a.name, b.name);
    });
    return true;
}

void FolderListing::close()
{
    if (m_dir) {
        ::closedir(m_dir);
        m_dir = nullptr;
    }
}

const char *FolderListing::nativeNameData(const Entry &entry) const
{
    return m_nativeNames.constData() + entry.nativeOffset;
}

QByteArrayView FolderListing::nativeName(qsizetype i) const
{
    const Entry &entry = m_entries[size_t(i)];
    return QByteArrayView(nativeNameData(entry), entry.nativeLength);
}

bool FolderListing::isFolder(qsizetype i)
{
    switch (m_entries[size_t(i)].type) {
    case DT_DIR:
        return true;
    case DT_UNKNOWN:
        return ruleAttributes(i) & FileAttribute::Directory;
    default:
        return false;
    }
}

quint32 FolderListing::ruleAttributes(qsizetype i)
{
    Entry &entry = m_entries[size_t(i)];
    if (entry.attributes != 0)
        return entry.attributes;
    const quint32 hidden = entry.name.startsWith(QLatin1Char('.')) ? quint32(FileAttribute::Hidden) : 0;
    if (entry.type == DT_DIR) {
        entry.attributes = FileAttribute::Directory | hidden;
    } else if (entry.type == DT_REG) {
        entry.attributes = windowsAttributes(entry, false);
        if (entry.attributes == 0)
            entry.attributes = hidden ? hidden : quint32(FileAttribute::Normal);
    } else {
        struct statx status;
        if (m_dir && ::statx(::dirfd(m_dir), nativeNameData(entry), AT_SYMLINK_NOFOLLOW,
                             StatAttributes::attributeMask, &status) == 0) {
            if (!S_ISLNK(status.stx_mode))
                entry.attributes = windowsAttributes(entry, S_ISDIR(status.stx_mode));
            if (entry.attributes == 0)
                entry.attributes = StatAttributes::fromStatx(status, entry.name);
            // The lookup told the kind the listing did not (a file server's listing often
            // does not): a plain file is no link, and the folder test needs no second
            // lookup of it, which on a server is a second round trip once the first
            // answer has lapsed.
            if (S_ISREG(status.stx_mode))
                entry.type = DT_REG;
        } else {
            entry.attributes = FileAttribute::LookupFailed;
        }
    }
    return entry.attributes;
}

quint32 FolderListing::windowsAttributes(const Entry &entry, bool isDirectory)
{
    if (m_source == AttributeSource::Permissions || !m_dir)
        return 0;
    const QByteArray path = m_folderPrefix + QByteArrayView(nativeNameData(entry), entry.nativeLength);
    WindowsAttributes::FileRef file;
    file.path = path.constData();
    file.folderFd = ::dirfd(m_dir);
    file.name = nativeNameData(entry);
    file.followLink = false;
    return WindowsAttributes::read(m_source, file, isDirectory).value_or(0);
}

bool FolderListing::isWalkedFolder(qsizetype i)
{
    const QString &name = m_entries[size_t(i)].name;
    return !WalkRules::isRecycleBinName(name) && !WalkRules::isDotEntry(name) && isFolder(i);
}

bool FolderListing::leadsToFolder(qsizetype i)
{
    Entry &entry = m_entries[size_t(i)];
    if (entry.type == DT_DIR)
        return true;
    if (entry.type == DT_REG)
        return false;
    if (entry.leadsToFolder < 0) {
        struct statx status;
        entry.leadsToFolder = m_dir && ::statx(::dirfd(m_dir), nativeNameData(entry), 0, STATX_TYPE, &status) == 0
            && S_ISDIR(status.stx_mode);
    }
    return entry.leadsToFolder > 0;
}

bool FolderListing::readDates(qsizetype i, FileFacts &facts)
{
    Entry &entry = m_entries[size_t(i)];
    if (entry.dates < 0) {
        entry.dates = int(m_dates.size());
        m_dates.push_back(lookUpDates(entry));
    }
    const Dates &dates = m_dates[size_t(entry.dates)];
    if (!dates.found)
        return false;
    facts.created = dates.created;
    facts.modified = dates.modified;
    facts.accessed = dates.accessed;
    return true;
}

FolderListing::Dates FolderListing::lookUpDates(const Entry &entry) const
{
    Dates dates;
    struct statx status;
    if (!m_dir
        || ::statx(::dirfd(m_dir), nativeNameData(entry), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0
        || S_ISDIR(status.stx_mode))
        return dates;
    dates.found = true;
    dates.created = StatAttributes::createdTime(status);
    if (m_source != AttributeSource::Permissions && !(status.stx_mask & STATX_BTIME)) {
        // The date filter compares the same creation time the grid shows.
        const QByteArray path = m_folderPrefix + QByteArrayView(nativeNameData(entry), entry.nativeLength);
        if (const auto created = WindowsAttributes::created(m_source, path.constData()))
            dates.created = *created;
    }
    dates.modified = StatAttributes::localTime(status.stx_mtime);
    dates.accessed = StatAttributes::localTime(status.stx_atime);
    return dates;
}
