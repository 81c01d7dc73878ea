#include "metadata/ImageCells.h"

#include "metadata/SortKeys.h"
#include "platform/GridModel.h"

namespace {

enum ImageCell {
    CellWidth = 33,
    CellHeight = 34,
    CellHorizontalResolution = 35,
    CellVerticalResolution = 36,
    CellImageType = 37,
    CellColourRepresentation = 38,
    CellCompression = 39,
    CellPageCount = 40,
};

// The key is taken from the text the cell holds, so that it always matches what is shown.
void writeKeyed(GridModel &grid, int row, int cell, const QString &text)
{
    grid.setCellText(row, cell, text);
    grid.setCellTag(row, cell, SortKeys::numberKey(grid.cellText(row, cell)));
}

} // namespace

void AddImageInfo(GridModel &grid, int row, const ImageInfo &info)
{
    writeKeyed(grid, row, CellWidth, info.width);
    writeKeyed(grid, row, CellHeight, info.height);
    writeKeyed(grid, row, CellHorizontalResolution, info.horizontalResolution);
    writeKeyed(grid, row, CellVerticalResolution, info.verticalResolution);
    // Not a number, so the text is its own key.
    writeKeyed(grid, row, CellImageType, info.imageType);
    grid.setCellText(row, CellColourRepresentation, info.colourRepresentation);
    grid.setCellText(row, CellCompression, info.compression);
    writeKeyed(grid, row, CellPageCount, info.pageCount);
}
