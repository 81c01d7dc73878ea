#pragma once

#include "metadata/FileRecord.h"

#include <QList>
#include <QString>

namespace ExportLines {

// The line that the export of all files writes for a file's record: the chosen columns'
// values, as far as the record holds them (a file that could not be read gives what its
// path tells).
QString recordLine(const FileRecord &record, const QList<int> &columns, int selectedDriveType);

} // namespace ExportLines
