#pragma once

#include "export/Workbook.h"

#include <QString>
#include <QStringList>

class ProcessRunner;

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
