/*
 * Keeps one process-wide list of icon-name lists. indexForNames finds a list again by its names
 * joined with newlines, and indexForFile puts a cache keyed by lower-case extension in front of
 * it.
 */
#include "platform/SystemIconList.h"

#include "platform/FileTypes.h"

SystemIconList &SystemIconList::instance()
{
    static SystemIconList list;
    return list;
}

SystemIconList::SystemIconList()
{
    // Index 0 exists before any lookup, so the first real list gets index 1.
    m_entries.emplace_back();   // index 0: no icon
}

int SystemIconList::indexForNames(const QStringList &names)
{
    if (names.isEmpty())
        return 0;
    const QString joined = names.join(QLatin1Char('\n'));
    const auto found = m_indexOfNames.constFind(joined);
    if (found != m_indexOfNames.constEnd())
        return found.value();
    const int index = int(m_entries.size());
    m_entries.push_back(names);
    m_indexOfNames.insert(joined, index);
    return index;
}

int SystemIconList::indexForFile(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "Photo.JPG" gives "jpg". A name without a dot gives the empty extension, which all such
    // files share.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    const auto found = m_indexOfExtension.constFind(extension);
    if (found != m_indexOfExtension.constEnd())
        return found.value();
    const int index = indexForNames(iconNamesFor(fileName));
    // Names like "scan.0001" make an "extension" of every file; keep the cache small.
    if (m_indexOfExtension.size() >= 1024)
        m_indexOfExtension.clear();
    m_indexOfExtension.insert(extension, index);
    return index;
}

QStringList SystemIconList::namesAt(int index) const
{
    // An index out of range gives an empty list.
    return index >= 0 && index < count() ? m_entries[size_t(index)] : QStringList();
}
