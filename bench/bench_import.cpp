// The link-list import:
//   - the review of a link list of [links] mixed files (plain, documents, images): rows per
//     second, against exiftool reading the same files in one call (target: at least 50x),
//     and the longest time the window waited for a hand-over (target: at most 50 ms);
//   - a link file of [lines] lines read into the import dialog's list: the time, and the
//     memory the list and its sorted view keep against the paths' own bytes.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_import [links] [lines]
#include "BenchFiles.h"

#include "core/LocalZone.h"
#include "import/gui/FrmImport.h"
#include "import/gui/ImportRun.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/ProgramFolder.h"
#include "search/FoundFiles.h"
#include "app/gui/FrmMain.h"
#include "shell/gui/FrmMainUi.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString writeLinkFile(const QString &path, const QStringList &paths)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write("Url to File\n");
    for (const QString &p : paths) {
        f.write(p.toUtf8());
        f.write("\n");
    }
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts: the zone read once, not at every local time.
    LocalZone::readOncePerRun();
    QApplication app(argc, argv);
    const int links = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int lines = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000000;
    QTemporaryDir programFolder;
    ProgramFolder::setOverride(programFolder.path());
    QTemporaryDir work;
    const QString tree = work.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree);
    const QStringList paths = BenchFiles::makeMixedFolder(tree, links);

    FrmMain window({});
    window.show();
    ImportRun &run = window.importRun();
    FrmImport &dialog = run.dialog();
    if (dialog.IMportFile(writeLinkFile(work.filePath(QStringLiteral("links.txt")), paths)).isFailure())
        qFatal("cannot read the link file");
    const std::shared_ptr<FoundFiles> list = dialog.GetCollection();
    qint64 longestGap = 0;
    const double seconds = BenchFiles::bestSeconds([&] {
        run.ImportTXTFile(list);
        longestGap = std::max(longestGap, run.longestYieldGapNs());
    });
    const int rows = window.ui().lvwFileList->grid().rows();
    std::printf("review: %d links, %d rows in %.3f s (%s), %.0f rows/s\n", links, rows, seconds,
                BenchFiles::timingNote(), rows / seconds);
    std::printf("longest gap between two hand-overs to the window: %.1f ms (target: at most 50 ms)\n",
                longestGap / 1e6);
    const QStringList options = BenchFiles::gridColumnTags();
    const int exitCode = BenchFiles::compareWithExiftool(options, tree, rows, seconds, "the review");

    // The big link file: one path repeated with a counter, as long as a typical deep path.
    QStringList big;
    big.reserve(lines);
    qsizetype pathBytes = 0;
    for (int i = 0; i < lines; ++i) {
        big << QStringLiteral("/home/user/Documents/projects/archive/2024/report-%1.doc").arg(lines - i, 7, 10,
                                                                                              QLatin1Char('0'));
        pathBytes += big.last().size();
    }
    const QString bigFile = writeLinkFile(work.filePath(QStringLiteral("big.txt")), big);
    big.clear();
    big.squeeze();
    const long before = peakKb();
    QElapsedTimer timer;
    timer.start();
    if (dialog.IMportFile(bigFile).isFailure())
        qFatal("cannot read the big link file");
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("link file of %d lines read into the dialog's list: %.2f s, %d entries shown\n", lines, readSeconds,
                dialog.lstFilesLink->model()->rowCount());
    std::printf("the paths' own bytes: %.1f MB; the list keeps %.1f MB plus 4 bytes an entry for its order; "
                "peak memory grew by %.1f MB while reading and sorting\n",
                pathBytes / 1e6, dialog.GetCollection()->memoryBytes() / 1e6, (peakKb() - before) / 1e3);
    return exitCode;
}
