/*
 * Drives TotalFiles with a fresh, unstopped state and a yielder that does nothing, then strips the
 * folder from each found path.
 */
#include "support/WalkedFiles.h"

#include "core/Yielder.h"
#include "search/FolderWalk.h"

QStringList walkedFiles(const QString &folder, SearchRequest request)
{
    ProgramState state;
    state.StopRequested = false;
    state.SearchStartTime = QTime::currentTime();
    request.folder = folder;
    if (request.patterns.isEmpty())
        request.patterns = QStringList{QStringLiteral("*")};
    request.includeSubfolders = true;
    WalkProgress progress;
    Yielder yielder([] {});
    FoundFiles found;
    int fileCount = 0;
    const Failure failure = TotalFiles(request, found, fileCount, state, progress, yielder);
    // A failure only warns; the files found before it are still returned.
    if (failure.isFailure())
        qWarning("walk failed: %s", qPrintable(failure.description));
    QStringList paths;
    // FoundFiles counts from 1. mid(folder.size() + 1) drops the folder and its slash, so with
    // folder "/t", "/t/a/b.txt" becomes "a/b.txt".
    for (int p = 1; p <= found.count(); ++p)
        paths.append(found.at(p).mid(folder.size() + 1));
    return paths;
}
