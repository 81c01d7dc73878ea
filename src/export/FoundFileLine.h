#pragma once

#include "metadata/FileRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ExportLines {

// The values that the export of all files writes for a file's record: the chosen columns'
// values, as far as the record holds them (a file that could not be read gives what its
// path tells), before any format's escaping.
QStringList recordValues(const FileRecord &record, const QList<int> &columns, int selectedDriveType);

// The same values as the caret line of the export.
QString recordLine(const FileRecord &record, const QList<int> &columns, int selectedDriveType);

} // namespace ExportLines
