#pragma once

#include "cli/CliOptions.h"
#include "cli/OwnFile.h"
#include "cli/ProgressLine.h"
#include "export/FieldSink.h"
#include "export/LineSink.h"
#include "metadata/FileRecord.h"
#include "platform/TextFiles.h"
#include "core/ProgramState.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class FormattedFields;
class FoundFiles;
class FoundFileReads;
class QTemporaryDir;
class WorkbookTarget;

// The exit codes of quillfen-export (130 for Ctrl+C and 143 for SIGTERM come from Interrupt).
namespace ExitCode {
enum : int { Done = 0, FilesNotRead = 1, BadUsage = 2, NotWritten = 3 };
}

// One run of quillfen-export: the found files, from a folder walk or a link file, written
// as the window's export of all files writes them, line by line while the walk goes on, so
// that memory stays flat however big the tree is.
class CliRun : public ReadProblems
{
public:
    explicit CliRun(const CliOptions &options);
    ~CliRun() override;

    // Runs and returns the exit code.
    int exec();

    // A found file whose facts or properties could not be read: one line on standard error.
    void fileNotRead(const QString &path, const QString &reason) override;
    // The loop over the found files asks these.
    bool stopRequested();
    bool isOwnFile(const QByteArray &path) const;
    void fileWritten(const QByteArray &nativePath);

private:
    // A path whose exported text is not its name (it is not UTF-8): one line on standard
    // error, naming its bytes.
    void checkPathText(const QByteArray &nativePath);
    bool checkFolder();
    // True, with the reason said, when the output file named by -o exists and is one of
    // the files this export reads: writing it would destroy an input before it is read.
    bool outputIsAnInput(const FoundFiles &links);
    bool openOutput();
    // Writes the header to the output (and to the workbook or its copy); false, with the
    // reason said and the run stopped, when it cannot be stored.
    bool writeHeader();
    // Which of the outputs failed, for the message.
    QString failedName() const;
    bool closeOutput();
    void outputFailed(const QString &what, const QString &why);
    void walkFolder();
    // Writes the lines of the entries of found from m_next on, as long as no stop comes.
    void writePending(const FoundFiles &found);
    // Hands over from the walk: the lines of the files found since the last time whose
    // records are read (all of them once the walk has ended), then the list is emptied
    // (the walk only appends to it) and the progress line brought up to date.
    void handOver(FoundFiles &found, bool walkEnded);
    int convertWorkbook();
    // An .xlsx workbook is written as the lines go, not converted afterwards.
    bool openXlsx();
    qint64 elapsedSeconds() const;
    void say(const QString &text);
    QString outputName() const;
    QString copyName() const;

    const CliOptions &m_options;
    ProgramState m_state;
    int m_driveType = 0;
    ProgressLine m_progress;
    QElapsedTimer m_clock;

    TextFileWriter m_output;
    // The copy the workbook is made from when the export goes to standard output.
    std::unique_ptr<QTemporaryDir> m_copyFolder;
    QString m_copyPath;
    TextFileWriter m_copy;
    // The .xlsx workbook, in place of the copy.
    std::unique_ptr<WorkbookTarget> m_xlsx;
    // Every file goes to the output, then to the copy or the workbook. A caret output
    // shares its lines with them; a CSV or JSON Lines output has its own records, and the
    // workbook or its copy get caret lines, so that the workbook's cells are the same
    // whatever the output's format.
    LineSinkOver<TextFileWriter> m_outputSink{m_output};
    LineSinkOver<TextFileWriter> m_copySink{m_copy};
    LineSinks m_lines;
    CaretFields m_caret{m_lines};
    bool m_caretLines = false;   // m_lines has a sink
    std::unique_ptr<FormattedFields> m_formatted;
    FieldSinks m_sinks;
    bool m_outputFailed = false;
    // The files written, never read back as found files.
    OwnFile m_ownOutput;
    OwnFile m_ownCopy;

    int m_next = 1;             // the next position of the found-file list to write
    // The reads of the walk's found files, in flight while the walk goes on.
    std::unique_ptr<FoundFileReads> m_walkReads;
    qint64 m_walkedBefore = 0;  // entries of the list emptied at earlier hand-overs
    qint64 m_walked = 0;        // files found so far
    qint64 m_written = 0;
    qint64 m_notRead = 0;
    qint64 m_undecodable = 0;   // written paths that are not UTF-8
    bool m_interrupted = false;
};
