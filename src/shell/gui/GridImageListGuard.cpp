#include "shell/gui/GridImageListGuard.h"

#include "platform/gui/ResultsGrid.h"
#include "platform/SystemIconList.h"

SystemIconList *GetSystemImageList()
{
    return &SystemIconList::instance();
}

SystemIconList *SetGridImageList(ResultsGrid &grid, SystemIconList *list, GridImageListKind kind)
{
    // Rows show small icons only; the grid has no use for a large-icon list.
    if (kind != GridImageListKind::Small)
        return nullptr;
    return grid.setSmallImageList(list);
}

void SubclassGrid(ResultsGrid &grid)
{
    grid.lockSmallImageList();
}
