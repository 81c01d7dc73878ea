#include "shell/PatternHistory.h"

#include "platform/TextFiles.h"

#include <QFile>

namespace PatternHistory {

QString fileName()
{
    return QStringLiteral("SearchData.dat");
}

QStringList load(const QString &path)
{
    QStringList entries;
    if (!QFile::exists(path)) {
        QFile created(path);
        created.open(QIODevice::WriteOnly);   // a failure here only means no file yet
    } else {
        TextFiles::readLines(path, entries);
    }
    if (entries.isEmpty())
        entries.append(QStringLiteral("*.*"));
    return entries;
}

bool save(const QString &path, const QStringList &entries)
{
    return TextFiles::replaceWithLines(path, entries);
}

} // namespace PatternHistory
