#include "export/ExportWriters.h"

#include "export/ExportFileList.h"
#include "export/ExportLines.h"
#include "export/ExportReporter.h"
#include "export/ExportTarget.h"
#include "metadata/DocumentInfo.h"
#include "metadata/DocumentReader.h"
#include "metadata/ImageInfo.h"
#include "metadata/ResultColumns.h"
#include "metadata/RowValues.h"
#include "platform/FileFacts.h"
#include "platform/TextFiles.h"
#include "shell/ProgramState.h"

namespace {

// The line of the file at path, its values read afresh. A file that can no longer be read
// (deleted or moved since it was found) still gets its line, with what its path tells,
// so that the export lists every found file.
QString lineOf(const QString &path, const QList<int> &columns, int selectedDriveType, QString &shownPath)
{
    FileFacts facts;
    if (!readFileFacts(path, facts)) {
        shownPath = path;
        return ExportLines::FileValues(path, nullptr, selectedDriveType, nullptr, nullptr).line(columns);
    }
    shownPath = facts.path;

    // The readers run for every file of their types, ticked columns or not, as the grid's
    // row builder runs them.
    const QString type = RowValues::typeWord(facts.name);
    DocumentInfo document;
    const bool isDocument = RowValues::isDocumentType(type);
    if (isDocument)
        document = GetDocumentInfo(facts.path);
    ImageInfoResult image;
    if (RowValues::isImageType(type))
        image = GetImageInfo(facts.path);

    // A failed image read leaves every image field empty, as it leaves the grid's cells.
    return ExportLines::FileValues(path, &facts, selectedDriveType, isDocument ? &document : nullptr,
                                   image.ok ? &image.info : nullptr)
        .line(columns);
}

} // namespace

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
        const QString line = lineOf(files.at(k), choice.columns, selectedDriveType, shownPath);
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
