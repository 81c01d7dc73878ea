#include "export/ExportLines.h"

#include "metadata/DocumentCells.h"
#include "metadata/DocumentInfo.h"
#include "platform/GridModel.h"

namespace ExportLines {

namespace {

const QLatin1Char kSeparator('^');

// One pass for both characters, and no call for each value: every value of every line
// comes here.
bool hasLineBreak(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// The step of a value that belongs to the caret format alone; the CSV and JSON Lines
// writers take the value before it. A line break inside a value (a document's comments
// often hold several, a Linux file name may hold one) would end the export line there:
// one file would become several lines and the workbook several rows. It becomes a blank,
// as in the error log. Carets and tabs inside a value stay as they are: the format has no
// quoting, and the window's export has always written them so.
void appendField(QString &line, const QString &value)
{
    if (!hasLineBreak(value)) {
        line += QStringView(value);
        return;
    }
    QString blanked = value;
    blanked.replace(QLatin1String("\r\n"), QLatin1String(" "));
    blanked.replace(QLatin1Char('\n'), QLatin1Char(' '));
    blanked.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line += blanked;
}

} // namespace

QString caretLine(const QStringList &values)
{
    // The line's whole length up front: one allocation a line, made by the thread that
    // writes it, and no growing copies (a value handed over whole would otherwise become
    // the line's buffer, and be grown where it was allocated).
    qsizetype length = values.size();
    for (const QString &value : values)
        length += value.size();
    QString line;
    line.reserve(length);
    bool first = true;
    for (const QString &value : values) {
        if (!first)
            line += kSeparator;
        first = false;
        appendField(line, value);
    }
    return line;
}

namespace {

template <class ValueOf>
QString joined(const QList<int> &columns, ValueOf valueOf)
{
    QString line;
    bool first = true;
    for (const int n : columns) {
        if (!first)
            line += kSeparator;
        first = false;
        appendField(line, valueOf(n));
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

QStringList FileValues::values(const QList<int> &columns) const
{
    QStringList values;
    values.reserve(columns.size());
    for (const int n : columns)
        values << value(n);
    return values;
}

QString FileValues::line(const QList<int> &columns) const
{
    return joined(columns, [this](int n) { return value(n); });
}

} // namespace ExportLines
