/*
 * Turns an export into a workbook by one of two routes, fixed from the chosen name when a
 * WorkbookTarget is built. An .xlsx name streams the export's lines into an XlsxSheetWriter
 * between open() and finish(). Any other name leaves writeLine() idle and has finish() hand the
 * complete text file to the converter. Either route ends in a WorkbookResult that
 * settledWorkbook() fills with its status, detail and the matching warning text from
 * WorkbookTexts. The calls go open(), then writeLine() for each line, then finish() once.
 */
#include "export/Workbook.h"

#include "export/ConvertToWorkbook.h"
#include "export/ExportTarget.h"
#include "export/WorkbookFiles.h"
#include "export/XlsxSheetWriter.h"
#include "platform/FileFacts.h"

namespace WorkbookTexts {

QString converterNotFound()
{
    // The .xls workbook needs LibreOffice Calc; the .xlsx one is written without it.
    return QStringLiteral("Microsoft Excel not Found\n\n"
                          "An Excel Workbook (*.xlsx) needs no other program: save the export under a name ending in .xlsx.");
}

QString tooManyRows(qint64 lineCount, const QString &textPath, qint64 sheetRows)
{
    // The placeholders take lineCount, sheetRows and textPath in that order, so 70000 lines
    // against 65536 rows reads "The export has 70000 lines, more than the 65536 rows ...".
    return QStringLiteral("The export has %1 lines, more than the %2 rows a workbook sheet holds, "
                          "so no workbook was written.\nThe complete export is kept as a text file:\n%3")
        .arg(lineCount)
        .arg(sheetRows)
        .arg(textPath);
}

QString failed(const QString &textPath, const QString &detail)
{
    QString text = QStringLiteral("The workbook could not be written.\nThe export is kept as a text file:\n%1")
                       .arg(textPath);
    // An empty detail adds nothing, so the message then ends at the path; otherwise the detail
    // follows after a blank line.
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    return text;
}

QString textFileMissing(const QString &textPath)
{
    return QStringLiteral("The workbook could not be written: the export text file is missing:\n%1")
        .arg(textPath);
}

QString stopped()
{
    return QStringLiteral("The conversion was stopped; no workbook was written.");
}

} // namespace WorkbookTexts

WorkbookResult settledWorkbook(WorkbookResult result, WorkbookResult::Status status, const QString &detail, qint64 sheetRows)
{
    result.status = status;
    result.detail = detail;
    // Converted leaves message as the caller passed it in, so the window keeps its own success
    // text; sheetRows is read only for TooManyRows.
    switch (status) {
    case WorkbookResult::Converted:
        break;
    case WorkbookResult::ConverterNotFound:
        result.message = {WorkbookTexts::converterNotFound(), ExportMessage::Warning};
        break;
    case WorkbookResult::TooManyRows:
        result.message = {WorkbookTexts::tooManyRows(result.lineCount, result.textPath, sheetRows), ExportMessage::Warning};
        break;
    case WorkbookResult::TextFileMissing:
        result.message = {WorkbookTexts::textFileMissing(result.textPath), ExportMessage::Warning};
        break;
    case WorkbookResult::Failed:
        result.message = {WorkbookTexts::failed(result.textPath, detail), ExportMessage::Warning};
        break;
    case WorkbookResult::Stopped:
        result.message = {WorkbookTexts::stopped(), ExportMessage::Warning};
        break;
    }
    return result;
}

bool isXlsxName(const QString &name)
{
    return name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

QString WorkbookSheetName(const QString &textPath)
{
    // With no '/' lastIndexOf gives -1 and the whole path is kept; then only the last extension
    // goes, so "/tmp/out/list.v2.txt" gives "list.v2" and ".txt" gives an empty name that ends as
    // "Sheet1".
    QString name = textPath.mid(textPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar &c : name) {
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    }
    // At most 31 UTF-16 units stay; when the 31st is the first half of a surrogate pair only 30
    // stay, so no pair is split.
    if (name.size() > 31)
        name.truncate(name.at(30).isHighSurrogate() ? 30 : 31);
    // A sheet name may not begin or end with an apostrophe.
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    if (name.endsWith(QLatin1Char('\'')))
        name[name.size() - 1] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// m_streams is set here from the workbook name and never changes, so open(), writeLine() and
// finish() all take the same route for the object's life.
WorkbookTarget::WorkbookTarget(const QString &workbookPath, const QString &textPath, TextFile text, qint64 sheetRows)
    : m_workbookPath(workbookPath)
    , m_textPath(textPath)
    , m_text(text)
    , m_sheetRows(sheetRows)
    , m_streams(isXlsxName(workbookPath))
{
}

WorkbookTarget::~WorkbookTarget() = default;

bool WorkbookTarget::open()
{
    if (!m_streams)
        return true;
    m_writer = std::make_unique<XlsxSheetWriter>(m_sheetRows);
    // The sheet is named as the conversion names it for the same workbook name.
    return m_writer->open(m_workbookPath, WorkbookSheetName(TextTargetPath(m_workbookPath)));
}

bool WorkbookTarget::writeLine(const QString &line)
{
    // With no writer (a conversion, or an .xlsx workbook whose open() was never called) each line
    // is accepted and dropped; finishXlsx() then reports the missing writer as Failed.
    return !m_writer || m_writer->writeLine(line);
}

QString WorkbookTarget::errorString() const
{
    return m_writer ? m_writer->errorString() : QString();
}

QString WorkbookTarget::temporaryPath() const
{
    return m_writer ? m_writer->temporaryPath() : QString();
}

WorkbookResult WorkbookTarget::finish(ProcessRunner &runner, int timeoutMs)
{
    if (m_streams)
        return finishXlsx();
    if (m_text == TextFile::Temporary)
        return ConvertToWorkbook(m_workbookPath, runner, timeoutMs);
    return ConvertTextFileToWorkbook(m_textPath, m_workbookPath, runner, timeoutMs);
}

WorkbookResult WorkbookTarget::finishXlsx()
{
    WorkbookResult result;
    result.workbookPath = m_workbookPath;
    result.textPath = m_textPath;
    if (!m_writer)
        return settledWorkbook(result, WorkbookResult::Failed, QStringLiteral("The workbook was not started."));
    // The count is read before finish(), so a TooManyRows message can still name it.
    result.lineCount = m_writer->lineCount();
    // Asked before the workbook takes its name: a text file that is the workbook stays.
    const bool textIsWorkbook = WorkbookFiles::sameFile(m_textPath, m_workbookPath);
    const bool finished = m_writer->finish();
    if (!finished && m_writer->tooManyLines())
        return settledWorkbook(result, WorkbookResult::TooManyRows, QString(), m_sheetRows);
    if (!finished)
        return settledWorkbook(result, WorkbookResult::Failed, m_writer->errorString());
    // The temporary text file goes only once the workbook is in place; when both paths named one
    // file, that file is now the workbook and stays.
    if (m_text == TextFile::Temporary && !textIsWorkbook)
        deleteFile(m_textPath);
    return settledWorkbook(result, WorkbookResult::Converted);
}
