/*
 * Turns a found file's record into the chosen columns' values, either as a list or as one caret
 * line. It builds a FileValues from the record's path, its facts, document and image parts, each
 * of which may be null, and the selected drive type.
 */
#include "export/FoundFileLine.h"

#include "export/ExportLines.h"

namespace ExportLines {

namespace {

FileValues valuesOf(const FileRecord &record, int selectedDriveType)
{
    return FileValues(record.path, record.factsOrNull(), selectedDriveType, record.documentOrNull(),
                      record.imageOrNull());
}

} // namespace

QStringList recordValues(const FileRecord &record, const QList<int> &columns, int selectedDriveType)
{
    return valuesOf(record, selectedDriveType).values(columns);
}

QString recordLine(const FileRecord &record, const QList<int> &columns, int selectedDriveType)
{
    return valuesOf(record, selectedDriveType).line(columns);
}

} // namespace ExportLines
