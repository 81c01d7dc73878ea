#include "export/ConvertToWorkbook.h"

#include "export/ExportTarget.h"
#include "export/ProcessRunner.h"
#include "export/TemporaryFolders.h"
#include "export/WorkbookFiles.h"
#include "platform/FileFacts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

QString WorkbookFilterOptions()
{
    // Tokens of the CSV import filter: tab and caret separate fields and are not merged;
    // the double quote encloses text; UTF-8, as the writers write; from line 1, the header
    // included; the general format for all 41 columns; numbers and dates read as en-US
    // (1033) reads them; quoted fields not forced to text; numbers and dates recognised;
    // and, last, formulas not evaluated, so that a title "=1+2" stays text.
    QStringList formats;
    for (int column = 1; column <= 41; ++column)
        formats << QStringLiteral("%1/1").arg(column);
    return QStringLiteral("9/94,34,76,1,%1,1033,false,true,false,false,false,0,false")
        .arg(formats.join(QLatin1Char('/')));
}

QStringList WorkbookConverterArguments(const QString &profileFolder, const QString &outputFolder,
                                       const QString &inputFile)
{
    return {
        // A private profile: without one a LibreOffice the user has open takes the job and
        // the command returns before the workbook exists.
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder).toString(QUrl::FullyEncoded),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
        QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
        QStringLiteral("--infilter=Text - txt - csv (StarCalc):") + WorkbookFilterOptions(),
        QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"),
        QStringLiteral("--outdir"), outputFolder,
        inputFile,
    };
}

namespace {

// The converter's exit code is 0 in every failure seen, so its word is taken from what it
// leaves behind and from its error lines.
QString failureOf(const ProcessResult &run, const QString &output, int timeoutMs)
{
    if (!run.started)
        return QStringLiteral("The converter could not be started.");
    if (run.timedOut)
        return QStringLiteral("The converter did not finish within %1 seconds and was ended.").arg(timeoutMs / 1000);
    QStringList errors;
    for (const QByteArray &line : run.standardError.split('\n')) {
        if (line.startsWith("Error:"))
            errors << QString::fromUtf8(line).trimmed();
    }
    if (!errors.isEmpty())
        return errors.join(QLatin1Char('\n'));
    if (!run.normalExit)
        return QStringLiteral("The converter crashed.");
    if (run.exitCode != 0)
        return QStringLiteral("The converter ended with exit code %1.").arg(run.exitCode);
    if (!WorkbookFiles::isCompoundFile(output))
        return QStringLiteral("The converter wrote no workbook.");
    return QString();
}

// The conversion proper, shared by both forms: the text file at result.textPath is read and
// left where it is; the workbook, its sheet named sheet, goes to result.workbookPath. What
// becomes of the text file afterwards is the caller's business.
WorkbookResult convertText(WorkbookResult result, const QString &program, const QString &sheet,
                           ProcessRunner &runner, int timeoutMs)
{
    if (!fileExists(result.textPath))
        return settledWorkbook(result, WorkbookResult::TextFileMissing);
    result.lineCount = WorkbookFiles::countLines(result.textPath);
    if (result.lineCount < 0)
        return settledWorkbook(result, WorkbookResult::Failed, QStringLiteral("The text file could not be read."));
    // The converter would drop every line past the sheet's last row without a word.
    if (result.lineCount > WorkbookLimits::SheetRows)
        return settledWorkbook(result, WorkbookResult::TooManyRows);

    TemporaryFolders::removeAbandoned(QDir::tempPath());
    QTemporaryDir work(TemporaryFolders::templateFor(QStringLiteral("workbook"), QDir::tempPath()));
    const QDir folder(work.path());
    if (!work.isValid() || !folder.mkpath(QStringLiteral("in")) || !folder.mkpath(QStringLiteral("out")))
        return settledWorkbook(result, WorkbookResult::Failed, QStringLiteral("No temporary folder could be made."));

    // The converter names the sheet and the workbook after its input file.
    const QString input = folder.filePath(QStringLiteral("in/") + sheet + QStringLiteral(".txt"));
    const QString output = folder.filePath(QStringLiteral("out/") + sheet + QStringLiteral(".xls"));
    QString copyError;
    if (!WorkbookFiles::copyFile(result.textPath, input, copyError))
        return settledWorkbook(result, WorkbookResult::Failed, QStringLiteral("The text file could not be read."));

    const QStringList arguments = WorkbookConverterArguments(
        folder.filePath(QStringLiteral("profile")), folder.filePath(QStringLiteral("out")), input);
    const ProcessResult run = runner.run(program, arguments, timeoutMs);
    if (run.stopped)
        return settledWorkbook(result, WorkbookResult::Stopped);
    const QString failure = failureOf(run, output, timeoutMs);
    if (!failure.isEmpty())
        return settledWorkbook(result, WorkbookResult::Failed, failure);

    QString moveError;
    if (!WorkbookFiles::moveReplacing(output, result.workbookPath, moveError))
        return settledWorkbook(result, WorkbookResult::Failed, moveError);
    return settledWorkbook(result, WorkbookResult::Converted);
}

} // namespace

WorkbookResult ConvertToWorkbook(const QString &chosenName, ProcessRunner &runner, int timeoutMs)
{
    WorkbookResult result;
    result.workbookPath = chosenName;
    result.textPath = TextTargetPath(chosenName);

    const QString program = runner.findProgram(QStringLiteral("soffice"));
    if (program.isEmpty()) {
        // Nothing of the export is to remain when no workbook can be made at all.
        deleteFile(result.textPath);
        return settledWorkbook(result, WorkbookResult::ConverterNotFound);
    }

    // When the chosen name and the text file are one file, the workbook takes its place.
    const bool textIsTarget = WorkbookFiles::sameFile(result.textPath, chosenName);
    result = convertText(result, program, WorkbookSheetName(result.textPath), runner, timeoutMs);
    if (result.isConverted() && !textIsTarget)
        deleteFile(result.textPath);
    return result;
}

WorkbookResult ConvertTextFileToWorkbook(const QString &textPath, const QString &workbookPath,
                                         ProcessRunner &runner, int timeoutMs)
{
    WorkbookResult result;
    result.workbookPath = workbookPath;
    result.textPath = textPath;
    const QString program = runner.findProgram(QStringLiteral("soffice"));
    if (program.isEmpty())
        return settledWorkbook(result, WorkbookResult::ConverterNotFound);
    // The sheet is named as the window names it for the same workbook name.
    return convertText(result, program, WorkbookSheetName(TextTargetPath(workbookPath)), runner, timeoutMs);
}

WorkbookResult ConvertTextFileToWorkbook(const QString &textPath, const QString &workbookPath)
{
    SystemProcessRunner runner;
    return ConvertTextFileToWorkbook(textPath, workbookPath, runner);
}

WorkbookResult ConvertToWorkbook(const QString &chosenName)
{
    SystemProcessRunner runner;
    return ConvertToWorkbook(chosenName, runner);
}
