#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Told of every found file whose facts or properties could not be read while its line was
// built. The window passes none (its export reports nothing per file); the command-line
// export passes one that names each such file on standard error.
class ExportProblems
{
public:
    virtual ~ExportProblems() = default;
    virtual void fileNotRead(const QString &path, const QString &reason) = 0;
};

namespace ExportLines {

// The line that the export of all files writes for the found file at path, its values read
// afresh, as far as the chosen columns show them: the file facts, and the document or
// image properties for a file of those types. Columns that the path alone gives read
// nothing. A file that can no longer be read still gets its line, with what its path tells.
// shownPath, when given, receives the path the window shows while the line is built.
// The file is opened by nativePath; the line holds its decoded text (core/FileNameBytes.h).
QString foundFileLine(const QByteArray &nativePath, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath = nullptr, ExportProblems *problems = nullptr);
// The same for a path given as text (UTF-8).
QString foundFileLine(const QString &path, const QList<int> &columns, int selectedDriveType,
                      QString *shownPath = nullptr, ExportProblems *problems = nullptr);

} // namespace ExportLines
