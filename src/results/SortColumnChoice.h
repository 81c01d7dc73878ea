#pragma once

#include <QString>

class GridModel;

// What a header click sorts by. Sizes, dates and counts keep their true order in sort keys
// stored in the cell tags, not in their shown texts; the grid sorts by plain text, so the
// keys are lent to the hidden working cell for the length of one sort.
namespace SortColumnChoice {

// The key of a row for a click on column n (1-based): the row's own tag for column 1, the
// tag of cell n - 1 for the others.
QString rowKey(const GridModel &grid, int row, int n);

// True when any row holds a non-blank key for column n. One row is enough: a plain file
// among documents has no page count, and deciding from such a row alone sorted the whole
// column by its texts, 10 before 9.
bool sortsByKeys(const GridModel &grid, int n);

// Gets the grid ready to sort by column n and returns the sort-key column to set (0 is the
// row text, k is cell k). When the column has keys, every row's key goes into the working
// cell (rows without one get an empty key, so they sort together at one end) and the
// working cell is returned; otherwise nothing is written and cell n - 1, the shown text,
// is returned.
int prepareSort(GridModel &grid, int n);

// Empties the working cell of every row, as it is outside a sort.
void clearWorkingCell(GridModel &grid);

} // namespace SortColumnChoice
