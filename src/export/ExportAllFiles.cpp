/*
 * Writes the caret text file for every entry of the found-file list: the header line, then one
 * line per file through writeFoundFiles, with WindowSteps handing that loop the window's Stop
 * flag, its yields and its labels. Each line goes through LineSinks to the text file and, when
 * alsoTo is given, to that sink as well. Problems come back in the ExportResult as a status and a
 * message for the window.
 */
#include "export/ExportWriters.h"

#include "export/ExportFileList.h"
#include "export/ExportLines.h"
#include "export/ExportReporter.h"
#include "export/ExportTarget.h"
#include "export/LineSink.h"
#include "export/WriteFoundFiles.h"
#include "metadata/ResultColumns.h"
#include "platform/TextFiles.h"
#include "core/ProgramState.h"

namespace {

// The window's side of the loop: its Stop button, its yields and its labels.
class WindowSteps : public FoundFileSteps
{
public:
    WindowSteps(const ProgramState &state, ExportReporter &reporter) : m_state(state), m_reporter(reporter) {}

    // Read anew on each call, so a Stop clicked during the preceding yield is seen.
    bool stopRequested() override { return m_state.StopRequested; }
    void yield() override { m_reporter.yield(); }
    void written(int position, const FileRecord &record) override
    {
        m_reporter.setFileNameLabel(record.path);
        m_reporter.setProgressValue(position);
        m_reporter.setCountLabel(ExportTexts::fileCount(position));
    }

private:
    const ProgramState &m_state;
    ExportReporter &m_reporter;
};

} // namespace

ExportResult ExportAllFiles(const ExportFileList &files, const QString &chosenName,
                            const ExportChoice &choice, int selectedDriveType,
                            const ProgramState &state, ExportReporter &reporter, LineSink *alsoTo)
{
    ExportResult result;
    result.textPath = TextTargetPath(chosenName);

    const int count = files.count();
    // Returns before any file is opened, so an empty list creates or overwrites nothing.
    if (count <= 0) {
        result.status = ExportResult::NoData;
        result.message = {ExportTexts::noDataToExport(), ExportMessage::Information};
        return result;
    }

    TextFileWriter writer;
    if (!writer.open(result.textPath, TextFileWriter::Create)) {
        result.status = ExportResult::FileNotWritten;
        result.message = {ExportTexts::fileNotWritten(result.textPath, writer.errorString()),
                          ExportMessage::Critical};
        return result;
    }
    LineSinkOver<TextFileWriter> text(writer);
    LineSinks sinks;
    sinks.add(text, result.textPath);
    if (alsoTo)
        sinks.add(*alsoTo, QString());
    bool stored = sinks.writeLine(ExportLines::headerLine(choice.columns, ResultColumns::headerText));
    reporter.setProgressRange(0, count);

    if (stored) {
        WindowSteps steps(state, reporter);
        const FoundFilesWritten written = writeFoundFiles(files, 1, choice.columns, selectedDriveType, sinks, steps);
        result.stopped = written.stopped;
        // Positions start at 1, so one is taken off next: a next of 11 gives a progress value of
        // 10.
        result.progressValue = written.next - 1;
        stored = !written.sinkFailed;
    }

    // close() is tested first so that the file is closed even when a write already failed; either
    // failure gives FileNotWritten.
    if (!writer.close() || !stored) {
        result.status = ExportResult::FileNotWritten;
        result.message = {ExportTexts::fileNotWritten(result.textPath, writer.errorString()),
                          ExportMessage::Critical};
        return result;
    }
    reporter.setCountLabel(QString::number(count));
    reporter.setFileNameLabel(ExportTexts::finished());
    return result;
}
