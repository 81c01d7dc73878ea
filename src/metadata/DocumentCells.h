#pragma once

#include "metadata/DocumentInfo.h"

#include <QString>

class GridModel;

// Where a document's summary properties go in a grid row: cells 11 to 32, with number
// keys for the counts, comments, revision and version and date keys for the three dates.
namespace DocumentCells {

constexpr int First = 11;
constexpr int Last = 32;

// The text of document cell k (First..Last); empty for any other k.
QString text(const DocumentInfo &info, int k);
// The sort key of document cell k; empty for a cell without a key and for an empty cell.
QString key(const DocumentInfo &info, int k);

} // namespace DocumentCells

// Writes the record into the row's cells 11 to 32, in that order, and the sort keys into
// their tags.
void AddDocumentInfo(GridModel &grid, int row, const DocumentInfo &info);
// Reads the file's properties with GetDocumentInfo and writes them into the row.
void AddDocumentInfo(GridModel &grid, int row, const QString &path);
