#pragma once

#include "export/ExportTarget.h"
#include "export/ProcessRunner.h"
#include "export/Workbook.h"
#include "export/WorkbookFiles.h"

// The .xlsx workbook for chosen, made as the window makes it: the lines of the export's
// text file (at TextTargetPath(chosen)) go to the workbook as they come, and the text file
// is the window's temporary.
inline WorkbookResult xlsxFromText(const QString &chosen, qint64 sheetRows = WorkbookLimits::XlsxSheetRows)
{
    WorkbookTarget workbook(chosen, TextTargetPath(chosen), WorkbookTarget::TextFile::Temporary, sheetRows);
    workbook.open();
    WorkbookFiles::forEachLine(TextTargetPath(chosen), [&](const QString &line) {
        return workbook.reportingAtFinish().writeLine(line);
    });
    SystemProcessRunner runner;
    return workbook.finish(runner);
}
