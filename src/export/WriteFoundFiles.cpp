#include "export/WriteFoundFiles.h"

#include "export/ExportFileList.h"
#include "export/FoundFileLine.h"
#include "export/LineSink.h"
#include "metadata/RecordPrefetch.h"

namespace {

// How long the loop waits for a record before it hands control over again: the window's
// Stop and the command line's Ctrl+C are heard while a slow drive answers.
constexpr std::chrono::milliseconds WaitBetweenYields{10};

} // namespace

FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, LineSink &sink, FoundFileSteps &steps)
{
    // Only what the chosen columns show is read: an export of the paths alone costs no
    // more than the walk that found them.
    const RecordNeeds needs = RecordNeeds::of(columns);
    // The files after the one being written are read meanwhile, in list order; the ones
    // the loop passes over are never read.
    int ahead = from;
    RecordPrefetch reads(
        [&]() -> std::optional<RecordPrefetch::Entry> {
            for (; ahead <= found.count(); ++ahead) {
                QByteArray path = found.pathBytes(ahead);
                if (!steps.skips(path))
                    return RecordPrefetch::Entry{ahead++, std::move(path)};
            }
            return std::nullopt;
        },
        needs, true);

    FoundFilesWritten result;
    result.next = from;
    for (; result.next <= found.count(); ++result.next) {
        if (steps.stopRequested()) {
            result.stopped = true;
            return result;
        }
        steps.yield();
        const QByteArray path = found.pathBytes(result.next);
        if (steps.skips(path))
            continue;
        while (!reads.ready(WaitBetweenYields)) {
            steps.yield();
            if (steps.stopRequested()) {
                result.stopped = true;
                return result;
            }
        }
        std::optional<RecordPrefetch::Taken> taken = reads.take();
        // The reads follow this loop's own order, so the record is this file's; were it
        // not, the file is read here rather than written with another's facts.
        if (!taken || taken->entry.position != result.next) {
            taken = RecordPrefetch::Taken{};
            taken->record = readFileRecord(path, needs, &steps);
        }
        for (const RecordPrefetch::Problem &problem : std::as_const(taken->problems))
            steps.fileNotRead(problem.path, problem.reason);
        const FileRecord &record = taken->record;
        if (!sink.writeLine(ExportLines::recordLine(record, columns, selectedDriveType))) {
            result.sinkFailed = true;
            return result;
        }
        steps.written(result.next, record);
    }
    return result;
}
