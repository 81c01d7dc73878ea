#include "metadata/RowBuilder.h"

#include "metadata/DocumentCells.h"
#include "metadata/DocumentReader.h"
#include "metadata/ErrorLog.h"
#include "metadata/ImageCells.h"
#include "metadata/ImageInfo.h"
#include "metadata/ResultColumns.h"
#include "metadata/RowValues.h"
#include "metadata/SortKeys.h"
#include "platform/FileFacts.h"
#include "platform/GridModel.h"
#include "platform/SystemIconList.h"
#include "platform/Volumes.h"

namespace {

using namespace ResultColumns;

Failure buildRow(GridModel &grid, const FileFacts &file, int selectedDriveType)
{
    const int row = grid.addRow(file.path, RowValues::title(file.name));
    if (row < 0)
        return Failure{35602, QStringLiteral("Key is not unique in collection"), QStringLiteral("Quillfen")};

    grid.setCellText(row, Name, file.name);
    grid.setCellText(row, Type, file.typeDescription);
    grid.setCellText(row, Extension, RowValues::extension(file.name));
    grid.setCellText(row, Location, file.parentFolder);
    grid.setCellText(row, UrlToFile, file.path);
    grid.setCellColour(row, UrlToFile, 0xFF0000FF);
    grid.setCellBold(row, UrlToFile, true);
    grid.setCellToolTip(row, UrlToFile, QStringLiteral("Click to open file"));

    const qint64 k = RowValues::kilobytes(file.size);
    grid.setCellText(row, Size, RowValues::sizeText(k));
    grid.setCellTag(row, Size, SortKeys::numberKey(k));

    grid.setCellText(row, Created, RowValues::dateText(file.created));
    grid.setCellTag(row, Created, RowValues::dateKey(file.created));
    grid.setCellText(row, Modified, RowValues::dateText(file.modified));
    grid.setCellTag(row, Modified, RowValues::dateKey(file.modified));
    if (selectedDriveType != DriveType::CdRom) {
        grid.setCellText(row, Accessed, RowValues::dateText(file.accessed));
        grid.setCellTag(row, Accessed, RowValues::dateKey(file.accessed));
    }

    grid.setCellText(row, Attributes, RowValues::attributeLetters(file.attributes & 0xFFFF));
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
        AddImageInfo(grid, row, image.info);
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
