#pragma once

#include "metadata/ColumnTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class GridModel;
struct DocumentInfo;
struct FileFacts;
struct ImageInfo;

// Building the lines of the export file: fields joined by "^", no quoting, no escaping.
namespace ExportLines {

constexpr int FirstColumn = 1;
constexpr int LastColumn = 41;   // the hidden working column 42 is never exported

// The values joined by "^", each as the caret format can carry it (see caretField): the
// one place where a value becomes caret text.
QString caretLine(const QStringList &values);

// The header texts of the columns joined by "^"; headerText gives the text of column n.
QString headerLine(const QList<int> &columns, const std::function<QString(int)> &headerText);

// The line of a grid row: column 1 is the row text, column n >= 2 its cell n - 1.
QString rowLine(const GridModel &grid, int row, const QList<int> &columns);

// The values of one file as the export of all files writes them, read when asked for from
// the column table (general and image columns) and DocumentCells (document columns).
class FileValues
{
public:
    // facts may be null when the file can no longer be read: only the fields that its
    // path alone gives are filled then. document / image may be null: their fields empty.
    FileValues(const QString &path, const FileFacts *facts, int selectedDriveType,
               const DocumentInfo *document, const ImageInfo *image);

    // The value as every format writes it, before any format's own escaping.
    QString value(int column) const;
    QStringList values(const QList<int> &columns) const;
    QString line(const QList<int> &columns) const;

private:
    ColumnTable::Source m_source;
    const DocumentInfo *m_document;
};

} // namespace ExportLines
