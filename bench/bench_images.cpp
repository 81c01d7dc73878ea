// Files per second that GetImageInfo reads for a folder of images, against exiftool
// reading the same files (the same facts: sizes, resolutions, depth, compression, pages)
// in one call. The folder holds copies of the committed image fixtures, broken ones too.
// Both sides get one warm-up run and the best of three; exiftool's start-up is timed apart.
// Prints both rates and the ratio ours / exiftool.
//
//   build/bin/bench_images [files] [fixture-folder]
// Needs exiftool for the comparison: apt-get install libimage-exiftool-perl
#include "BenchFiles.h"
#include "core/LocalZone.h"
#include "metadata/ImageInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QStringList makeFolder(const QString &fixtures, const QString &folder, int count)
{
    const QStringList sources = BenchFiles::fixtures(fixtures);
    QStringList paths;
    for (int i = 0; i < count && !sources.isEmpty(); ++i) {
        const QString source = sources.at(i % sources.size());
        const QString target = QStringLiteral("%1/%2-%3").arg(folder).arg(i, 5, 10, QLatin1Char('0'))
                                   .arg(QFileInfo(source).fileName());
        QFile::copy(source, target);
        paths << target;
    }
    return paths;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts: the zone read once, not at every local time.
    LocalZone::readOncePerRun();
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const QString fixtures = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/images");
    QTemporaryDir dir;
    const QStringList paths = makeFolder(fixtures, dir.path(), count);
    if (paths.isEmpty()) {
        std::fprintf(stderr, "no fixtures in %s\n", qPrintable(fixtures));
        return 1;
    }

    int ok = 0;
    const double oursSeconds = BenchFiles::bestSeconds([&] {
        ok = 0;
        for (const QString &p : paths)
            ok += GetImageInfo(p).ok ? 1 : 0;
    });
    std::printf("files: %lld (%d read as images, %lld failures)\n", qlonglong(paths.size()), ok,
                qlonglong(paths.size() - ok));
    std::printf("GetImageInfo, in-process (%s): %.4f s, %.0f files/s, %.1f us/file\n", BenchFiles::timingNote(),
                oursSeconds, paths.size() / oursSeconds, oursSeconds * 1e6 / paths.size());

    return BenchFiles::compareWithExiftool({QStringLiteral("-q"), QStringLiteral("-q"), QStringLiteral("-m"),
                          QStringLiteral("-s"), QStringLiteral("-ImageWidth"), QStringLiteral("-ImageHeight"),
                          QStringLiteral("-XResolution"), QStringLiteral("-YResolution"),
                          QStringLiteral("-BitsPerSample"), QStringLiteral("-ColorComponents"),
                          QStringLiteral("-Compression"), QStringLiteral("-PageCount")},
                                         dir.path(), paths.size(), oursSeconds, "GetImageInfo");
}
