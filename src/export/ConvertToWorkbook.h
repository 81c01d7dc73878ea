#pragma once

#include "export/ExportMessage.h"

#include <QString>
#include <QStringList>

class ProcessRunner;

// What the workbook conversion did. The window shows message when it is not empty, in
// place of its success message whenever status is not Converted.
struct WorkbookResult
{
    enum Status {
        Converted,           // the workbook is at the chosen name; the text file is gone
        ConverterNotFound,   // no soffice: "Microsoft Excel not Found"; the text file is gone
        TooManyRows,         // more lines than a sheet holds: the text file is kept, no workbook
        TextFileMissing,     // nothing to convert at the text target path
        Failed,              // the converter failed or hung: the text file is kept
        Stopped,             // the caller stopped the conversion: the text file is kept
    };

    Status status = Failed;
    QString workbookPath;    // the chosen name
    QString textPath;        // the text target path
    qint64 lineCount = 0;    // lines of the text file, the header included
    QString detail;          // the converter's error lines or what went wrong, for the curious
    ExportMessage message;

    bool isConverted() const { return status == Converted; }
};

namespace WorkbookLimits {
// An Excel 97-2003 sheet holds this many rows; the converter drops the rest silently.
constexpr qint64 SheetRows = 65536;
// Longest a conversion may take before its process group is ended: start-up costs a few
// seconds and a full sheet about ten more, so this only catches a converter that hangs.
constexpr int TimeoutMs = 180000;
} // namespace WorkbookLimits

namespace WorkbookTexts {
// "Microsoft Excel not Found", and that an .xlsx workbook needs no other program
QString converterNotFound();
QString tooManyRows(qint64 lineCount, const QString &textPath, qint64 sheetRows = WorkbookLimits::SheetRows);
QString failed(const QString &textPath, const QString &detail);
QString textFileMissing(const QString &textPath);
QString stopped();   // "The conversion was stopped; no workbook was written."
} // namespace WorkbookTexts

// Turns the caret-delimited text file that a writer has written for chosenName (at
// TextTargetPath(chosenName)) into an Excel 97-2003 workbook at chosenName, through
// LibreOffice Calc run headless with a private throw-away profile. Carets and tabs
// separate fields, consecutive separators are not merged, the double quote encloses
// text, every column has the general format, and formulas are not evaluated.
//
// An existing file at chosenName is replaced only by a finished workbook: whenever no
// workbook comes out, it stays as it was.
WorkbookResult ConvertToWorkbook(const QString &chosenName, ProcessRunner &runner,
                                 int timeoutMs = WorkbookLimits::TimeoutMs);
// The same with the real converter.
WorkbookResult ConvertToWorkbook(const QString &chosenName);

// The same conversion for a text file that lies anywhere (the command-line export's
// output): the text file at textPath is read and always kept; the workbook goes to
// workbookPath, its sheet named as ConvertToWorkbook names it for that name. An existing
// file at workbookPath is replaced only by a finished workbook.
WorkbookResult ConvertTextFileToWorkbook(const QString &textPath, const QString &workbookPath,
                                         ProcessRunner &runner, int timeoutMs = WorkbookLimits::TimeoutMs);
WorkbookResult ConvertTextFileToWorkbook(const QString &textPath, const QString &workbookPath);

// The converter's arguments, for the tests and for anyone who runs it by hand.
QString WorkbookFilterOptions();
QStringList WorkbookConverterArguments(const QString &profileFolder, const QString &outputFolder,
                                       const QString &inputFile);
// The sheet name the text file gives: its name without the last extension, characters a
// sheet name cannot hold replaced by "_", at most 31 characters; "Sheet1" when empty.
QString WorkbookSheetName(const QString &textPath);
