#pragma once

#include "export/ConvertToWorkbook.h"
#include "export/XlsxSheetWriter.h"

#include <QString>

#include <functional>

// The chosen name asks for an .xlsx workbook, which the program writes itself; any other
// name goes to the .xls conversion.
bool isXlsxName(const QString &name);

// Writes the text file that a writer has written for chosenName (at TextTargetPath of it)
// as an .xlsx workbook at chosenName, its sheet named as the conversion names it, and
// removes the text file once the workbook is in place; no other program is needed. The
// result and its messages are those of ConvertToWorkbook: a text of more lines than a
// sheet holds is kept and no workbook written, a failed write keeps the text file, and an
// existing workbook is replaced only by a finished one.
// yield is called every few thousand lines, to keep a window painted.
WorkbookResult WriteXlsxWorkbook(const QString &chosenName, const std::function<void()> &yield = {},
                                 qint64 sheetRows = WorkbookLimits::XlsxSheetRows);
