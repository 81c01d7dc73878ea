#pragma once

#include <QString>

struct FileFacts;
struct ImageInfo;

// The one table of the general columns (1: the title, which is the row's text; 2 to 11:
// cells 1 to 10) and the image columns (34 to 41: cells 33 to 40). For each it gives what
// the grid shows, the key the grid sorts by, and what the export of all files writes, so
// the grid and the export read the same rules. The document columns are DocumentCells'.
namespace ColumnTable {

// What one file's values are read from.
struct Source
{
    // facts may be null when they could not be read: only the columns that the path alone
    // gives are filled then. image may be null: the image columns are empty.
    Source(const QString &path, const FileFacts *facts, int selectedDriveType, const ImageInfo *image);

    QString path;
    QString name;
    QString location;
    const FileFacts *facts;
    int selectedDriveType;   // a CD-ROM drive (4) records no access date
    const ImageInfo *image;
};

constexpr int FirstGeneral = 1;
constexpr int LastGeneral = 11;
constexpr int FirstImage = 34;
constexpr int LastImage = 41;

// Column n is a general or an image column.
bool holds(int n);
// The text the grid shows in column n; empty for a column the table does not hold.
QString gridText(const Source &source, int n);
// Column n sorts by a key kept in its cell's tag.
bool hasKey(int n);
// That key; empty for a column without one.
QString gridKey(const Source &source, int n);
// The text the export of all files writes for column n: the grid's, except for the size
// (the plain number of kilobytes) and the three dates (the standard date-time text).
QString exportText(const Source &source, int n);

} // namespace ColumnTable
