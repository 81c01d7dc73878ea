#include "export/ExportLines.h"

#include "metadata/DocumentCells.h"
#include "metadata/DocumentInfo.h"
#include "platform/GridModel.h"

namespace ExportLines {

namespace {

const QLatin1Char kSeparator('^');

template <class ValueOf>
QString joined(const QList<int> &columns, ValueOf valueOf)
{
    QString line;
    bool first = true;
    for (const int n : columns) {
        if (!first)
            line += kSeparator;
        first = false;
        line += valueOf(n);
    }
    return line;
}

} // namespace

QString headerLine(const QList<int> &columns, const std::function<QString(int)> &headerText)
{
    return joined(columns, headerText);
}

QString rowLine(const GridModel &grid, int row, const QList<int> &columns)
{
    return joined(columns, [&](int n) {
        if (n == 1)
            return grid.rowText(row);
        // Out-of-range cells read as empty, so a stray column number gives an empty field.
        return (n >= 2 && n <= LastColumn) ? grid.cellText(row, n - 1) : QString();
    });
}

FileValues::FileValues(const QString &path, const FileFacts *facts, int selectedDriveType,
                       const DocumentInfo *document, const ImageInfo *image)
    : m_source(path, facts, selectedDriveType, image)
    , m_document(document)
{
}

QString FileValues::value(int column) const
{
    const int k = column - 1;   // the grid's cell number of the column
    if (k >= DocumentCells::First && k <= DocumentCells::Last)
        return m_document ? DocumentCells::text(*m_document, k) : QString();
    return ColumnTable::exportText(m_source, column);
}

QString FileValues::line(const QList<int> &columns) const
{
    return joined(columns, [this](int n) { return value(n); });
}

} // namespace ExportLines
