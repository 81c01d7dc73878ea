#include "export/ExportLines.h"

#include "metadata/DocumentCells.h"
#include "metadata/DocumentInfo.h"
#include "metadata/ImageInfo.h"
#include "metadata/ResultColumns.h"
#include "metadata/RowValues.h"
#include "platform/DateTexts.h"
#include "platform/FileFacts.h"
#include "platform/GridModel.h"
#include "platform/Volumes.h"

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

QString imageCellText(const ImageInfo &info, int k)
{
    using namespace ResultColumns;
    // The same cells the grid's image filler writes.
    switch (k) {
    case Width: return info.width;
    case Height: return info.height;
    case HorizontalRes: return info.horizontalResolution;
    case VerticalRes: return info.verticalResolution;
    case BitDepth: return info.imageType;
    case ColorRep: return info.colourRepresentation;
    case Compression: return info.compression;
    case TifPageCount: return info.pageCount;
    default: return QString();
    }
}

FileValues::FileValues(const QString &path, const FileFacts *facts, int selectedDriveType,
                       const DocumentInfo *document, const ImageInfo *image)
    : m_path(facts ? facts->path : path)
    , m_name(facts ? facts->name : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1))
    , m_facts(facts)
    , m_driveType(selectedDriveType)
    , m_document(document)
    , m_image(image)
{
}

QString FileValues::value(int column) const
{
    using namespace ResultColumns;
    const int k = column - 1;   // the grid's cell number of the column
    switch (column) {
    case 1:
        return RowValues::title(m_name);
    case Name + 1:
        return m_name;
    case Extension + 1:
        return RowValues::extension(m_name);
    case Location + 1:
        if (m_facts)
            return m_facts->parentFolder;
        return m_path.left(qMax<qsizetype>(m_path.lastIndexOf(QLatin1Char('/')), 1));
    case UrlToFile + 1:
        return m_path;
    default:
        break;
    }
    if (k >= DocumentCells::First && k <= DocumentCells::Last)
        return m_document ? DocumentCells::text(*m_document, k) : QString();
    if (k >= Width && k <= TifPageCount)
        return m_image ? imageCellText(*m_image, k) : QString();
    if (!m_facts)
        return QString();
    switch (k) {
    case Type:
        return m_facts->typeDescription;
    case Size:
        return QString::number(RowValues::kilobytes(m_facts->size));
    case Created:
        return DateTexts::standard(m_facts->created);
    case Modified:
        return DateTexts::standard(m_facts->modified);
    case Accessed:
        // Reading a file on a CD-ROM records no access, so none is shown for that drive.
        return m_driveType == DriveType::CdRom ? QString() : DateTexts::standard(m_facts->accessed);
    case Attributes:
        return RowValues::attributeLetters(m_facts->attributes & 0xFFFF);
    default:
        return QString();
    }
}

QString FileValues::line(const QList<int> &columns) const
{
    return joined(columns, [this](int n) { return value(n); });
}

} // namespace ExportLines
