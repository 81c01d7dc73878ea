/*
 * Collects the highlight list's entries in one pass over the grid, keeping one entry per
 * case-folded extension, then orders them with a stable case-insensitive sort.
 */
#include "results/ExtensionList.h"

#include "core/TextCase.h"
#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"

#include <QSet>

#include <algorithm>

QStringList extensionEntries(const GridModel &grid)
{
    QStringList entries;
    QSet<QString> seen;
    for (int row = 0; row < grid.rows(); ++row) {
        const QString extension = grid.cellText(row, ResultColumns::Extension).trimmed();
        if (extension.isEmpty())
            continue;
        const QString folded = extension.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        // The entry is proper-cased from the first row's spelling; later spellings of the same
        // extension are skipped through the folded set.
        entries.append(TextCase::properCase(extension, TextCase::WordBreaks::WhiteSpace));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return entries;
}
