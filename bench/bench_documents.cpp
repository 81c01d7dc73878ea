// Files per second that GetDocumentInfo reads from a folder of office documents, against
// exiftool reading the summary properties of the same files in one call. Both sides get one
// warm-up run and the best of three; exiftool's start-up is timed apart.
//
// Needs exiftool (Debian: libimage-exiftool-perl) on the PATH.
// Usage: bench_documents [file count, default 2000] [fixture folder]
// The folder of copies is made from tests/data/documents (every .doc, .xls and .ppt,
// broken ones included, in turn) in a temporary folder and removed at the end.
#include "core/LocalZone.h"
#include "metadata/DocumentReader.h"

#include "BenchFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void readAll(const QStringList &files, qsizetype *checksum)
{
    for (const QString &file : files) {
        const DocumentInfo info = GetDocumentInfo(file);
        *checksum += info.title.size() + info.pageCount.size() + info.dateLastSaved.size();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts: the zone read once, not at every local time.
    LocalZone::readOncePerRun();
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const QString fixtures = argc > 2
        ? QString::fromLocal8Bit(argv[2])
        : QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/documents");
    const QFileInfoList sources =
        QDir(fixtures).entryInfoList(BenchFiles::strings({"*.doc", "*.xls", "*.ppt"}), QDir::Files, QDir::Name);
    if (sources.isEmpty() || count <= 0) {
        std::fprintf(stderr, "need fixtures in %s\n", qPrintable(fixtures));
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

    qsizetype checksum = 0;
    const double ours = BenchFiles::bestSeconds([&] { readAll(files, &checksum); });
    std::printf("documents: %lld files, %.1f MB (copies of %lld fixtures), checksum %lld\n",
                qlonglong(files.size()), bytes / 1e6, qlonglong(sources.size()), qlonglong(checksum));
    std::printf("GetDocumentInfo, in-process (%s): %.1f ms, %.0f files/s\n", BenchFiles::timingNote(), ours * 1e3,
                files.size() / ours);
    // exiftool: the same files, one call, only the summary property groups.
    return BenchFiles::compareWithExiftool(BenchFiles::strings({"-q", "-q", "-j", "-FlashPix:All"}), dir.path(),
                                           files.size(), ours, "GetDocumentInfo");
}
