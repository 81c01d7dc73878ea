#pragma once

#include "export/ExportMessage.h"
#include "export/LineSink.h"

#include <QString>

#include <memory>

class ProcessRunner;
class XlsxSheetWriter;

// What finishing a workbook did. The window shows message when it is not empty, in place
// of its success message whenever status is not Converted.
struct WorkbookResult
{
    enum Status {
        Converted,           // the workbook is at the chosen name; the text file is gone
        ConverterNotFound,   // no soffice: "Microsoft Excel not Found"; the text file is gone
        TooManyRows,         // more lines than a sheet holds: the text file is kept, no workbook
        TextFileMissing,     // nothing to convert at the text target path
        Failed,              // the converter or the writer failed: the text file is kept
        Stopped,             // the caller stopped the conversion: the text file is kept
    };

    Status status = Failed;
    QString workbookPath;    // the chosen name
    QString textPath;        // the text target path
    qint64 lineCount = 0;    // lines of the export, the header included
    QString detail;          // the converter's error lines or what went wrong, for the curious
    ExportMessage message;

    bool isConverted() const { return status == Converted; }
};

namespace WorkbookLimits {
// An Excel 97-2003 sheet holds this many rows; the converter drops the rest silently.
constexpr qint64 SheetRows = 65536;
// An .xlsx sheet holds this many rows: the header and 1,048,575 lines of data.
constexpr qint64 XlsxSheetRows = 1048576;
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

// The result with its status, detail and the message the status takes. sheetRows is the
// limit a TooManyRows message names.
WorkbookResult settledWorkbook(WorkbookResult result, WorkbookResult::Status status, const QString &detail = QString(),
                               qint64 sheetRows = WorkbookLimits::SheetRows);

// The chosen name asks for an .xlsx workbook, which the program writes itself; any other
// name goes to the .xls conversion.
bool isXlsxName(const QString &name);

// The sheet name the text file gives: its name without the last extension, characters a
// sheet name cannot hold replaced by "_", at most 31 characters; "Sheet1" when empty.
QString WorkbookSheetName(const QString &textPath);

// The one way an export ends in a workbook, for the window and the command line alike.
// An .xlsx workbook is written as the export's lines come (this is their sink) and put at
// the chosen name by finish(); any other name is converted by LibreOffice Calc from the
// complete text file at finish(). Either way an existing workbook is replaced only by a
// finished one, and what is kept when none comes out is said in the result's message.
class WorkbookTarget : public LineSink
{
public:
    // What becomes of the export's text file once the workbook is in place: the window's
    // is a temporary, removed then (and when no converter is found); the command line's is
    // the user's output, kept.
    enum class TextFile { Temporary, Kept };

    // textPath: where the export's text goes; its name names the sheet. sheetRows: the rows
    // an .xlsx sheet may hold; tests pass a small number.
    WorkbookTarget(const QString &workbookPath, const QString &textPath, TextFile text,
                   qint64 sheetRows = WorkbookLimits::XlsxSheetRows);
    ~WorkbookTarget() override;
    WorkbookTarget(const WorkbookTarget &) = delete;
    WorkbookTarget &operator=(const WorkbookTarget &) = delete;

    bool streams() const { return m_streams; }
    // Starts an .xlsx workbook (nothing to do for a conversion). False when it cannot be
    // started; errorString() says why, and finish() reports it.
    bool open();
    // An .xlsx workbook's next line; ignored for a conversion, which reads the text file.
    // False once a line could not be stored.
    bool writeLine(const QString &line) override;
    QString errorString() const override;
    // The same lines for an export that must go on when the workbook fails: a failure is
    // remembered and finish() reports it, with the text file kept.
    LineSink &reportingAtFinish() { return m_reportingAtFinish; }
    // Where an .xlsx workbook is made until finish() puts it in place (beside it).
    QString temporaryPath() const;

    // Puts the workbook at the chosen name. runner starts the converter (an .xlsx workbook
    // needs none).
    WorkbookResult finish(ProcessRunner &runner, int timeoutMs = WorkbookLimits::TimeoutMs);

private:
    class ReportingAtFinish : public LineSink
    {
    public:
        explicit ReportingAtFinish(WorkbookTarget &target) : m_target(target) {}
        bool writeLine(const QString &line) override
        {
            m_target.writeLine(line);
            return true;
        }
        QString errorString() const override { return QString(); }

    private:
        WorkbookTarget &m_target;
    };

    WorkbookResult finishXlsx();

    QString m_workbookPath;
    QString m_textPath;
    TextFile m_text;
    qint64 m_sheetRows;
    bool m_streams;
    std::unique_ptr<XlsxSheetWriter> m_writer;
    ReportingAtFinish m_reportingAtFinish{*this};
};
