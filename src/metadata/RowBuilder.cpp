#include "metadata/RowBuilder.h"

#include "core/FileNameBytes.h"
#include "metadata/ColumnTable.h"
#include "metadata/DocumentCells.h"
#include "metadata/DocumentReader.h"
#include "metadata/ErrorLog.h"
#include "metadata/FileRecord.h"
#include "metadata/ResultColumns.h"
#include "platform/SystemIconList.h"

namespace {

// Writes columns first..last of the table into the row's cells: column n is cell n - 1.
void writeColumns(GridModel::Row &row, const ColumnTable::Source &source, int first, int last)
{
    for (int n = first; n <= last; ++n) {
        GridModel::Cell &cell = row.cells[size_t(n - 2)];
        cell.text = ColumnTable::gridText(source, n);
        if (ColumnTable::hasKey(n))
            cell.tag = ColumnTable::gridKey(source, n);
    }
}

void writeDocument(GridModel::Row &row, const DocumentInfo &document)
{
    for (int k = DocumentCells::First; k <= DocumentCells::Last; ++k) {
        GridModel::Cell &cell = row.cells[size_t(k - 1)];
        cell.text = DocumentCells::text(document, k);
        cell.tag = DocumentCells::key(document, k);
    }
}

// Decoding maps every invalid byte to the same replacement character, so two names that
// differ only there would share one key; their escaped bytes keep them apart.
QString rowKey(const FileRecord &record)
{
    return FileNameBytes::isValidUtf8(record.nativePath) ? record.path : FileNameBytes::escaped(record.nativePath);
}

// A document whose properties could not be read keeps the rest of its row; the log names
// the file, since a row's cells cannot say why they are empty.
Failure documentFailure(const FileRecord &record)
{
    return Failure{DocumentErrors::NotRead, record.path + QStringLiteral(": ") + record.documentProblem,
                   QStringLiteral("GetDocumentInfo")};
}

} // namespace

GridModel::Row gridRowOf(const FileRecord &record, int selectedDriveType)
{
    const ColumnTable::Source source(record.path, record.factsOrNull(), selectedDriveType, record.imageOrNull());
    GridModel::Row row;
    row.key = rowKey(record);
    row.nativePath = record.hasFacts ? record.facts.nativePath : record.nativePath;
    row.text = ColumnTable::gridText(source, ColumnTable::FirstGeneral);
    row.icon = SystemIconList::instance().indexForFile(source.name);
    // Every row holds the catalogue's cells (the working column last), written or not.
    row.cells.resize(size_t(ResultColumns::ColumnCount - 1));
    writeColumns(row, source, ColumnTable::FirstGeneral + 1, ColumnTable::LastGeneral);
    if (record.hasDocument)
        writeDocument(row, record.document);
    if (record.imageOrNull())
        writeColumns(row, source, ColumnTable::FirstImage, ColumnTable::LastImage);
    return row;
}

void AddGeneral(GridModel &grid, const FileRecord &record, int selectedDriveType)
{
    if (grid.appendRow(gridRowOf(record, selectedDriveType)) < 0) {
        ErrorLog::append(Failure{35602, QStringLiteral("Key is not unique in collection"), QStringLiteral("Quillfen")});
        return;
    }
    if (!record.documentProblem.isEmpty())
        ErrorLog::append(documentFailure(record));
    if (record.imageAsked && !record.image.ok)
        ErrorLog::append(record.image.failure);
}
