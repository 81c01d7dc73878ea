#include "export/FoundFileLine.h"

#include "core/FileNameBytes.h"
#include "export/ExportLines.h"

namespace ExportLines {

QString recordLine(const FileRecord &record, const QList<int> &columns, int selectedDriveType)
{
    return FileValues(record.path, record.factsOrNull(), selectedDriveType, record.documentOrNull(),
                      record.imageOrNull())
        .line(columns);
}

QString foundFileLine(const QByteArray &nativePath, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath, ReadProblems *problems)
{
    // Only what the chosen columns show is read: an export of the paths alone costs no
    // more than the walk that found them.
    const FileRecord record = readFileRecord(nativePath, RecordNeeds::of(columns), problems);
    if (shownPath)
        *shownPath = record.path;
    return recordLine(record, columns, selectedDriveType);
}

QString foundFileLine(const QString &path, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath, ReadProblems *problems)
{
    return foundFileLine(FileNameBytes::encoded(path), columns, selectedDriveType, shownPath, problems);
}

} // namespace ExportLines
