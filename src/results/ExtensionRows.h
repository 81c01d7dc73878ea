#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class GridModel;

// The rows of one extension, as the highlight list selects them.
namespace ExtensionRows {

// An Extension cell belongs to a highlight entry when both read the same with their
// surrounding blanks removed and letter case ignored ("doc", "DOC " and "Doc" are one).
bool matches(const QString &extensionCell, const QString &entry);

// Runs of consecutive rows, first and last 0-based row of each, in grid order.
using Runs = std::vector<std::pair<int, int>>;

// The rows whose Extension cell matches entry, as runs; after a sort by Extension they are
// one run. afterRow is called after every row is looked at (the window's yield); the row
// count is read afresh after each call.
Runs of(const GridModel &grid, const QString &entry, const std::function<void()> &afterRow = {});

} // namespace ExtensionRows
