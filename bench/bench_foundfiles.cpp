// Memory of the found-file list for a million paths against their raw UTF-8 bytes (target:
// at most about 1.3 times), with a QStringList of the same paths as the peer. Both are
// measured twice: as the list reports itself (FoundFiles::memoryBytes) and as the heap
// grew while it was filled (glibc's mallinfo2, which counts allocator overhead too).
//   <build>/bin/bench_foundfiles [count]
// Needs nothing beyond the build.

#include "search/FoundFiles.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

namespace {

// Paths as a walk of a home folder gives them: a few folder levels, mixed names, some
// accented letters, 30 to 90 bytes long.
QString pathOf(int i)
{
    static const char *const folders[] = {"Documents", "Pictures/2003", "Projects/quillfen/src",
                                          "Music", "r\xC3\xA9sum\xC3\xA9s", "Downloads/old stuff"};
    static const char *const extensions[] = {"doc", "txt", "xls", "jpg", "tif", "pdf"};
    return QStringLiteral("/home/user%1/%2/folder %3/report_%4.%5")
        .arg(i % 7)
        .arg(QString::fromUtf8(folders[i % 6]))
        .arg(i / 1000)
        .arg(i * 7919 % 1000003)
        .arg(QLatin1String(extensions[i % 5]));
}

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;

    qint64 utf8Bytes = 0;
    for (int i = 0; i < count; ++i)
        utf8Bytes += pathOf(i).toUtf8().size();

    QElapsedTimer timer;
    const qint64 heapBeforeOurs = heapInUse();
    timer.start();
    FoundFiles found;
    for (int i = 0; i < count; ++i)
        found.append(pathOf(i));
    const qint64 appendNs = timer.nsecsElapsed();
    const qint64 oursHeap = heapInUse() - heapBeforeOurs;

    timer.restart();
    qint64 readBytes = 0;
    for (int p = 1; p <= found.count(); ++p)
        readBytes += found.at(p).size();
    const qint64 readNs = timer.nsecsElapsed();

    const qint64 heapBeforePeer = heapInUse();
    QStringList peer;
    for (int i = 0; i < count; ++i)
        peer.append(pathOf(i));
    const qint64 peerHeap = heapInUse() - heapBeforePeer;

    // The time of pathOf() is in both fill times; only the ratio of memory is the target.
    std::printf("%d paths, %lld UTF-8 bytes (%.1f a path)\n", count, static_cast<long long>(utf8Bytes),
                double(utf8Bytes) / count);
    std::printf("FoundFiles: memoryBytes %lld (ratio %.3f), heap growth %lld (ratio %.3f); target <= 1.3\n",
                static_cast<long long>(found.memoryBytes()), double(found.memoryBytes()) / utf8Bytes,
                static_cast<long long>(oursHeap), double(oursHeap) / utf8Bytes);
    std::printf("QStringList: heap growth %lld (ratio %.3f)\n", static_cast<long long>(peerHeap),
                double(peerHeap) / utf8Bytes);
    std::printf("FoundFiles: append %.0f ns a path (path text made included), at() %.0f ns a path (%lld chars read)\n",
                double(appendNs) / count, double(readNs) / count, static_cast<long long>(readBytes));
    return 0;
}
