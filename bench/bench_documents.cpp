// Files per second that GetDocumentInfo reads from a folder of office documents, against
// exiftool reading the summary properties of the same files in one call.
//
// Needs exiftool (Debian: libimage-exiftool-perl) on the PATH.
// Usage: bench_documents [file count, default 2000] [fixture folder]
// The folder of copies is made from tests/data/documents (every .doc, .xls and .ppt,
// broken ones included, in turn) in a temporary folder and removed at the end.
#include "metadata/DocumentReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

qint64 readAll(const QStringList &files, qsizetype *checksum)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &file : files) {
        const DocumentInfo info = GetDocumentInfo(file);
        *checksum += info.title.size() + info.pageCount.size() + info.dateLastSaved.size();
    }
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const QString fixtures = argc > 2
        ? QString::fromLocal8Bit(argv[2])
        : QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/data/documents"));
    const QFileInfoList sources =
        QDir(fixtures).entryInfoList({"*.doc", "*.xls", "*.ppt"}, QDir::Files, QDir::Name);
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (sources.isEmpty() || count <= 0 || exiftool.isEmpty()) {
        std::fprintf(stderr, "need fixtures in %s and exiftool on the PATH\n", qPrintable(fixtures));
        return 2;
    }

    QTemporaryDir dir;
    QStringList files;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QFileInfo &source = sources[i % sources.size()];
        const QString copy = dir.filePath(QStringLiteral("%1-%2").arg(i, 5, 10, QLatin1Char('0')).arg(source.fileName()));
        QFile::copy(source.filePath(), copy);
        files << copy;
        bytes += source.size();
    }

    // Ours: one warm-up pass (page cache), then the best of three.
    qsizetype checksum = 0;
    readAll(files, &checksum);
    qint64 ours = std::numeric_limits<qint64>::max();
    for (int pass = 0; pass < 3; ++pass)
        ours = std::min(ours, readAll(files, &checksum));

    // exiftool: the same files, one call, only the summary property groups.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(exiftool, {"-q", "-q", "-j", "-FlashPix:All", dir.path()});
    process.waitForFinished(-1);
    const qint64 theirs = timer.nsecsElapsed();

    const double oursPerSecond = files.size() / (ours / 1e9);
    const double theirsPerSecond = files.size() / (theirs / 1e9);
    std::printf("documents: %lld files, %.1f MB (copies of %lld fixtures), checksum %lld\n",
                qlonglong(files.size()), bytes / 1e6, qlonglong(sources.size()), qlonglong(checksum));
    std::printf("GetDocumentInfo: %8.1f ms  %10.0f files/s (best of 3, warm cache)\n", ours / 1e6, oursPerSecond);
    std::printf("exiftool:        %8.1f ms  %10.0f files/s (one call, exit %d)\n", theirs / 1e6,
                theirsPerSecond, process.exitCode());
    std::printf("ratio: %.1f x exiftool's throughput (target: at least 50)\n", oursPerSecond / theirsPerSecond);
    return 0;
}
