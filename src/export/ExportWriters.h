#pragma once

#include "export/ExportChoice.h"
#include "export/ExportMessage.h"

#include <QList>
#include <QString>

class ExportFileList;
class ExportReporter;
class GridModel;
class LineSink;
struct ProgramState;

// What a writer did. The window shows message when it is not empty; otherwise the export
// ran (completely or up to a Stop) and the success message follows with progressValue.
struct ExportResult
{
    enum Status {
        Written,          // the file holds the header and the lines gone through
        NoData,           // Export All with an empty found-file list: no file was created
        FileNotWritten,   // the file could not be created or a line could not be stored
    };

    Status status = Written;
    int progressValue = 0;   // the progress bar's last value: rows or files gone through
    bool stopped = false;    // StopRequested ended the loop early
    QString textPath;        // the text target path (TextTargetPath of the chosen name)
    ExportMessage message;

    bool isWritten() const { return status == Written; }
};

// The message texts, exactly as shown.
namespace ExportTexts {
QString noDataToExport();                       // "There Is No Data To Export"
QString fileNotWritten(const QString &path, const QString &reason);
QString selectedRowCount(int row);              // ten blanks, "Total Files Exported : ", row
QString fileCount(int position);                // "Total Files Exported : ", position
QString finished();                             // "Finished!"
} // namespace ExportTexts

// Writes the header line and the lines of the selected rows of the grid, in the grid's
// present order, to the text target path of chosenName. selectedRows are 0-based row
// indexes of the grid (any order). Tests state.StopRequested before each row and calls
// reporter.yield() once per row; a row removed meanwhile is skipped. Every line also goes
// to alsoTo when given (the workbook written as the lines come).
ExportResult ExportSelectedRows(const GridModel &grid, const QList<int> &selectedRows,
                                const QString &chosenName, const ExportChoice &choice,
                                const ProgramState &state, ExportReporter &reporter, LineSink *alsoTo = nullptr);

// Writes the header line and one line per entry of files, each file's values read afresh
// from the file system and the document and image readers. selectedDriveType is the drive
// type of the drive list's current entry (DriveType): for a CD-ROM drive the Accessed
// field stays empty. An empty list gives status NoData and its message, and no file. Every
// line also goes to alsoTo when given.
ExportResult ExportAllFiles(const ExportFileList &files, const QString &chosenName,
                            const ExportChoice &choice, int selectedDriveType,
                            const ProgramState &state, ExportReporter &reporter, LineSink *alsoTo = nullptr);
