// quillfen-export against exiftool -csv -r on files like the ones users have (see
// RealisticFiles.h): camera JPEGs with big EXIF blocks, multi-page and tiled TIFFs, an
// animated GIF, BMP and PCX pictures, and LibreOffice documents with long property sets.
// The set holds COPIES files, each kind in its own folder, in the mix a user's folders
// have (photos most, then documents); each folder is also timed alone, so that a kind that
// costs more than the rest shows. Both programs run as whole processes and are timed
// alike (one warm-up, then the best of three); both read every file and all 41 columns'
// worth of tags. Target: at least 100 times exiftool's throughput.
//
//   build/bin/bench_real_files [FOLDER] [COPIES]
// FOLDER keeps the originals and the set between runs (made when missing; default: a
// temporary folder); COPIES defaults to 2200. Needs exiftool and LibreOffice's soffice.
#include "CopySets.h"
#include "ProcessTiming.h"
#include "RealisticFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace ProcessTiming;

namespace {

// The kinds of file, and how many of every 22 files are of each.
struct Kind
{
    const char *original;
    int share;
};
const Kind kinds[] = {
    {"IMG_0001.JPG", 5}, {"IMG_0002.JPG", 2}, {"scan-8-pages.tif", 2}, {"tiled.tif", 1}, {"animated.gif", 2},
    {"screenshot.bmp", 1}, {"palette.bmp", 1}, {"scan.pcx", 1}, {"report.doc", 3}, {"budget.xls", 2},
    {"slides.ppt", 2},
};

struct Compared
{
    Measured ours, peer;
    qint64 files = 0;
};

Compared compare(const QString &tool, const QString &exif, const QString &folder, const QString &out)
{
    Compared c;
    c.ours = timed({tool, QStringLiteral("-r"), folder}, out);
    c.files = lineCount(out) - 1;
    c.peer = timed(exiftool(exif, folder), out);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString tool = quillfenExport();
    const QString exif = exiftoolOrSay();
    if (exif.isEmpty())
        return 1;
    QTemporaryDir temporary;
    const QString root = app.arguments().value(1, temporary.path());
    const int copies = app.arguments().value(2, QStringLiteral("2200")).toInt();
    const QString originals = root + QStringLiteral("/originals");
    const QString set = root + QStringLiteral("/set-%1").arg(copies);
    if (!QFile::exists(originals + QStringLiteral("/slides.ppt"))) {
        std::printf("making the original files in %s ...\n", qPrintable(originals));
        if (!RealisticFiles::makeOriginals(originals))
            return 1;
    }
    const auto folderOf = [&set](const QString &source) -> QString { return set + QLatin1Char('/') + QFileInfo(source).completeBaseName(); };
    if (!CopySets::makeKindSet(originals, copies, kinds, folderOf, CopySets::Copies::Files))
        return 1;
    std::printf("originals:\n");
    for (const Kind &kind : kinds) {
        std::printf("  %-18s %9lld bytes\n", kind.original,
                    QFileInfo(originals + QLatin1Char('/') + QLatin1String(kind.original)).size());
    }

    const QString out = temporary.filePath(QStringLiteral("out.txt"));
    std::printf("every time below: %s; all 41 columns\n", timing);
    const Measured startUp = timed({exif, QStringLiteral("-ver")});
    std::printf("exiftool start-up alone (exiftool -ver): %.3f s\n", startUp.seconds);
    std::printf("%-16s %6s %12s %12s %8s\n", "folder", "files", "ours us/file", "exif us/file", "ratio");
    for (const QFileInfo &folder : QDir(set).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const Compared c = compare(tool, exif, folder.filePath(), out);
        std::printf("%-16s %6lld %12.1f %12.1f %7.1fx\n", qPrintable(folder.fileName()), c.files,
                    c.ours.seconds * 1e6 / c.files, c.peer.seconds * 1e6 / c.files, c.peer.seconds / c.ours.seconds);
    }
    const Compared all = compare(tool, exif, set, out);
    std::printf("whole set: %lld files, quillfen-export %.3f s (%.0f files/s, peak %ld KB), exiftool %.2f s "
                "(%.0f files/s)\n",
                all.files, all.ours.seconds, all.files / all.ours.seconds, all.ours.peakKb, all.peer.seconds,
                all.files / all.peer.seconds);
    std::printf("throughput ratio quillfen-export / exiftool: %.1fx (target: at least 100x)\n",
                all.peer.seconds / all.ours.seconds);
    return 0;
}
