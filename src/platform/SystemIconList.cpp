#include "platform/SystemIconList.h"

SystemIconList &SystemIconList::instance()
{
    static SystemIconList list;
    return list;
}

SystemIconList::SystemIconList()
{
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

QStringList SystemIconList::namesAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[size_t(index)] : QStringList();
}
