#pragma once

#include <QString>

#include <functional>

// File chores of the workbook conversion.
namespace WorkbookFiles {

// The lines of a text file as a spreadsheet's text import sees them: CR LF, LF and a lone
// CR each end a line, and text after the last line end is a line too. -1 when the file
// cannot be read. Reads in blocks, whatever the file's size.
qint64 countLines(const QString &path);

// Hands each of those lines, decoded from UTF-8 and without its line end, to line, in
// order, until line returns false. False when the file cannot be read or line refused one.
bool forEachLine(const QString &path, const std::function<bool(const QString &)> &line);

// The file starts with the OLE2 compound-file signature that every .xls workbook carries.
bool isCompoundFile(const QString &path);

// Both paths name one existing file (the same device and inode).
bool sameFile(const QString &a, const QString &b);

// Copies the file at from to a new file at to (which must not exist yet), byte for byte
// and made durable; on failure nothing is left at to and error says why.
bool copyFile(const QString &from, const QString &to, QString &error);

// Puts the file at from in to's place in one step, replacing a file there whatever its
// permissions, so that an existing target is never gone before its successor is whole.
// Across file systems the file is first copied beside the target. On failure the target
// is as it was and error says why.
bool moveReplacing(const QString &from, const QString &to, QString &error);

} // namespace WorkbookFiles
