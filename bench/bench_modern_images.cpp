// quillfen-export against exiftool -csv -r on today's pictures, as users have them: phone
// photos (a 12-megapixel JPEG with a camera's EXIF block, named .jpeg, and the same photo as
// HEIC), an AVIF, web PNGs with an ICC profile and text chunks, a lossy WebP with EXIF and
// an animated WebP. The set holds COPIES files, one folder per kind; each folder is timed
// alone and the whole set once, both programs as whole processes and alike (one warm-up,
// then the best of three). Targets: at least 100 times exiftool's throughput on PNG, WebP
// and JPEG, at least 30 times on HEIC and AVIF.
//
//   build/bin/bench_modern_images [FOLDER] [COPIES] [whole]
// FOLDER keeps the originals and the set between runs (default: a temporary folder);
// COPIES defaults to 19000 (4,000 phone JPEGs, say: a phone's photo folder); the set is
// made of hard links to the originals. "whole" times the whole set as well. Needs exiftool, heif-enc (libheif-examples), cwebp and img2webp
// (webp).
#include "CopySets.h"
#include "ProcessTiming.h"
#include "RealisticFiles.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

using namespace ProcessTiming;

namespace {

struct Kind
{
    const char *original;
    const char *format;
    int share;
};
// Phone photos most, then web pictures.
const Kind kinds[] = {
    {"phone.jpeg", "jpeg", 4}, {"phone.heic", "heic", 4}, {"web.avif", "avif", 2},
    {"web.png", "png", 4},     {"web.webp", "webp", 3},   {"animated.webp", "webp", 2},
};

bool tool(const char *name, const QStringList &arguments)
{
    const QString exe = QStandardPaths::findExecutable(QLatin1String(name));
    if (exe.isEmpty()) {
        std::fprintf(stderr, "%s not found\n", name);
        return false;
    }
    return RealisticFiles::run(exe, arguments);
}

bool makeOriginals(const QString &folder)
{
    QDir().mkpath(folder);
    const QString f = folder + QLatin1Char('/');
    // The phone photo: 4032 x 3024 with a camera's tags, then as HEIC (heif-enc keeps the EXIF).
    const QImage photo = RealisticFiles::photo(4032, 3024, 11);
    if (!photo.save(f + QStringLiteral("phone.jpeg"), "JPEG", 90)
        || !RealisticFiles::addCameraTags(f + QStringLiteral("phone.jpeg"), QString()))
        return false;
    if (!tool("heif-enc", {QStringLiteral("-q"), QStringLiteral("50"), f + QStringLiteral("phone.jpeg"),
                           QStringLiteral("-o"), f + QStringLiteral("phone.heic")}))
        return false;
    // Web pictures: 1920 x 1080.
    const QImage web = RealisticFiles::photo(1920, 1080, 12);
    if (!web.save(f + QStringLiteral("web-source.jpg"), "JPEG", 90)
        || !RealisticFiles::addCameraTags(f + QStringLiteral("web-source.jpg"), QString()))
        return false;
    if (!tool("heif-enc", {QStringLiteral("-A"), QStringLiteral("-p"), QStringLiteral("speed=9"),
                           QStringLiteral("-q"), QStringLiteral("50"), f + QStringLiteral("web-source.jpg"),
                           QStringLiteral("-o"), f + QStringLiteral("web.avif")}))
        return false;
    QImage png = web;
    png.setColorSpace(QColorSpace::SRgb);
    for (int i = 0; i < 10; ++i)
        png.setText(QStringLiteral("Comment%1").arg(i), RealisticFiles::repeated(QStringLiteral("A web picture. "), 2000));
    QImageWriter pngWriter(f + QStringLiteral("web.png"), "png");
    if (!pngWriter.write(png))
        return false;
    if (!tool("cwebp", {QStringLiteral("-quiet"), QStringLiteral("-q"), QStringLiteral("80"), QStringLiteral("-metadata"),
                        QStringLiteral("exif"), f + QStringLiteral("web-source.jpg"), QStringLiteral("-o"),
                        f + QStringLiteral("web.webp")}))
        return false;
    QStringList frames{QStringLiteral("-loop"), QStringLiteral("0"), QStringLiteral("-lossy")};
    for (int i = 0; i < 24; ++i) {
        const QString frame = f + QStringLiteral("frame%1.png").arg(i);
        if (!RealisticFiles::photo(480, 270, 100 + i).save(frame, "PNG"))
            return false;
        frames << frame;
    }
    const bool animated = tool("img2webp", frames << QStringLiteral("-o") << f + QStringLiteral("animated.webp"));
    for (int i = 0; i < 24; ++i)
        QFile::remove(f + QStringLiteral("frame%1.png").arg(i));
    QFile::remove(f + QStringLiteral("web-source.jpg"));
    return animated;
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
    const int copies = app.arguments().value(2, QStringLiteral("19000")).toInt();
    const QString originals = root + QStringLiteral("/originals");
    const QString set = root + QStringLiteral("/set-%1").arg(copies);
    if (!QFile::exists(originals + QStringLiteral("/animated.webp"))) {
        std::printf("making the original files in %s ...\n", qPrintable(originals));
        if (!makeOriginals(originals))
            return 1;
    }
    const auto folderOf = [&set](const QString &source) -> QString {
        return set + QLatin1Char('/') + QFileInfo(source).fileName().replace(QLatin1Char('.'), QLatin1Char('-'));
    };
    if (!CopySets::makeKindSet(originals, copies, kinds, folderOf, CopySets::Copies::HardLinks))
        return 1;
    std::printf("originals:\n");
    for (const Kind &kind : kinds)
        std::printf("  %-14s %9lld bytes\n", kind.original, QFileInfo(originals + QLatin1Char('/') + QLatin1String(kind.original)).size());

    const QString out = temporary.filePath(QStringLiteral("out.txt"));
    std::printf("every time below: %s; all 41 columns\n", timing);
    QDir().mkpath(temporary.path() + QStringLiteral("/empty"));
    const double ourStart = timed({tool, temporary.path() + QStringLiteral("/empty")}).seconds;
    const double peerStart = timed({exif, QStringLiteral("-ver")}).seconds;
    std::printf("start-up alone: quillfen-export (an empty folder) %.3f s, exiftool (-ver) %.3f s\n", ourStart, peerStart);
    // The ratio is of whole processes' wall times; "cpu ratio" compares their user and system
    // time, which holds when other work shares the machine; "net ratio" leaves out each
    // program's start-up, which a folder of a few hundred files does not outweigh.
    std::printf("%-16s %6s %12s %12s %8s %10s %10s %10s\n", "kind", "files", "ours us/file", "exif us/file", "ratio",
                "widths", "cpu ratio", "net ratio");
    for (const QFileInfo &folder : QDir(set).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const Measured all = timed({tool, QStringLiteral("-r"), folder.filePath()}, out);
        const qint64 files = lineCount(out) - 1;
        // Rows whose Width cell (the 34th) is filled: a reader that failed shows here.
        QFile text(out);
        qint64 widths = 0;
        if (text.open(QIODevice::ReadOnly)) {
            text.readLine();
            while (!text.atEnd()) {
                const QList<QByteArray> cells = text.readLine().split('^');
                widths += cells.size() > 33 && !cells[33].isEmpty() ? 1 : 0;
            }
        }
        const Measured peer = timed(exiftool(exif, folder.filePath()), out);
        std::printf("%-16s %6lld %12.1f %12.1f %7.1fx %5lld/%lld %9.1fx %9.1fx\n", qPrintable(folder.fileName()), files,
                    all.seconds * 1e6 / files, peer.seconds * 1e6 / files, peer.seconds / all.seconds, widths, files,
                    peer.cpuSeconds / qMax(1e-6, all.cpuSeconds), (peer.seconds - peerStart) / qMax(1e-6, all.seconds - ourStart));
    }
    // The whole set once more, on request: with the default count exiftool takes minutes.
    if (app.arguments().value(3) != QLatin1String("whole"))
        return 0;
    const Measured ours = timed({tool, QStringLiteral("-r"), set}, out);
    const qint64 files = lineCount(out) - 1;
    const Measured peer = timed(exiftool(exif, set), out);
    std::printf("whole set: %lld files, quillfen-export %.3f s (peak %ld KB), exiftool %.2f s: %.1fx\n", files,
                ours.seconds, ours.peakKb, peer.seconds, peer.seconds / ours.seconds);
    return 0;
}
