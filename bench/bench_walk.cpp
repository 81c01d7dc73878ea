// Compares the folder walk with GNU find on the same tree in the same run, and prints both
// times, their ratio (target: the walk at most 1.2 times find's time) and the longest time
// between two hand-overs of the walk to the window (target: at most 50 ms). Before timing
// it checks that both list the same files.
//   bench/make-tree.sh /tmp/qf-walk-tree        (once; see that script)
//   <build>/bin/bench_walk /tmp/qf-walk-tree
// Needs GNU find (findutils, in every Debian system).
//
// The walk runs as a search does: patterns "*.doc" and "*.txt", subfolders included, no
// date filter, a hand-over that does nothing. find is given the equivalent expression:
// folders whose name holds "RECYCLE" are pruned, names are matched ignoring case, and
// only files count. Its output goes to /dev/null while timed, and the walk's order
// differs from find's, so the lists are compared sorted, each from a run of its own.
// Both are run once before timing, to warm the page cache, then three times each in
// turn; the best time of each is shown.
//
// Then Stop: a walk of a flat folder of 50,000 files (made in a temporary folder) with
// 1,000 patterns that match nothing is stopped from a hand-over 200 ms in, as the Stop
// button does, and the time until the walk returns is shown (target: at most 50 ms).

#include "search/FolderWalk.h"
#include "search/FoundFiles.h"
#include "core/Yielder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList Patterns = {QStringLiteral("*.doc"), QStringLiteral("*.txt")};

QStringList findArguments(const QString &tree, const QString &action)
{
    return {tree, QStringLiteral("-name"), QStringLiteral("*RECYCLE*"), QStringLiteral("-type"),
            QStringLiteral("d"), QStringLiteral("-prune"), QStringLiteral("-o"), QStringLiteral("("),
            QStringLiteral("-iname"), QStringLiteral("*.doc"), QStringLiteral("-o"),
            QStringLiteral("-iname"), QStringLiteral("*.txt"), QStringLiteral(")"),
            QStringLiteral("-type"), QStringLiteral("f"), action};
}

struct WalkRun
{
    qint64 nanoseconds = 0;
    qint64 longestGapNs = 0;
    FoundFiles found;
};

// What a search hands the walk: a fresh state, subfolders included, no date filter.
struct SearchSetup
{
    ProgramState state;
    SearchRequest request;
    WalkProgress progress;
    int fileCount = 0;

    SearchSetup()
    {
        state.StopRequested = false;
        state.SearchStartTime = QTime::currentTime();
        request.includeSubfolders = true;
    }
};

WalkRun runWalk(const QString &tree)
{
    WalkRun run;
    SearchSetup search;
    Yielder yielder([] {});
    QElapsedTimer timer;
    timer.start();
    search.request.folder = tree;
    search.request.patterns = Patterns;
    const Failure failure = TotalFiles(search.request, run.found, search.fileCount, search.state, search.progress, yielder);
    run.nanoseconds = timer.nsecsElapsed();
    run.longestGapNs = yielder.longestGapNs();
    if (failure.isFailure())
        std::fprintf(stderr, "walk failed: %s\n", qPrintable(failure.description));
    return run;
}

qint64 timeFind(const QString &tree)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    find.start(QStringLiteral("find"), findArguments(tree, QStringLiteral("-print")));
    find.waitForFinished(-1);
    return timer.nsecsElapsed();
}

QStringList findList(const QString &tree)
{
    QProcess find;
    find.start(QStringLiteral("find"), findArguments(tree, QStringLiteral("-print0")));
    find.waitForFinished(-1);
    const QByteArray output = find.readAllStandardOutput();
    QStringList paths;
    for (const QByteArray &path : output.split('\0')) {
        if (!path.isEmpty())
            paths.append(QString::fromUtf8(path));
    }
    return paths;
}

} // namespace

