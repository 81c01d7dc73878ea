/*
 * Finds the rows whose Extension cell matches an entry and gathers them into runs of consecutive
 * rows in a single pass, calling the optional hook after each row.
 */
#include "results/ExtensionRows.h"

#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"

namespace ExtensionRows {

bool matches(const QString &extensionCell, const QString &entry)
{
    return QString::compare(extensionCell.trimmed(), entry.trimmed(), Qt::CaseInsensitive) == 0;
}

Runs of(const GridModel &grid, const QString &entry, const std::function<void()> &afterRow)
{
    const QString wanted = entry.trimmed();
    Runs runs;
    for (int row = 0; row < grid.rows(); ++row) {
        if (matches(grid.cellText(row, ResultColumns::Extension), wanted)) {
            // A match directly after the last run's end extends that run, so matches on rows 3, 4,
            // 5 and 8 give the runs (3,5) and (8,8).
            if (!runs.empty() && runs.back().second == row - 1)
                runs.back().second = row;
            else
                runs.emplace_back(row, row);
        }
        if (afterRow)
            afterRow();
    }
    return runs;
}

} // namespace ExtensionRows
