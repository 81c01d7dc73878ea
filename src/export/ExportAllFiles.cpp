#include "export/ExportWriters.h"

#include "export/ExportFileList.h"
#include "export/ExportLines.h"
#include "export/ExportReporter.h"
#include "export/ExportTarget.h"
#include "export/FoundFileLine.h"
#include "metadata/ResultColumns.h"
#include "platform/TextFiles.h"
#include "core/ProgramState.h"

ExportResult ExportAllFiles(const ExportFileList &files, const QString &chosenName,
                            const ExportChoice &choice, int selectedDriveType,
                            const ProgramState &state, ExportReporter &reporter)
{
    ExportResult result;
    result.textPath = TextTargetPath(chosenName);

    const int count = files.count();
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
    bool stored = writer.writeLine(ExportLines::headerLine(choice.columns, ResultColumns::headerText));
    reporter.setProgressRange(0, count);

    for (int k = 1; k <= count && stored; ++k) {
        if (state.StopRequested) {
            result.stopped = true;
            break;
        }
        reporter.yield();
        QString shownPath;
        const QString line = ExportLines::foundFileLine(files.pathBytes(k), choice.columns, selectedDriveType, &shownPath);
        reporter.setFileNameLabel(shownPath);
        stored = writer.writeLine(line);
        reporter.setProgressValue(k);
        reporter.setCountLabel(ExportTexts::fileCount(k));
        result.progressValue = k;
    }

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
