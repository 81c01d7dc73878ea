#include "cli/CliRun.h"

#include "cli/Interrupt.h"
#include "core/FileNameBytes.h"
#include "export/ExportLines.h"
#include "export/ExportFileList.h"
#include "export/ExportTarget.h"
#include "export/FormattedFields.h"
#include "export/ProcessRunner.h"
#include "export/TemporaryFolders.h"
#include "export/WriteFoundFiles.h"
#include "export/Workbook.h"
#include "import/LinkFile.h"
#include "metadata/ResultColumns.h"
#include "platform/Volumes.h"
#include "search/FolderWalk.h"
#include "search/FoundFiles.h"
#include "core/Yielder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// How often the walk hands its found files over to the reads and the writing. Nothing
// waits on the screen here, as the window's hand-overs are paced for: a short pace sets
// the readers to work while the walk still lists folders.
constexpr qint64 HandOverNs = 2'000'000;

// A message stays one line on the terminal and in a log, whatever a file name holds. A
// byte of a name given on the command line that is not UTF-8 is shown as \xNN, as the
// walk's names are.
QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF && (i == 0 || !text.at(i - 1).isHighSurrogate())) {
            static const char hexDigits[] = "0123456789ABCDEF";
            const int byte = c.unicode() - 0xDC00;
            line += QLatin1String("\\x");
            line += QLatin1Char(hexDigits[byte >> 4]);
            line += QLatin1Char(hexDigits[byte & 0x0F]);
        } else if (c == QLatin1Char('\n')) {
            line += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            line += QLatin1String("\\r");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            line += QLatin1Char('?');
        } else {
            line += c;
        }
    }
    return line;
}

// The lines of a message box text as one line.
QString joinedLines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

} // namespace

namespace {

// The progress line is for a terminal, and only when the export itself does not go to that
// terminal too, where the line would be written over the lines of the export.
bool showsProgress(const CliOptions &options)
{
    return ::isatty(STDERR_FILENO) == 1 && (!options.outputPath.isEmpty() || ::isatty(STDOUT_FILENO) != 1);
}

} // namespace

CliRun::CliRun(const CliOptions &options)
    : m_options(options)
    , m_progress(showsProgress(options))
{
}

CliRun::~CliRun() = default;

void CliRun::say(const QString &text)
{
    m_progress.clear();
    std::fprintf(stderr, "quillfen-export: %s\n", oneLine(text).toLocal8Bit().constData());
}

void CliRun::fileNotRead(const QString &path, const QString &reason)
{
    ++m_notRead;
    say(path + QStringLiteral(": ") + reason);
}

void CliRun::checkPathText(const QByteArray &nativePath)
{
    if (FileNameBytes::isValidUtf8(nativePath))
        return;
    ++m_undecodable;
    say(FileNameBytes::escaped(nativePath) + QStringLiteral(": file name is not valid UTF-8"));
}

QString CliRun::outputName() const
{
    return m_options.outputPath.isEmpty() ? QStringLiteral("standard output") : m_options.outputPath;
}

QString CliRun::copyName() const
{
    return QStringLiteral("the copy of the export for the workbook, ") + m_copyPath;
}

qint64 CliRun::elapsedSeconds() const
{
    return m_clock.elapsed() / 1000;
}

bool CliRun::stopRequested()
{
    if (!m_state.StopRequested && Interrupt::requested()) {
        m_state.StopRequested = true;
        m_interrupted = true;
    }
    return m_state.StopRequested;
}

