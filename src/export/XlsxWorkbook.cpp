/*
 * Turns the text file an export left for the chosen name into a one-sheet .xlsx workbook through
 * XlsxSheetWriter, then deletes the text file. Each way this can stop returns a WorkbookResult
 * whose status and warning say why: text missing, unreadable, too many rows or a failed write.
 */
#include "export/XlsxWorkbook.h"

#include "export/ExportTarget.h"
#include "export/WorkbookFiles.h"
#include "platform/FileFacts.h"

namespace {

// Sets the status to Failed and builds the warning from textPath and detail. Fields the caller
// already filled, such as lineCount, are kept.
WorkbookResult failed(WorkbookResult result, const QString &detail)
{
    result.status = WorkbookResult::Failed;
    result.detail = detail;
    result.message = {WorkbookTexts::failed(result.textPath, detail), ExportMessage::Warning};
    return result;
}

} // namespace

bool isXlsxName(const QString &name)
{
    return name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

WorkbookResult WriteXlsxWorkbook(const QString &chosenName, const std::function<void()> &yield, qint64 sheetRows)
{
    WorkbookResult result;
    result.workbookPath = chosenName;
    result.textPath = TextTargetPath(chosenName);
    if (!fileExists(result.textPath)) {
        result.status = WorkbookResult::TextFileMissing;
        result.message = {WorkbookTexts::textFileMissing(result.textPath), ExportMessage::Warning};
        return result;
    }
    // Counted first, so that an export too long for a sheet costs no half-written workbook.
    result.lineCount = WorkbookFiles::countLines(result.textPath);
    // A negative count is taken to mean that the text could not be read.
    if (result.lineCount < 0)
        return failed(result, QStringLiteral("The text file could not be read."));
    // With sheetRows 3, a text of four lines stops here: no workbook is opened and the text file
    // is kept.
    if (result.lineCount > sheetRows) {
        result.status = WorkbookResult::TooManyRows;
        result.message = {WorkbookTexts::tooManyRows(result.lineCount, result.textPath, sheetRows),
                          ExportMessage::Warning};
        return result;
    }

    XlsxSheetWriter writer(sheetRows);
    if (!writer.open(chosenName, WorkbookSheetName(result.textPath)))
        return failed(result, writer.errorString());
    qint64 lines = 0;
    const bool read = WorkbookFiles::forEachLine(result.textPath, [&](const QString &line) {
        if (yield && ++lines % 4096 == 0)
            yield();
        return writer.writeLine(line);
    });
    // An unfinished writer takes its temporary file with it: the target stays as it was.
    if (!read)
        return failed(result, writer.errorString().isEmpty() ? QStringLiteral("The text file could not be read.")
                                                             : writer.errorString());
    if (!writer.finish())
        return failed(result, writer.errorString());
    // The text is deleted only after finish() has put the workbook at the target.
    deleteFile(result.textPath);
    result.status = WorkbookResult::Converted;
    return result;
}
