#pragma once

#include <QString>

// The text target path: where both writers put the caret-delimited file and where the
// workbook conversion looks for it, derived from the name chosen in the save dialog.
//
// The file-name part is put in upper case and every ".XLS" in it becomes ".TXT"
// ("/home/ana/Result.xls" gives "/home/ana/RESULT.TXT", "Result.doc" gives "RESULT.DOC").
// The folder part is kept exactly as chosen: on a file system that tells case apart an
// upper-cased folder ("/HOME/ANA") would not exist, and a folder named "Reports.xls" is the
// folder the user picked, not "REPORTS.TXT".
QString TextTargetPath(const QString &chosenName);
