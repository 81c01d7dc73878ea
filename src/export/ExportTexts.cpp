/*
 * Builds the texts of the export's messages; each function returns a new string and keeps no
 * state.
 */
#include "export/ExportWriters.h"

namespace ExportTexts {

QString noDataToExport()
{
    return QStringLiteral("There Is No Data To Export");
}

QString fileNotWritten(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("The export file could not be written:\n%1").arg(path);
    // An empty reason adds nothing, so the text ends with the path; otherwise a blank line
    // separates the path from the reason.
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

QString selectedRowCount(int row)
{
    return QString(10, QLatin1Char(' ')) + QStringLiteral("Total Files Exported : ") + QString::number(row);
}

QString fileCount(int position)
{
    return QStringLiteral("Total Files Exported : ") + QString::number(position);
}

QString finished()
{
    return QStringLiteral("Finished!");
}

} // namespace ExportTexts
