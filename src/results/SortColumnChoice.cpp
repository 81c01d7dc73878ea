/*
 * Lends a column's sort keys to the working cell for one sort. sortsByKeys checks whether any row
 * has a key, prepareSort copies every key and returns the column to sort by, and clearWorkingCell
 * empties the cell again afterwards.
 */
#include "results/SortColumnChoice.h"

#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"

namespace SortColumnChoice {

QString rowKey(const GridModel &grid, int row, int n)
{
    // An n of 1 or less reads the row tag; n = 3 reads the tag of cell 2.
    return n <= 1 ? grid.rowTag(row) : grid.cellTag(row, n - 1);
}

bool sortsByKeys(const GridModel &grid, int n)
{
    for (int row = 0; row < grid.rows(); ++row) {
        if (!rowKey(grid, row, n).trimmed().isEmpty())
            return true;
    }
    return false;
}

int prepareSort(GridModel &grid, int n)
{
    if (!sortsByKeys(grid, n))
        return n - 1;
    const int working = ResultColumns::WorkingCell;
    for (int row = 0; row < grid.rows(); ++row)
        grid.setCellText(row, working, rowKey(grid, row, n));
    return working;
}

void clearWorkingCell(GridModel &grid)
{
    const int working = ResultColumns::WorkingCell;
    for (int row = 0; row < grid.rows(); ++row) {
        if (!grid.cellText(row, working).isEmpty())
            grid.setCellText(row, working, QString());
    }
}

} // namespace SortColumnChoice