// Milliseconds from the stop flag's setting (in a hand-over, 200 ms into the walk) to the
// walk's return, with patterns that match no file of the folder: a flat folder of 50,000
// files, where a pattern pass over one folder is long.
// Prints the figure and returns it (-1: the walk never let Stop in after 200 ms).
double stopAnswer()
{
    QTemporaryDir flat;
    for (int i = 0; i < 50000; ++i) {
        QFile file(flat.filePath(QStringLiteral("file%1.dat").arg(i)));
        file.open(QIODevice::WriteOnly);
    }
    const QString tree = flat.path();
    QStringList patterns;
    for (int i = 0; i < 1000; ++i)
        patterns << QStringLiteral("*.nomatch%1").arg(i);
    SearchSetup search;
    QElapsedTimer clock;
    qint64 stoppedAt = -1;
    Yielder yielder([&] {
        if (stoppedAt < 0 && clock.nsecsElapsed() >= 200'000'000) {
            search.state.StopRequested = true;
            stoppedAt = clock.nsecsElapsed();
        }
    });
    FoundFiles found;
    clock.start();
    search.request.folder = tree;
    search.request.patterns = patterns;
    TotalFiles(search.request, found, search.fileCount, search.state, search.progress, yielder);
    const double answer = stoppedAt < 0 ? -1 : (clock.nsecsElapsed() - stoppedAt) / 1e6;
    if (answer < 0)
        std::printf("stop with 1,000 patterns that match nothing: no hand-over came after 200 ms; the walk ran "
                    "%.0f ms to its end without letting Stop in\n", clock.nsecsElapsed() / 1e6);
    else
        std::printf("stop with 1,000 patterns that match nothing: answered in %.2f ms (target <= 50)\n", answer);
    return answer;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || !QDir(QString::fromLocal8Bit(argv[1])).exists()) {
        std::fprintf(stderr, "usage: %s TREE (made by bench/make-tree.sh)\n", argv[0]);
        return 2;
    }
    // find prints paths as given; the walk joins them with one slash.
    QString tree = QDir::cleanPath(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());

    // Warm-up runs, which also give the lists to compare.
    WalkRun warm = runWalk(tree);
    QStringList ours;
    ours.reserve(warm.found.count());
    for (int p = 1; p <= warm.found.count(); ++p)
        ours.append(warm.found.at(p));
    QStringList theirs = findList(tree);
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    const bool sameCount = ours.size() == theirs.size();
    const bool sameFiles = ours == theirs;
    std::printf("tree %s\n", qPrintable(tree));
    std::printf("files found: walk %lld, find %lld; same list (sorted, duplicates kept): %s\n",
                static_cast<long long>(ours.size()), static_cast<long long>(theirs.size()),
                sameCount && sameFiles ? "yes" : "NO");
    if (!sameFiles) {
        for (qsizetype i = 0, shown = 0; i < std::max(ours.size(), theirs.size()) && shown < 5; ++i) {
            const QString a = ours.value(i);
            const QString b = theirs.value(i);
            if (a != b) {
                std::printf("  first difference at %lld: walk '%s', find '%s'\n",
                            static_cast<long long>(i), qPrintable(a), qPrintable(b));
                ++shown;
                break;
            }
        }
    }
    timeFind(tree);

    qint64 bestWalk = -1;
    qint64 bestFind = -1;
    qint64 longestGap = 0;
    for (int round = 0; round < 3; ++round) {
        const WalkRun run = runWalk(tree);
        const qint64 findTime = timeFind(tree);
        std::printf("round %d: walk %.1f ms, find %.1f ms, longest gap %.2f ms\n", round + 1,
                    run.nanoseconds / 1e6, findTime / 1e6, run.longestGapNs / 1e6);
        bestWalk = bestWalk < 0 ? run.nanoseconds : std::min(bestWalk, run.nanoseconds);
        bestFind = bestFind < 0 ? findTime : std::min(bestFind, findTime);
        longestGap = std::max(longestGap, run.longestGapNs);
    }
    std::printf("best of 3: walk %.1f ms, find %.1f ms, ratio %.2f (target <= 1.20)\n",
                bestWalk / 1e6, bestFind / 1e6, double(bestWalk) / double(bestFind));
    std::printf("longest gap between hand-overs: %.2f ms (target <= 50)\n", longestGap / 1e6);
    stopAnswer();
    return sameCount && sameFiles ? 0 : 1;
}
