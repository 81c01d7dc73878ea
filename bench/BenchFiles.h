#pragma once

// The mixed folder the metadata benchmarks measure: a third plain files, a third copies of
// the document fixtures, a third copies of the image fixtures (broken ones included).
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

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


// Runs exiftool once with these arguments over the files, prints its rate and the ratio
// ours / exiftool against the target of 50; the exit code for main (0 without exiftool).
inline int compareWithExiftool(const QStringList &arguments, qsizetype files, double oursRate, const char *ours)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty()) {
        std::printf("exiftool not found (apt-get install libimage-exiftool-perl): no ratio\n");
        return 0;
    }
    QProcess peer;
    peer.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    peer.start(exiftool, arguments);
    if (!peer.waitForFinished(-1) || peer.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "exiftool did not run\n");
        return 1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double rate = files / seconds;
    std::printf("exiftool (one call): %.3f s, %.0f files/s, %.1f us/file\n", seconds, rate, seconds * 1e6 / files);
    std::printf("ratio %s / exiftool: %.1fx (target: at least 50x)\n", ours, oursRate / rate);
    return 0;
}

} // namespace BenchFiles