bool CliRun::checkFolder()
{
    struct stat info;
    if (::stat(FileNameBytes::encoded(m_options.search.folder).constData(), &info) != 0) {
        say(QStringLiteral("cannot read folder %1: no such folder").arg(m_options.search.folder));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        say(QStringLiteral("cannot read folder %1: not a folder").arg(m_options.search.folder));
        return false;
    }
    // The walk passes over folders it cannot open without a word; the one asked for must not
    // give an empty export that looks like a success.
    DIR *dir = ::opendir(FileNameBytes::encoded(m_options.search.folder).constData());
    if (!dir) {
        say(QStringLiteral("cannot read folder %1: %2").arg(m_options.search.folder, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    ::closedir(dir);
    return true;
}

bool CliRun::outputIsAnInput(const FoundFiles &links)
{
    const QString &output = m_options.outputPath;
    if (output.isEmpty())
        return false;
    if (m_options.linkFile.isEmpty()) {
        if (!walkWouldRead(output, m_options.search))
            return false;
        say(QStringLiteral("refusing to write the export over %1: it is one of the files the walk reads; "
                           "choose an output file outside the folder, or one the patterns do not match")
                .arg(output));
        return true;
    }
    if (!linksName(links, output))
        return false;
    say(QStringLiteral("refusing to write the export over %1: the link file %2 lists it").arg(output, m_options.linkFile));
    return true;
}

bool CliRun::openOutput()
{
    const bool opened = m_options.outputPath.isEmpty() ? m_output.attach(STDOUT_FILENO)
                                                       : m_output.open(m_options.outputPath, TextFileWriter::Create);
    if (!opened) {
        outputFailed(outputName(), m_output.errorString());
        return false;
    }
    const bool caret = m_options.format == ExportFormat::Caret;
    if (caret) {
        m_lines.add(m_outputSink, outputName());
        m_caretLines = true;
    } else {
        m_formatted = std::make_unique<FormattedFields>(m_options.format, m_output);
        m_sinks.add(*m_formatted, outputName());
    }
    if (isXlsxName(m_options.workbookPath)) {
        if (!openXlsx())
            return false;
    } else if (!m_options.workbookPath.isEmpty() && (m_options.outputPath.isEmpty() || !caret)) {
        // The conversion reads caret lines: from the output when it holds them, else
        // from a copy made for it.
        TemporaryFolders::removeAbandoned(QDir::tempPath());
        m_copyFolder = std::make_unique<QTemporaryDir>(TemporaryFolders::templateFor(QStringLiteral("export"), QDir::tempPath()));
        m_copyPath = m_copyFolder->filePath(QStringLiteral("export.txt"));
        if (!m_copyFolder->isValid() || !m_copy.open(m_copyPath, TextFileWriter::Create)) {
            outputFailed(copyName(), m_copy.errorString());
            return false;
        }
        m_ownCopy.remember(m_copyPath);
        m_lines.add(m_copySink, copyName());
        m_caretLines = true;
    }
    // An empty name: the line sink that failed names itself.
    if (m_caretLines)
        m_sinks.add(m_caret, QString());
    if (!m_options.outputPath.isEmpty())
        m_ownOutput.remember(m_options.outputPath);
    return true;
}

void CliRun::outputFailed(const QString &what, const QString &why)
{
    m_outputFailed = true;
    m_state.StopRequested = true;
    say(QStringLiteral("cannot write %1: %2").arg(what, why));
}

QString CliRun::failedName() const
{
    const QString name = m_sinks.failedName();
    return name.isEmpty() ? m_lines.failedName() : name;
}

bool CliRun::writeHeader()
{
    QStringList names;
    for (const int n : m_options.columns)
        names << ResultColumns::headerText(n);
    if (!m_sinks.writeHeader(names))
        outputFailed(failedName(), m_sinks.errorString());
    return !m_outputFailed;
}

bool CliRun::closeOutput()
{
    // Both are closed whatever happened before: a stopped run keeps what it wrote.
    const bool output = m_output.close();
    const bool copy = !m_copyFolder || m_copy.close();
    if (!m_outputFailed && !output)
        outputFailed(outputName(), m_output.errorString());
    else if (!m_outputFailed && !copy)
        outputFailed(copyName(), m_copy.errorString());
    return !m_outputFailed;
}

namespace {

// The tool's side of the loop: Ctrl+C, the guard against its own files, and what is said
// of each file written.
class ToolSteps : public FoundFileSteps
{
public:
    explicit ToolSteps(CliRun &run) : m_run(run) {}
    bool stopRequested() override { return m_run.stopRequested(); }
    bool skips(const QByteArray &path) override { return m_run.isOwnFile(path); }
    void written(int, const FileRecord &record) override { m_run.fileWritten(record.nativePath); }
    void fileNotRead(const QString &path, const QString &reason) override { m_run.fileNotRead(path, reason); }

private:
    CliRun &m_run;
};

} // namespace

bool CliRun::isOwnFile(const QByteArray &path) const
{
    // The export's own files, made in the walked tree, are not among what it read.
    return m_ownOutput.is(path) || m_ownCopy.is(path);
}

void CliRun::fileWritten(const QByteArray &nativePath)
{
    checkPathText(nativePath);
    ++m_written;
    m_progress.update(m_walked, m_written, elapsedSeconds());
}

void CliRun::writePending(const FoundFiles &found)
{
    if (m_outputFailed)
        return;
    ToolSteps steps(*this);
    const ExportFileListOf<FoundFiles> list(&found);
    const FoundFilesWritten written = writeFoundFiles(list, m_next, m_options.columns, m_driveType, m_sinks, steps);
    m_next = written.next;
    if (written.sinkFailed)
        outputFailed(failedName(), m_sinks.errorString());
}

void CliRun::handOver(FoundFiles &found, bool walkEnded)
{
    m_walked = m_walkedBefore + found.count();
    if (!m_outputFailed) {
        ToolSteps steps(*this);
        const FoundFilesWritten written =
            writeFoundFiles(*m_walkReads, m_next, m_options.columns, m_driveType, m_sinks, steps, walkEnded);
        m_next = written.next;
        if (written.sinkFailed)
            outputFailed(m_sinks.failedName(), m_sinks.errorString());
    }
    if (m_next > found.count() && found.count() > 0) {
        m_walkedBefore += found.count();
        found.clear();
        m_next = 1;
        m_walkReads->restart();
    }
    m_progress.update(m_walked, m_written, elapsedSeconds());
}

void CliRun::walkFolder()
{
    FoundFiles found;
    int fileCount = 0;
    WalkProgress progress;
    const ExportFileListOf<FoundFiles> list(&found);
    m_walkReads = std::make_unique<FoundFileReads>(list, 1, m_options.columns,
                                                   [this](const QByteArray &path) { return isOwnFile(path); });
    Yielder yielder(
        [&] {
            stopRequested();
            handOver(found, false);
        },
        HandOverNs);
    m_state.SearchStartTime = QTime::currentTime();
    // No Error.log records: paths that are not UTF-8 are named on standard error as their
    // lines are written, those of link files too.
    // A folder the walk must pass over takes its files out of the export: that is said,
    // and the exit code tells a script that the export is not complete.
    const SkippedFolderReport skipped = [this](QByteArrayView folder, int error) {
        ++m_notRead;
        say(FileNameBytes::escaped(folder) + QStringLiteral(": folder could not be read (")
            + QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral("); its files are not in the export"));
    };
    WalkReports reports;
    reports.undecodable = UndecodablePathReport();
    reports.skipped = skipped;
    const Failure failure = TotalFiles(m_options.search, found, fileCount, m_state, progress, yielder, reports);
    handOver(found, true);
    // Nothing is left in flight (after a stop, the reads begun end here).
    m_walkReads.reset();
    if (failure.isFailure()) {
        ++m_notRead;
        say(QStringLiteral("the walk ended early: %1 (error %2, %3)")
                .arg(failure.description)
                .arg(failure.number)
                .arg(failure.source));
    }
}

int CliRun::exec()
{
    m_clock.start();
    m_state.StopRequested = false;

    FoundFiles links;
    if (m_options.linkFile.isEmpty()) {
        if (!checkFolder())
            return ExitCode::BadUsage;
        // The drive list shows the drive of the folder searched.
        m_driveType = volumeOf(m_options.search.folder).driveType;
    } else {
        const Failure failure = IMportFile(m_options.linkFile, links);
        if (failure.isFailure()) {
            say(QStringLiteral("cannot read link file %1: %2").arg(m_options.linkFile, failure.description));
            return ExitCode::BadUsage;
        }
        if (links.count() == 0)
            say(QStringLiteral("%1 lists no files (its first line is a header; lines end in LF or CR LF)").arg(m_options.linkFile));
        // Nothing chooses a drive for imported links; the drive list starts at the one that
        // holds the working folder.
        m_driveType = volumeOf(QDir::currentPath()).driveType;
    }

    if (outputIsAnInput(links))
        return ExitCode::BadUsage;
    if (!openOutput())
        return ExitCode::NotWritten;
    // The same header and lines, to the byte, as the window's export of all files, in the
    // caret format.
    if (writeHeader()) {
        if (m_options.linkFile.isEmpty()) {
            walkFolder();
        } else {
            m_walked = links.count();
            writePending(links);
        }
    }
    stopRequested();
    m_progress.finish(m_walked, m_written, elapsedSeconds());
    // Not a failure: the files were read; only their exported paths differ from their names.
    if (m_undecodable > 0)
        say(QStringLiteral("%1 file names not valid UTF-8, exported with U+FFFD in place of the invalid bytes%2")
                .arg(m_undecodable)
                .arg(m_options.format == ExportFormat::JsonLines ? QStringLiteral(" (\"path_bytes\" holds their bytes)")
                                                                 : QString()));

    if (!closeOutput())
        return ExitCode::NotWritten;
    if (m_interrupted)
        return Interrupt::exitCode();
    if (!m_options.workbookPath.isEmpty()) {
        const int code = convertWorkbook();
        if (code != ExitCode::Done)
            return code;
    }
    return m_notRead > 0 ? ExitCode::FilesNotRead : ExitCode::Done;
}

bool CliRun::openXlsx()
{
    m_xlsx = std::make_unique<WorkbookTarget>(m_options.workbookPath, QString(), WorkbookTarget::TextFile::Kept);
    if (!m_xlsx->open()) {
        outputFailed(m_options.workbookPath, m_xlsx->errorString());
        return false;
    }
    // Its temporary file lies beside the workbook, perhaps in the walked tree.
    m_ownCopy.remember(m_xlsx->temporaryPath());
    m_lines.add(*m_xlsx, m_options.workbookPath);
    m_caretLines = true;
    return true;
}

int CliRun::convertWorkbook()
{
    // Ctrl+C or SIGTERM ends a conversion with everything it started; an existing
    // workbook stays as it was, and the copy for it goes with its temporary folder.
    SystemProcessRunner runner([] { return !Interrupt::requested(); });
    const QString text = m_copyFolder ? m_copyPath : m_options.outputPath;
    WorkbookTarget converted(m_options.workbookPath, text, WorkbookTarget::TextFile::Kept);
    WorkbookTarget &workbook = m_xlsx ? *m_xlsx : converted;
    const WorkbookResult result = workbook.finish(runner);
    if (result.isConverted())
        return ExitCode::Done;
    if (result.status == WorkbookResult::Stopped) {
        say(QStringLiteral("stopped: no workbook written to %1").arg(m_options.workbookPath));
        return Interrupt::exitCode();
    }
    if (workbook.streams()) {
        if (result.status == WorkbookResult::TooManyRows) {
            const QString kept = m_options.outputPath.isEmpty() ? QStringLiteral("on standard output")
                                                                : QStringLiteral("in ") + m_options.outputPath;
            say(QStringLiteral("no workbook written to %1: the export has %2 lines, more than the %3 rows a workbook "
                               "sheet holds; the complete export is %4")
                    .arg(m_options.workbookPath)
                    .arg(result.lineCount)
                    .arg(WorkbookLimits::XlsxSheetRows)
                    .arg(kept));
        } else {
            say(QStringLiteral("no workbook written to %1: %2").arg(m_options.workbookPath, result.detail));
        }
        return ExitCode::NotWritten;
    }
    // A message that says where the text is kept must stay true: the copy is kept too.
    if (m_copyFolder && (result.status == WorkbookResult::TooManyRows || result.status == WorkbookResult::Failed))
        m_copyFolder->setAutoRemove(false);
    QString message = joinedLines(result.message.text);
    if (result.status == WorkbookResult::ConverterNotFound)
        message += QStringLiteral(" (the workbook is made by LibreOffice Calc's soffice, which is not on PATH)");
    say(QStringLiteral("no workbook written to %1: %2").arg(m_options.workbookPath, message));
    return ExitCode::NotWritten;
}
