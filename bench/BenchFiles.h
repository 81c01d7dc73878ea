#pragma once

// The mixed folder the metadata benchmarks measure: a third plain files, a third copies of
// the document fixtures, a third copies of the image fixtures (broken ones included).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace BenchFiles {

inline QStringList fixtures(const QString &folder)
{
    QStringList sources;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".py")) && !name.endsWith(QLatin1String(".sh")))
            sources << QDir(folder).filePath(name);
    }
    return sources;
}

inline QStringList makeMixedFolder(const QString &folder, int count)
{
    const QStringList documents = fixtures(QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/documents"));
    const QStringList images = fixtures(QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/images"));
    const QStringList plainNames = {"notes.txt", "data.csv", "archive.zip", "README", "page.html", "script.py"};
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString prefix = QStringLiteral("%1/%2-").arg(folder).arg(i, 6, 10, QLatin1Char('0'));
        QString target;
        if (i % 3 == 0) {
            target = prefix + plainNames.at((i / 3) % plainNames.size());
            QFile f(target);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(100 + (i % 5000), 'x'));
        } else {
            const QStringList &sources = i % 3 == 1 ? documents : images;
            const QString source = sources.at((i / 3) % sources.size());
            target = prefix + QFileInfo(source).fileName();
            QFile::copy(source, target);
        }
        paths << target;
    }
    return paths;
}

} // namespace BenchFiles
