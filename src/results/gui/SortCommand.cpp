#include "results/gui/SortCommand.h"

#include "platform/gui/ResultsGrid.h"
#include "results/SortColumnChoice.h"

namespace {
constexpr int NoMark = 0;
constexpr int AscendingMark = 1;
constexpr int DescendingMark = 2;
} // namespace

SortCommand::SortCommand(ResultsGrid &grid, QObject *parent) : QObject(parent), m_grid(grid)
{
    if (!m_grid.grid().isSorted())
        m_grid.grid().setSortOrder(GridModel::Descending);
    connect(&m_grid, &ResultsGrid::columnClicked, this, &SortCommand::lvwFileList_ColumnClick);
}

void SortCommand::lvwFileList_ColumnClick(int n)
{
    GridModel &grid = m_grid.grid();
    // Switching the mode on sorts at once; it is on after the first click, and sorting again
    // by the last column just before the next sort would only cost time.
    if (!grid.isSorted())
        grid.setSorted(true);
    for (int c = 1; c <= grid.columns(); ++c)
        grid.setColumnIcon(c, NoMark);
    SortListView(m_grid, n);
}

void SortCommand::SortListView(ResultsGrid &view, int column)
{
    GridModel &grid = view.grid();
    if (grid.rows() < 2 || column < 1 || column > grid.columns())
        return;
    const int key = SortColumnChoice::prepareSort(grid, column);
    const bool descending = grid.sortOrder() == GridModel::Ascending;
    // Key and direction are set with the mode off for a moment, so the grid sorts once
    // rather than once for each.
    const bool sorted = grid.isSorted();
    grid.setSorted(false);
    grid.setSortKey(key);
    grid.setSortOrder(descending ? GridModel::Descending : GridModel::Ascending);
    grid.setSorted(sorted);
    grid.setColumnIcon(column, descending ? DescendingMark : AscendingMark);
    SortColumnChoice::clearWorkingCell(grid);
}
