#pragma once

#include "metadata/DocumentInfo.h"

#include <QString>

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
