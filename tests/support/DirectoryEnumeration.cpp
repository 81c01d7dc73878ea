#include "support/DirectoryEnumeration.h"

#include "platform/ListingOrder.h"

#include "platform/FileAttribute.h"
#include "platform/attributes/StatAttributes.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

DirectoryEnumeration::~DirectoryEnumeration()
{
    close();
}

bool DirectoryEnumeration::open(const QString &folder, const QString &pattern)
{
    close();
    if (folder.isEmpty())
        return false;
    m_dir = ::opendir(QFile::encodeName(folder).constData());
    if (!m_dir)
        return false;
    m_pattern = WildcardPattern(pattern);
    // The matching names are read at once and handed out in name order (see the header).
    m_names.clear();
    m_next = 0;
    while (const dirent *item = ::readdir(m_dir)) {
        const QString name = QFile::decodeName(item->d_name);
        if (m_pattern.matches(name))
            m_names.push_back(name);
    }
    std::sort(m_names.begin(), m_names.end(), ListingOrder::listedBefore);
    return true;
}

bool DirectoryEnumeration::next(Entry &entry)
{
    if (!m_dir)
        return false;
    while (m_next < m_names.size()) {
        const QString &name = m_names[m_next++];
        entry.name = name;
        // Looked up beside the open folder, so a long folder path is not resolved again.
        struct statx status;
        if (::statx(::dirfd(m_dir), QFile::encodeName(name).constData(), AT_SYMLINK_NOFOLLOW,
                    StatAttributes::attributeMask | STATX_SIZE, &status) == 0) {
            entry.attributes = StatAttributes::fromStatx(status, name);
            entry.size = S_ISDIR(status.stx_mode) ? 0 : qint64(status.stx_size);
        } else {
            // Removed since it was listed: reported like a failed lookup by path.
            entry.attributes = FileAttribute::LookupFailed;
            entry.size = 0;
        }
        return true;
    }
    close();
    return false;
}

void DirectoryEnumeration::close()
{
    m_names.clear();
    m_next = 0;
    if (m_dir) {
        ::closedir(m_dir);
        m_dir = nullptr;
    }
}
