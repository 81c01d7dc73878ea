#include "metadata/RowBuilder.h"

#include "core/FileNameBytes.h"
#include "metadata/ColumnTable.h"
#include "metadata/DocumentCells.h"
#include "metadata/DocumentReader.h"
#include "metadata/ErrorLog.h"
#include "metadata/ImageInfo.h"
#include "metadata/ResultColumns.h"
#include "metadata/RowValues.h"
#include "platform/FileFacts.h"
#include "platform/GridModel.h"
#include "platform/SystemIconList.h"

namespace {

using namespace ResultColumns;

// Writes columns first..last of the table into the row: column n is cell n - 1.
void writeColumns(GridModel &grid, int row, const ColumnTable::Source &source, int first, int last)
{
    for (int n = first; n <= last; ++n) {
        grid.setCellText(row, n - 1, ColumnTable::gridText(source, n));
        if (ColumnTable::hasKey(n))
            grid.setCellTag(row, n - 1, ColumnTable::gridKey(source, n));
    }
}

// Decoding maps every invalid byte to the same replacement character, so two names that
// differ only there would share one key; their escaped bytes keep them apart.
QString rowKey(const FileFacts &file)
{
    return FileNameBytes::isValidUtf8(file.nativePath) ? file.path : FileNameBytes::escaped(file.nativePath);
}

Failure buildRow(GridModel &grid, const FileFacts &file, int selectedDriveType)
{
    const ColumnTable::Source general(file.path, &file, selectedDriveType, nullptr);
    const int row = grid.addRow(rowKey(file), ColumnTable::gridText(general, ColumnTable::FirstGeneral), file.nativePath);
    if (row < 0)
        return Failure{35602, QStringLiteral("Key is not unique in collection"), QStringLiteral("Quillfen")};

    writeColumns(grid, row, general, ColumnTable::FirstGeneral + 1, ColumnTable::LastGeneral);
    grid.setCellColour(row, UrlToFile, 0xFF0000FF);
    grid.setCellBold(row, UrlToFile, true);
    grid.setCellToolTip(row, UrlToFile, QStringLiteral("Click to open file"));
    while (grid.cellCount(row) < ColumnCount - 1)
        grid.addCell(row);

    grid.setRowIcon(row, SystemIconList::instance().indexForFile(file.name));

    const QString type = RowValues::typeWord(file.name);
    if (RowValues::isDocumentType(type))
        AddDocumentInfo(grid, row, GetDocumentInfo(file.nativePath));
    if (RowValues::isImageType(type)) {
        const ImageInfoResult image = GetImageInfo(file.nativePath);
        if (!image.ok)
            return image.failure;
        const ColumnTable::Source withImage(file.path, &file, selectedDriveType, &image.info);
        writeColumns(grid, row, withImage, ColumnTable::FirstImage, ColumnTable::LastImage);
    }
    return Failure{};
}

} // namespace

void AddGeneral(GridModel &grid, const FileFacts &file, int selectedDriveType)
{
    const Failure failure = buildRow(grid, file, selectedDriveType);
    if (failure.isFailure())
        ErrorLog::append(failure);
}
