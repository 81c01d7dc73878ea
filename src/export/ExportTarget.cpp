/*
 * Only the part after the last slash is upper-cased; with no slash lastIndexOf gives -1, so the
 * folder is empty.
 */
#include "export/ExportTarget.h"

QString TextTargetPath(const QString &chosenName)
{
    const qsizetype slash = chosenName.lastIndexOf(QLatin1Char('/'));
    const QString folder = chosenName.left(slash + 1);
    QString name = chosenName.mid(slash + 1).toUpper();
    name.replace(QLatin1String(".XLS"), QLatin1String(".TXT"));
    return folder + name;
}
