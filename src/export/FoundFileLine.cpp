#include "export/FoundFileLine.h"

#include "export/ExportLines.h"

namespace ExportLines {

QString recordLine(const FileRecord &record, const QList<int> &columns, int selectedDriveType)
{
    return FileValues(record.path, record.factsOrNull(), selectedDriveType, record.documentOrNull(),
                      record.imageOrNull())
        .line(columns);
}

} // namespace ExportLines
