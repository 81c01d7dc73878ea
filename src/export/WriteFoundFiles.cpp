#include "export/WriteFoundFiles.h"

#include "export/ExportFileList.h"
#include "export/FieldSink.h"
#include "export/FoundFileLine.h"
#include "export/LineSink.h"
#include "metadata/RecordPrefetch.h"

namespace {

// How long the loop waits for a record before it hands control over again: the window's
// Stop and the command line's Ctrl+C are heard while a slow drive answers.
constexpr std::chrono::milliseconds WaitBetweenYields{10};

} // namespace

FoundFileReads::FoundFileReads(const ExportFileList &found, int from, const QList<int> &columns,
                               std::function<bool(const QByteArray &)> skips)
    : m_found(found), m_needs(RecordNeeds::of(columns)), m_skips(std::move(skips)), m_ahead(from)
{
    // The files after the one being written are read meanwhile, in list order; the ones
    // the loop passes over are never read.
    m_reads = std::make_unique<RecordPrefetch>(
        [this]() -> std::optional<RecordPrefetch::Entry> {
            for (; m_ahead <= m_found.count(); ++m_ahead) {
                QByteArray path = m_found.pathBytes(m_ahead);
                if (!m_skips(path))
                    return RecordPrefetch::Entry{m_ahead++, std::move(path)};
            }
            return std::nullopt;
        },
        m_needs, true);
}

FoundFileReads::~FoundFileReads() = default;

void FoundFileReads::restart()
{
    m_ahead = 1;
}

FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, FieldSink &sink, FoundFileSteps &steps)
{
    FoundFileReads reads(found, from, columns, [&steps](const QByteArray &path) { return steps.skips(path); });
    return writeFoundFiles(reads, from, columns, selectedDriveType, sink, steps, true);
}

FoundFilesWritten writeFoundFiles(FoundFileReads &reads, int from, const QList<int> &columns,
                                  int selectedDriveType, FieldSink &sink, FoundFileSteps &steps, bool waitForReads)
{
    // Only what the chosen columns show is read: an export of the paths alone costs no
    // more than the walk that found them.
    const ExportFileList &found = reads.m_found;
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
        if (!waitForReads && !reads.m_reads->ready(std::chrono::milliseconds(0)))
            return result;
        while (!reads.m_reads->ready(WaitBetweenYields)) {
            steps.yield();
            if (steps.stopRequested()) {
                result.stopped = true;
                return result;
            }
        }
        std::optional<RecordPrefetch::Taken> taken = reads.m_reads->take();
        // The reads follow this loop's own order, so the record is this file's; were it
        // not, the file is read here rather than written with another's facts.
        if (!taken || taken->entry.position != result.next) {
            taken = RecordPrefetch::Taken{};
            taken->record = readFileRecord(path, reads.m_needs, &steps);
        }
        for (const RecordPrefetch::Problem &problem : std::as_const(taken->problems))
            steps.fileNotRead(problem.path, problem.reason);
        const FileRecord &record = taken->record;
        if (!sink.writeFields(ExportLines::recordValues(record, columns, selectedDriveType), record.nativePath)) {
            result.sinkFailed = true;
            return result;
        }
        steps.written(result.next, record);
    }
    return result;
}

FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, LineSink &sink, FoundFileSteps &steps)
{
    CaretFields caret(sink);
    return writeFoundFiles(found, from, columns, selectedDriveType, caret, steps);
}
