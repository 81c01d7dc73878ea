/*
 * Writes the header and the grid's selected rows to the caret text file, and to alsoTo when given,
 * while walking every grid row so that the count and the progress bar cover the whole grid. Before
 * each row the Stop flag is tested and the window is given a yield. Rows are matched to the
 * selection by their keys.
 */
#include "export/ExportWriters.h"

#include "export/ExportLines.h"
#include "export/ExportReporter.h"
#include "export/ExportTarget.h"
#include "export/LineSink.h"
#include "metadata/ResultColumns.h"
#include "platform/GridModel.h"
#include "platform/TextFiles.h"
#include "core/ProgramState.h"

#include <QSet>

namespace {

// Taken by value, so the text path, stopped flag and progress value already set are returned with
// the failure.
ExportResult notWritten(ExportResult result, const TextFileWriter &writer)
{
    result.status = ExportResult::FileNotWritten;
    result.message = {ExportTexts::fileNotWritten(result.textPath, writer.errorString()),
                      ExportMessage::Critical};
    return result;
}

} // namespace

ExportResult ExportSelectedRows(const GridModel &grid, const QList<int> &selectedRows,
                                const QString &chosenName, const ExportChoice &choice,
                                const ProgramState &state, ExportReporter &reporter, LineSink *alsoTo)
{
    ExportResult result;
    result.textPath = TextTargetPath(chosenName);

    // The selection is remembered by the rows' keys, not their indexes: window events
    // between two rows may sort the grid or remove rows, and an index would then name
    // another file.
    QSet<QString> selected;
    for (const int row : selectedRows) {
        if (row >= 0 && row < grid.rows())
            selected.insert(grid.rowKey(row));
    }

    TextFileWriter writer;
    if (!writer.open(result.textPath, TextFileWriter::Create))
        return notWritten(result, writer);

    LineSinkOver<TextFileWriter> text(writer);
    LineSinks sinks;
    sinks.add(text, result.textPath);
    if (alsoTo)
        sinks.add(*alsoTo, QString());
    // The row count is taken once: if the grid shrinks from 5 rows to 3, rows 4 and 5 still move
    // the count and the progress.
    const int rows = grid.rows();
    reporter.setProgressRange(0, rows);
    bool stored = sinks.writeLine(
        ExportLines::headerLine(choice.columns, [&grid](int n) { return grid.columnText(n); }));

    for (int j = 1; j <= rows && stored; ++j) {
        // Stop is tested before the yield, so a Stop clicked during it is seen at the next row.
        if (state.StopRequested) {
            result.stopped = true;
            break;
        }
        reporter.yield();
        const int row = j - 1;
        // A row removed meanwhile is skipped; the count and the progress still move on.
        if (row < grid.rows()) {
            if (selected.contains(grid.rowKey(row)))
                stored = sinks.writeLine(ExportLines::rowLine(grid, row, choice.columns));
            reporter.setFileNameLabel(grid.cellText(row, ResultColumns::UrlToFile));
        }
        reporter.setCountLabel(ExportTexts::selectedRowCount(j));
        reporter.setProgressValue(j);
        result.progressValue = j;
    }

    // close() is called first, so the file is closed even after a failed write.
    if (!writer.close() || !stored)
        return notWritten(result, writer);
    reporter.setFileNameLabel(ExportTexts::finished());
    return result;
}
