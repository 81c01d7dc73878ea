#include "export/WriteFoundFiles.h"

#include "export/ExportFileList.h"
#include "export/FieldSink.h"
#include "export/FoundFileLine.h"
#include "export/LineSink.h"

FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, FieldSink &sink, FoundFileSteps &steps)
{
    // Only what the chosen columns show is read: an export of the paths alone costs no
    // more than the walk that found them.
    const RecordNeeds needs = RecordNeeds::of(columns);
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
        const FileRecord record = readFileRecord(path, needs, &steps);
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
