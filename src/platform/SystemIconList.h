#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The program-wide list of small file-type icons that grid rows point into by index.
// Engine code cannot load icons, so an entry is the list of icon-theme names to try in
// order; the window resolves them once per entry. Index 0 is "no icon".
class SystemIconList
{
public:
    static SystemIconList &instance();

    // The index of the entry for these names, added on first use.
    int indexForNames(const QStringList &names);
    QStringList namesAt(int index) const;
    int count() const { return int(m_entries.size()); }

private:
    SystemIconList();
    std::vector<QStringList> m_entries;
    QHash<QString, int> m_indexOfNames;
};
