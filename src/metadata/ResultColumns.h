#pragma once

#include <QString>
#include <QStringList>

class GridModel;

// The fixed catalogue of the results grid: 42 columns. Column n (1-based) is the grid's
// column n; column 1 is the row text and column n >= 2 is cell n - 1. Column 42 is the
// hidden working column of the sort.
namespace ResultColumns {

constexpr int ColumnCount = 42;
constexpr int WorkingCell = 41;

// Cell numbers (column n - 1) that the row builder and the fillers write.
enum Cell {
    Name = 1, Type, Extension, Location, UrlToFile, Size, Created, Modified, Accessed, Attributes,
    DocTitle = 11, Subject, Author, Keywords, Template, PageCount, WordCount, CharacterCount,
    Paragraphs, Lines, Comments, LastSavedBy, RevisionNo, ApplicationName, CompanyName,
    DateOfCreation, DateLastSaved, DateLastPrinted, EditTime, Version, LinkDirty, Creator,
    Width = 33, Height, HorizontalRes, VerticalRes, BitDepth, ColorRep, Compression, TifPageCount
};

// Header text of column n (1..42); the 42nd is empty.
QString headerText(int n);
// The 42 header texts in order.
QStringList headerTexts();

} // namespace ResultColumns

// Removes every column of the grid and adds the 42 of the catalogue; the first 41 take the
// grid's default width, the working column has width 0. The Url column looks like a link:
// bold, blue, with "Click to open file" as its tip.
void AddColumnHeaders(GridModel &grid);
