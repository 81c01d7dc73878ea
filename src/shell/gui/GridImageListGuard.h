#pragma once

class ResultsGrid;
class SystemIconList;

// The grid's small-icon list is the program-wide one and must stay attached for the
// program's life: start-up attaches it and then locks it against any later change.

enum class GridImageListKind { Normal = 0, Small = 1 };

// The program-wide list of small file-type icons.
SystemIconList *GetSystemImageList();
// Attaches the list to the grid; returns the list attached before (nullptr when the grid
// is already guarded, since the attempt is then refused).
SystemIconList *SetGridImageList(ResultsGrid &grid, SystemIconList *list, GridImageListKind kind);
// From now on every attempt to replace or remove the grid's icon list is refused.
void SubclassGrid(ResultsGrid &grid);
