#pragma once

#include "metadata/FileRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ExportLines {

// The line that the export of all files writes for a file's record.
QString recordLine(const FileRecord &record, const QList<int> &columns, int selectedDriveType);

// The line for the found file at path, its values read afresh, as far as the chosen
// columns show them (RecordNeeds::of). A file that can no longer be read still gets its
// line, with what its path tells. shownPath, when given, receives the path the window
// shows while the line is built. The file is opened by nativePath; the line holds its
// decoded text (core/FileNameBytes.h).
QString foundFileLine(const QByteArray &nativePath, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath = nullptr, ReadProblems *problems = nullptr);
// The same for a path given as text (UTF-8).
QString foundFileLine(const QString &path, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath = nullptr, ReadProblems *problems = nullptr);

} // namespace ExportLines
