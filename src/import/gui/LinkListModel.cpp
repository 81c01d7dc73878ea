/*
 * Keeps a shared copy of a found-files list plus a vector of positions into it, sorted by the
 * entries' text with letter case ignored. rowCount and data read through that vector, so row r
 * shows the entry at position m_order[r]. setLinks and clear each replace everything inside one
 * model reset.
 */
#include "import/gui/LinkListModel.h"


#include <algorithm>
#include <numeric>

void LinkListModel::setLinks(const FoundFiles &links)
{
    beginResetModel();
    m_links = links;
    m_order.resize(std::size_t(links.count()));
    // Positions start at 1 because the list's at() is read from 1 here: three links give 1, 2, 3
    // before sorting.
    std::iota(m_order.begin(), m_order.end(), 1);
    {
        // Each text is decoded once for the sort and dropped after it.
        std::vector<QString> texts(m_order.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = links.at(int(i) + 1);
        // The stable sort keeps entries that differ only in case, such as "A.txt" and "a.txt", in
        // their list order.
        std::stable_sort(m_order.begin(), m_order.end(), [&texts](int a, int b) {
            return texts[std::size_t(a) - 1].compare(texts[std::size_t(b) - 1], Qt::CaseInsensitive) < 0;
        });
    }
    endResetModel();
}

void LinkListModel::clear()
{
    beginResetModel();
    m_links.clear();
    m_order.clear();
    endResetModel();
}

int LinkListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

QVariant LinkListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_order.size()))
        return {};
    // The row is mapped through m_order before the list is read, so the view sees the sorted
    // order.
    return m_links.at(m_order[std::size_t(index.row())]);
}
