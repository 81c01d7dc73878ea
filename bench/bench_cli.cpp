// quillfen-export against its peers on the same folders, in one run:
//   - the 200,000 plain files of bench/make-tree.sh: the tool's time against find printing
//     the same paths with their sizes and three dates (target: at most 1.5 times find's),
//     and against exiftool -csv -r;
//   - 10,000 documents and images (copies of the fixtures in tests/data): files per second
//     against exiftool -csv -r (target: at least 50 times exiftool's);
//   - the tool's peak memory (ru_maxrss of the process) on trees of 10,000, 50,000 and
//     200,000 files: it writes each file's line as the walk finds it, so the peak should
//     not grow with the tree.
// Every program runs as a whole process and is timed alike: one warm-up run, then the
// best of three; exiftool's start-up (Perl and its modules) is printed apart.
//
//   build/bin/bench_cli [PLAIN_TREE]
// PLAIN_TREE is a tree made by bench/make-tree.sh; without it one is made in a temporary
// folder (about 5 s, 800 MB of inodes). Needs find (findutils) and, for the exiftool ratios,
// exiftool (apt-get install libimage-exiftool-perl); make-tree.sh needs bash and awk, and the
// 50,000-file tree is made of hard links with cp -al (coreutils).
#include "CopySets.h"
#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace ProcessTiming;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A run takes many minutes; each figure shows as soon as it is measured, also in a log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/quillfen-export");
    const QString exif = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("out.txt"));

    QString plain = app.arguments().value(1);
    if (plain.isEmpty()) {
        plain = work.filePath(QStringLiteral("plain"));
        std::printf("making the plain tree with bench/make-tree.sh ...\n");
        std::fflush(stdout);
        QProcess::execute(QStringLiteral(QUILLFEN_SOURCE_DIR "/bench/make-tree.sh"), {plain});
    }
    const QString documents = work.filePath(QStringLiteral("documents"));
    CopySets::copyFixtures(documents, 10000, {"documents", "images"});

    // --- plain files: the tool against find printing paths, sizes and dates
    const QStringList find = QStringList{QStringLiteral("find"), plain}
        + strings({"(", "-name", "$RECYCLE.BIN", "-o", "-name", "RECYCLER", ")", "-prune", "-o", "-type", "f",
                  "-printf", "%p^%s^%t^%a^%c\n"});
    const QStringList ours = {tool, QStringLiteral("-r"), QStringLiteral("-c"),
                              QStringLiteral("Url to File,Size,Created,Modified,Accessed"), plain};
    std::printf("every time below: %s\n", timing);
    if (!exif.isEmpty()) {
        const Measured startUp = timed({exif, QStringLiteral("-ver")});
        std::printf("exiftool start-up alone (exiftool -ver): %.3f s\n", startUp.seconds);
    }
    const Measured byFind = timed(find, out);
    const qint64 findLines = lineCount(out);
    const Measured byTool = timed(ours, out);
    const qint64 toolLines = lineCount(out) - 1;
    std::printf("plain tree %s\n", qPrintable(plain));
    std::printf("  find -printf path, size, 3 dates: %.2f s, %lld files\n", byFind.seconds, findLines);
    std::printf("  quillfen-export, the same 5 columns: %.2f s, %lld files\n", byTool.seconds, toolLines);
    std::printf("  time ratio quillfen-export / find: %.2f (target: at most 1.5)\n", byTool.seconds / byFind.seconds);
    const Measured allPlain = timed({tool, QStringLiteral("-r"), plain}, out);
    const qint64 allPlainLines = lineCount(out) - 1;
    std::printf("  quillfen-export, all 41 columns: %.2f s, %lld files, peak %ld KB\n", allPlain.seconds,
                allPlainLines, allPlain.peakKb);
    if (!exif.isEmpty()) {
        const Measured byExif = timed(exiftool(exif, plain), out);
        std::printf("  exiftool -csv -r: %.2f s, %lld lines, peak %ld KB\n", byExif.seconds, lineCount(out),
                    byExif.peakKb);
        std::printf("  time ratio exiftool / quillfen-export (41 columns): %.1fx\n", byExif.seconds / allPlain.seconds);
    }

    // --- documents and images: the tool against exiftool
    std::printf("documents and images: 10000 copies of the fixtures in 100 folders\n");
    const Measured docs = timed({tool, QStringLiteral("-r"), documents}, out);
    const qint64 docLines = lineCount(out);
    std::printf("  quillfen-export, all 41 columns: %.3f s, %.0f files/s, peak %ld KB (%lld lines, "
                "values with line breaks included)\n",
                docs.seconds, 10000 / docs.seconds, docs.peakKb, docLines);
    if (exif.isEmpty()) {
        std::printf("exiftool not found (apt-get install libimage-exiftool-perl): no ratios\n");
    } else {
        const Measured byExif = timed(exiftool(exif, documents), out);
        std::printf("  exiftool -csv -r: %.2f s, %.0f files/s (%lld lines)\n", byExif.seconds, 10000 / byExif.seconds,
                    lineCount(out));
        std::printf("  throughput ratio quillfen-export / exiftool: %.1fx (target: at least 50x)\n",
                    byExif.seconds / docs.seconds);
    }

    // --- peak memory as the tree grows: one top folder of the plain tree (10,000 files), five
    // of them (hard links, so the same files), and the whole tree
    const QFileInfoList tops = QDir(plain).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QString five = work.filePath(QStringLiteral("five"));
    QDir().mkpath(five);
    QStringList copy{QStringLiteral("-al")};
    for (int i = 0; i < 5 && i < tops.size(); ++i)
        copy << tops.at(i).filePath();
    QProcess::execute(QStringLiteral("cp"), copy << five);
    std::printf("peak memory of quillfen-export, all 41 columns:\n");
    long first = 0;
    for (const QString &tree : {tops.value(0).filePath(), five, plain}) {
        const Measured m = measure({tool, QStringLiteral("-r"), tree}, out);
        const qint64 files = lineCount(out) - 1;
        if (first == 0)
            first = m.peakKb;
        std::printf("  %6lld files: %ld KB (%+ld KB)\n", files, m.peakKb, m.peakKb - first);
    }
    std::printf("  10000 documents and images: %ld KB\n", docs.peakKb);
    return 0;
}
