#include "metadata/ImageCells.h"

#include "metadata/ResultColumns.h"
#include "metadata/SortKeys.h"
#include "platform/GridModel.h"

namespace {

// The key is taken from the text the cell holds, so that it always matches what is shown.
void writeKeyed(GridModel &grid, int row, int cell, const QString &text)
{
    grid.setCellText(row, cell, text);
    grid.setCellTag(row, cell, SortKeys::numberKey(grid.cellText(row, cell)));
}

} // namespace

void AddImageInfo(GridModel &grid, int row, const ImageInfo &info)
{
    using namespace ResultColumns;
    writeKeyed(grid, row, Width, info.width);
    writeKeyed(grid, row, Height, info.height);
    writeKeyed(grid, row, HorizontalRes, info.horizontalResolution);
    writeKeyed(grid, row, VerticalRes, info.verticalResolution);
    // Not a number, so the text is its own key.
    writeKeyed(grid, row, BitDepth, info.imageType);
    grid.setCellText(row, ColorRep, info.colourRepresentation);
    grid.setCellText(row, Compression, info.compression);
    writeKeyed(grid, row, TifPageCount, info.pageCount);
}
