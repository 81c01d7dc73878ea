/*
 * Maps the catalogue's 1-based column numbers to header texts and sets up a grid's columns from
 * them. headerText indexes the text table with n - 1 and gives an empty string outside
 * 1..ColumnCount. headerTexts and AddColumnHeaders both read the texts through it.
 */
#include "metadata/ResultColumns.h"

#include "platform/GridModel.h"

#include <array>

namespace {
// Entry n - 1 holds column n's header; the last entry is the working column's empty header.
const std::array<const char *, ResultColumns::ColumnCount> kHeaders = {
    "Title", "Name", "Type", "Extension", "Location", "Url to File", "Size", "Created",
    "Modified", "Accessed", "Attributes", "DocTitle", "Subject", "Author", "Keywords",
    "Template", "Page Count", "Word Count", "Character Count", "Paragraphs", "Lines",
    "Comments", "Last Saved By", "Revision No", "Application Name", "Company Name",
    "Date Of Creation", "Date Last Saved", "Date Last Printed", "Edit Time(min)", "Version",
    "Link Dirty?", "Creator", "Width", "Height", "Horizontal Res", "Vertical Res",
    "Bit Depth", "Color Rep.", "Compression", "Page Count(TIF)", ""};
} // namespace

namespace ResultColumns {

QString headerText(int n)
{
    if (n < 1 || n > ColumnCount)
        return QString();
    return QString::fromLatin1(kHeaders[size_t(n - 1)]);
}

QStringList headerTexts()
{
    QStringList texts;
    texts.reserve(ColumnCount);
    for (int n = 1; n <= ColumnCount; ++n)
        texts.append(headerText(n));
    return texts;
}

} // namespace ResultColumns

void AddColumnHeaders(GridModel &grid)
{
    grid.clearColumns();
    // Columns 1..41 keep the grid's default width; column 42 is added apart with width 0, which
    // hides it.
    for (int n = 1; n < ResultColumns::ColumnCount; ++n)
        grid.addColumn(ResultColumns::headerText(n));
    grid.addColumn(ResultColumns::headerText(ResultColumns::ColumnCount), 0);
    // Every row's Url cell is a link that opens its file.
    GridModel::ColumnStyle link;
    link.bold = true;
    link.colour = 0xFF0000FF;
    link.toolTip = QStringLiteral("Click to open file");
    // Cell UrlToFile is 5, so its grid column is 6: "Url to File".
    grid.setColumnStyle(ResultColumns::UrlToFile + 1, link);
}
