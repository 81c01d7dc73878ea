#pragma once

#include "search/FoundFiles.h"

#include <QAbstractListModel>

#include <vector>

// The entries of a link list in alphabetical order, letter case ignored, for a list view.
// It shares the list's bytes and keeps only one position per entry, so a list of a million
// links costs the paths' own bytes once plus four bytes an entry, not a million items.
class LinkListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Shows links (a shared copy), sorted.
    void setLinks(const FoundFiles &links);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    FoundFiles m_links;
    std::vector<int> m_order;   // positions in m_links, in display order
};
