#pragma once

#include <QList>
#include <QString>

#include <functional>

class GridModel;
struct DocumentInfo;
struct FileFacts;
struct ImageInfo;

// Building the lines of the export file: fields joined by "^", no quoting, no escaping.
namespace ExportLines {

constexpr int FirstColumn = 1;
constexpr int LastColumn = 41;   // the hidden working column 42 is never exported

// The header texts of the columns joined by "^"; headerText gives the text of column n.
QString headerLine(const QList<int> &columns, const std::function<QString(int)> &headerText);

// The line of a grid row: column 1 is the row text, column n >= 2 its cell n - 1.
QString rowLine(const GridModel &grid, int row, const QList<int> &columns);

// The values of one file as the export of all files writes them, read when asked for.
class FileValues
{
public:
    // facts may be null when the file can no longer be read: only the fields that its
    // path alone gives are filled then. document / image may be null: their fields empty.
    FileValues(const QString &path, const FileFacts *facts, int selectedDriveType,
               const DocumentInfo *document, const ImageInfo *image);

    QString value(int column) const;
    QString line(const QList<int> &columns) const;

private:
    QString m_path;
    QString m_name;
    const FileFacts *m_facts;
    int m_driveType;
    const DocumentInfo *m_document;
    const ImageInfo *m_image;
};

// The text the grid shows in image cell k (33..40) for the record; empty for other k.
QString imageCellText(const ImageInfo &info, int k);

} // namespace ExportLines
