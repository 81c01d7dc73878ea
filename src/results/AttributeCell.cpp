/*
 * Reads and edits the read-only letter of an Attributes cell as plain text; nothing here touches a
 * file.
 */
#include "results/AttributeCell.h"

namespace AttributeCell {

bool showsReadOnly(const QString &cell)
{
    return cell.contains(QLatin1Char('R'), Qt::CaseInsensitive);
}

QString withReadOnly(const QString &cell)
{
    return cell + QLatin1Char('R');
}

QString withoutReadOnly(const QString &cell)
{
    QString text = cell;
    text.remove(QLatin1Char('R'), Qt::CaseInsensitive);
    return text;
}

} // namespace AttributeCell
