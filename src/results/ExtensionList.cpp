#include "results/ExtensionList.h"

#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"

#include <QSet>

#include <algorithm>

QString properCase(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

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
        entries.append(properCase(extension));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return entries;
}
