#include "metadata/ColumnTable.h"

#include "metadata/ImageInfo.h"
#include "metadata/ResultColumns.h"
#include "metadata/RowValues.h"
#include "metadata/SortKeys.h"
#include "metadata/DateTexts.h"
#include "platform/FileFacts.h"
#include "platform/Volumes.h"

#include <QDateTime>

namespace ColumnTable {

namespace {

using Text = QString (*)(const Source &);

struct Column
{
    Text grid;
    Text key;        // null: the column has no key
    Text exported;   // null: the export writes what the grid shows
};

// Which of the file's dates a date column shows. Reading a file on a CD-ROM records no
// access, so the Accessed column stays empty for that drive.
template <QDateTime FileFacts::*when>
QDateTime dateOf(const Source &s)
{
    if (!s.facts)
        return QDateTime();
    if (when == &FileFacts::accessed && s.selectedDriveType == DriveType::CdRom)
        return QDateTime();
    return s.facts->*when;
}

// The grid shows a fixed short form and sorts by the key of exactly what it shows; the
// export writes the platform's standard date-time text, seconds included.
template <QDateTime FileFacts::*when>
constexpr Column dateColumn()
{
    return {[](const Source &s) { return RowValues::dateText(dateOf<when>(s)); },
            [](const Source &s) { return RowValues::dateKey(dateOf<when>(s)); },
            [](const Source &s) { return DateTexts::standard(dateOf<when>(s)); }};
}

template <QString ImageInfo::*field>
QString imageText(const Source &s)
{
    return s.image ? s.image->*field : QString();
}

// The key comes from the text as the cell shows it, so it always matches what is seen.
template <QString ImageInfo::*field>
constexpr Column keyedImageColumn()
{
    return {imageText<field>, [](const Source &s) { return SortKeys::numberKey(imageText<field>(s)); }, nullptr};
}

template <QString ImageInfo::*field>
constexpr Column imageColumn()
{
    return {imageText<field>, nullptr, nullptr};
}

QString title(const Source &s) { return RowValues::title(s.name); }
QString name(const Source &s) { return s.name; }
QString extension(const Source &s) { return RowValues::extension(s.name); }
QString location(const Source &s) { return s.location; }
QString url(const Source &s) { return s.path; }

// The columns past the location come from the file facts; without them they are empty.
QString type(const Source &s)
{
    return s.facts ? s.facts->typeDescription : QString();
}

QString sizeText(const Source &s)
{
    return s.facts ? RowValues::sizeText(RowValues::kilobytes(s.facts->size)) : QString();
}

QString sizeKey(const Source &s)
{
    return s.facts ? SortKeys::numberKey(RowValues::kilobytes(s.facts->size)) : QString();
}

// The export writes the plain number, without the blanks and " KB" that align the grid.
QString sizeNumber(const Source &s)
{
    return s.facts ? QString::number(RowValues::kilobytes(s.facts->size)) : QString();
}

QString attributes(const Source &s)
{
    return s.facts ? RowValues::attributeLetters(s.facts->attributes & 0xFFFF) : QString();
}

const Column kGeneral[LastGeneral - FirstGeneral + 1] = {
    {title, nullptr, nullptr},            // 1
    {name, nullptr, nullptr},             // 2
    {type, nullptr, nullptr},             // 3
    {extension, nullptr, nullptr},        // 4
    {location, nullptr, nullptr},         // 5
    {url, nullptr, nullptr},              // 6 Url to File
    {sizeText, sizeKey, sizeNumber},      // 7
    dateColumn<&FileFacts::created>(),    // 8
    dateColumn<&FileFacts::modified>(),   // 9
    dateColumn<&FileFacts::accessed>(),   // 10
    {attributes, nullptr, nullptr},       // 11
};

// Colour representation and compression are words, never sorted by a key; the bit depth
// is a word too, and numberKey keeps such a text as its own key.
const Column kImage[LastImage - FirstImage + 1] = {
    keyedImageColumn<&ImageInfo::width>(),                  // 34
    keyedImageColumn<&ImageInfo::height>(),                 // 35
    keyedImageColumn<&ImageInfo::horizontalResolution>(),   // 36
    keyedImageColumn<&ImageInfo::verticalResolution>(),     // 37
    keyedImageColumn<&ImageInfo::imageType>(),              // 38 Bit Depth
    imageColumn<&ImageInfo::colourRepresentation>(),        // 39
    imageColumn<&ImageInfo::compression>(),                 // 40
    keyedImageColumn<&ImageInfo::pageCount>(),              // 41 Page Count(TIF)
};

static_assert(FirstImage == ResultColumns::Width + 1 && LastImage == ResultColumns::TifPageCount + 1,
              "the image columns are cells Width to TifPageCount");
static_assert(LastGeneral == ResultColumns::Attributes + 1, "the general columns end with Attributes");

const Column *columnOf(int n)
{
    if (n >= FirstGeneral && n <= LastGeneral)
        return &kGeneral[n - FirstGeneral];
    if (n >= FirstImage && n <= LastImage)
        return &kImage[n - FirstImage];
    return nullptr;
}

QString locationOf(const QString &path)
{
    return path.left(qMax<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 1));
}

} // namespace

Source::Source(const QString &foundPath, const FileFacts *fileFacts, int driveType, const ImageInfo *imageInfo)
    : path(fileFacts ? fileFacts->path : foundPath)
    , name(fileFacts ? fileFacts->name : foundPath.mid(foundPath.lastIndexOf(QLatin1Char('/')) + 1))
    , location(fileFacts ? fileFacts->parentFolder : locationOf(foundPath))
    , facts(fileFacts)
    , selectedDriveType(driveType)
    , image(imageInfo)
{
}

bool holds(int n)
{
    return columnOf(n) != nullptr;
}

QString gridText(const Source &source, int n)
{
    const Column *column = columnOf(n);
    return column ? column->grid(source) : QString();
}

bool hasKey(int n)
{
    const Column *column = columnOf(n);
    return column && column->key;
}

QString gridKey(const Source &source, int n)
{
    const Column *column = columnOf(n);
    return column && column->key ? column->key(source) : QString();
}

QString exportText(const Source &source, int n)
{
    const Column *column = columnOf(n);
    if (!column)
        return QString();
    return (column->exported ? column->exported : column->grid)(source);
}

} // namespace ColumnTable
