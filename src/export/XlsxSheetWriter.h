#pragma once

#include "export/Workbook.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace ReplacingFile {
class Beside;
}
class ZipStreamWriter;

// Writes an .xlsx workbook of one sheet, one row per export line, as the lines come: the
// line is split at carets and tabs (consecutive separators are not merged) and each field
// becomes the cell SheetCells recognises in it. The sheet is written straight into the
// workbook's ZIP archive as its rows come, compressed at the fastest level, so memory stays
// flat however long the export is and no temporary sheet is written and read again.
//
// The workbook is made in a temporary file beside the target and put in the target's place
// only by finish(); a writer destroyed before that takes its temporary file away, and an
// existing workbook at the target stays as it was.
class XlsxSheetWriter
{
public:
    // sheetRows: the rows the sheet may hold; tests pass a small number.
    explicit XlsxSheetWriter(qint64 sheetRows = WorkbookLimits::XlsxSheetRows);
    ~XlsxSheetWriter();
    XlsxSheetWriter(const XlsxSheetWriter &) = delete;
    XlsxSheetWriter &operator=(const XlsxSheetWriter &) = delete;

    // sheetName "History", which Excel reserves, and a name no sheet may have, become "Sheet1".
    bool open(const QString &workbookPath, const QString &sheetName);
    // False once a line could not be stored. A line past the sheet's last row is counted
    // and not stored; finish() then refuses.
    bool writeLine(const QString &line);
    // Closes the workbook and puts it at the target. False, with errorString() saying why,
    // when anything failed or the lines did not fit; the target is then as it was.
    bool finish();

    qint64 lineCount() const { return m_lines; }
    bool tooManyLines() const { return m_lines > m_sheetRows; }
    QString errorString() const { return m_error; }
    // Where the workbook is made until finish() puts it in place.
    QString temporaryPath() const;

private:
    bool fail(const QString &why);
    bool failWriting();
    void abandon();
    bool flushSheet(bool always);

    qint64 m_sheetRows;
    std::unique_ptr<ReplacingFile::Beside> m_beside;
    int m_fd = -1;
    std::unique_ptr<ZipStreamWriter> m_zip;
    QByteArray m_sheet;          // rows of the sheet's XML not yet compressed
    QByteArray m_sheetName;      // as the workbook part names it, escaped
    QString m_target;
    qint64 m_lines = 0;
    int m_year = 0;
    QString m_error;
};
