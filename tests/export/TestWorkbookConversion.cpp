/*
 * Tests the conversion of a caret-separated text export into an .xls workbook, with
 * ScriptedProcessRunner standing in for the converter so each test scripts what the converter
 * writes and returns. A step either writes a workbook into the --outdir folder, as converted()
 * does, or reports a failure. The tests check the resulting status, detail and message, and what
 * is left on disk: the new workbook, the kept text, or the untouched older workbook. WorkbookFiles
 * helpers are also tested directly: line counting, the sheet name and the replacing move.
 */
#include "support/ExportFiles.h"

#include "export/ConvertToWorkbook.h"
#include "support/ScriptedProcessRunner.h"
#include "export/WorkbookFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Status = WorkbookResult::Status;
// Lets Status be a QTest data column in sheetRowLimit_data.
Q_DECLARE_METATYPE(WorkbookResult::Status)

namespace {

// The start of every .xls the converter writes: the OLE2 signature, then anything.
const QByteArray kWorkbook = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray("new workbook");
// Has no OLE2 signature, so the tests can tell whether the older workbook was left in place or
// replaced.
const QByteArray kOldWorkbook("the older workbook");
// Two CR LF lines, which is why convertsAndReplaces expects a lineCount of 2.
const QByteArray kText("Title^Name\r\nreport^report.doc\r\n");

// Gives the workbook path the converter would write: the folder after --outdir, plus the input's
// name with its four-character extension cut off. For example, "--outdir /w/out" with input
// "/w/in/RESULT.txt" gives "/w/out/RESULT.xls".
QString outputOf(const ScriptedProcessRunner::Call &call)
{
    const QString outdir = call.arguments.value(call.arguments.indexOf(QStringLiteral("--outdir")) + 1);
    QString name = QFileInfo(call.arguments.last()).fileName();
    name.chop(4);   // ".txt"
    return outdir + QLatin1Char('/') + name + QStringLiteral(".xls");
}

// What the converter does when it works: the workbook, named after its input, in the
// output folder; a warning about Java on standard error; exit code 0.
ProcessResult converted(const ScriptedProcessRunner::Call &call, const QByteArray &workbook = kWorkbook)
{
    // If the file cannot be opened, nothing is written but the result below still reports success,
    // so the converter looks as if it exited 0 without writing a workbook.
    QFile out(outputOf(call));
    if (out.open(QIODevice::WriteOnly))
        out.write(workbook);
    ProcessResult result;
    result.started = true;
    result.normalExit = true;
    result.exitCode = 0;
    result.standardError = "Warning: failed to launch javaldx - java may not function correctly\n";
    return result;
}

} // namespace

// Every test function, and every data row, gets a fresh temporary folder from init(), so listings
// of the folder contain only what that test made.
class TestWorkbookConversion : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        TestFiles::write(path(name), bytes);
    }

private Q_SLOTS:
    // Replaces the previous folder, which deletes it along with anything the last test left
    // behind.
    void init() { m_dir.reset(new QTemporaryDir); }

    // The text export is named after the chosen name in upper case with ".TXT" in place of ".xls".
    // The sheet is that name without its extension.
    void convertsAndReplaces_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("no older workbook") << "Result.xls" << "RESULT.TXT" << false << false << "RESULT";
        QTest::newRow("older workbook replaced") << "Result.xls" << "RESULT.TXT" << true << false << "RESULT";
        QTest::newRow("read-only older workbook replaced") << "Result.xls" << "RESULT.TXT" << true << true << "RESULT";
        QTest::newRow("dotted name") << "q1.final.xls" << "Q1.FINAL.TXT" << false << false << "Q1.FINAL";
        // No ".xls" in an upper-case name: text and workbook are one file, and the workbook
        // takes the text's place.
        QTest::newRow("chosen name is the text path") << "RESULT" << "RESULT" << false << false << "RESULT";
    }
    void convertsAndReplaces()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, text);
        QFETCH(bool, older);
        QFETCH(bool, readOnly);
        QFETCH(QString, sheet);
        if (older) {
            write(chosen, kOldWorkbook);
            // A read-only older workbook must still be replaced.
            if (readOnly)
                QVERIFY(QFile::setPermissions(path(chosen), QFileDevice::ReadOwner));
        }
        write(text, kText);

        ScriptedProcessRunner runner;
        runner.setProgram(QStringLiteral("soffice"), QStringLiteral("/opt/office/soffice"));
        QByteArray input;
        QString workFolder;
        // Records the converter's input and work folder so they can be checked after the run.
        // Returning a result that was never started makes the conversion fail if the older
        // workbook had already been touched.
        runner.addStep([&](const ScriptedProcessRunner::Call &call) {
            input = fileBytes(call.arguments.last());
            workFolder = QFileInfo(call.arguments.last()).absolutePath();
            // The older workbook is still there while the converter works.
            if (older && fileBytes(path(chosen)) != kOldWorkbook)
                return ProcessResult{};
            return converted(call);
        });
        // The 5000 ms timeout must reach the runner unchanged, as checked below.
        const WorkbookResult result = ConvertToWorkbook(path(chosen), runner, 5000);

        QCOMPARE(result.status, WorkbookResult::Converted);
        QVERIFY(result.message.isEmpty());
        QCOMPARE(result.textPath, path(text));
        QCOMPARE(result.lineCount, qint64(2));
        QCOMPARE(fileBytes(path(chosen)), kWorkbook);
        if (text != chosen)
            QVERIFY(!QFile::exists(path(text)));
        // Only the workbook is left: no text file and no leftovers from the work.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{chosen});

        QCOMPARE(runner.calls().size(), 1);
        const ScriptedProcessRunner::Call call = runner.calls().first();
        QCOMPARE(call.program, QStringLiteral("/opt/office/soffice"));
        QCOMPARE(call.timeoutMs, 5000);
        // The converter read a copy named after the sheet, and its work folder is gone.
        QCOMPARE(input, kText);
        // The input file is a copy named after the sheet, with a lower-case ".txt", which is not
        // the export's own name.
        QCOMPARE(QFileInfo(call.arguments.last()).fileName(), sheet + QStringLiteral(".txt"));
        QVERIFY(!workFolder.isEmpty());
        QVERIFY(!QFileInfo::exists(workFolder));
    }

    // The filter options are a fixed prefix, then 41 "n/1" pairs joined by slashes, then a fixed
    // suffix.
    void argumentsCarryTheImportSettings()
    {
        QStringList pairs;
        for (int n = 1; n <= 41; ++n)
            pairs << QStringLiteral("%1/1").arg(n);
        const QString options = QStringLiteral("9/94,34,76,1,") + pairs.join(QLatin1Char('/'))
                              + QStringLiteral(",1033,false,true,false,false,false,0,false");
        QCOMPARE(WorkbookFilterOptions(), options);
        // Only the profile path becomes a file URL, with its space encoded as %20; the out folder
        // and the input path are passed as plain paths, spaces and all.
        QCOMPARE(WorkbookConverterArguments(QStringLiteral("/tmp/w 1/profile"), QStringLiteral("/tmp/w 1/out"),
                                            QStringLiteral("/tmp/w 1/in/RESULT.txt")),
                 (QStringList{QStringLiteral("-env:UserInstallation=file:///tmp/w%201/profile"),
                              QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                              QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                              QStringLiteral("--infilter=Text - txt - csv (StarCalc):") + options,
                              QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"),
                              QStringLiteral("--outdir"), QStringLiteral("/tmp/w 1/out"),
                              QStringLiteral("/tmp/w 1/in/RESULT.txt")}));
    }

    void converterNotInstalled()
    {
        write(QStringLiteral("Result.xls"), kOldWorkbook);
        write(QStringLiteral("RESULT.TXT"), kText);
        // No program is set, so the search for soffice finds nothing and the runner is never
        // called.
        ScriptedProcessRunner runner;
        const WorkbookResult result = ConvertToWorkbook(path(QStringLiteral("Result.xls")), runner);
        QCOMPARE(result.status, WorkbookResult::ConverterNotFound);
        QCOMPARE(result.message.text, QStringLiteral("Microsoft Excel not Found\n\nAn Excel Workbook (*.xlsx) needs no "
                                                     "other program: save the export under a name ending in .xlsx."));
        QCOMPARE(result.message.icon, ExportMessage::Warning);
        QCOMPARE(result.message.title, QStringLiteral("Quillfen"));
        QCOMPARE(runner.searched(), QStringList{QStringLiteral("soffice")});
        QVERIFY(runner.calls().isEmpty());
        // Nothing of the export remains; the older workbook is not given up for nothing.
        QVERIFY(!QFile::exists(path(QStringLiteral("RESULT.TXT"))));
        QCOMPARE(fileBytes(path(QStringLiteral("Result.xls"))), kOldWorkbook);
    }

    // Every row is a way for the converter to fail, with the detail that the result must report
    // for it.
    void failureKeepsTheTextAndTheOlderWorkbook_data()
    {
        QTest::addColumn<ScriptedProcessRunner::Step>("step");
        QTest::addColumn<QString>("detail");
        using Call = ScriptedProcessRunner::Call;
        QTest::newRow("not started") << ScriptedProcessRunner::Step([](const Call &) { return ProcessResult{}; })
                                     << "The converter could not be started.";
        // A workbook written before the timeout still counts as a failure. The timeout takes
        // precedence over the abnormal exit, which would otherwise give "crashed".
        QTest::newRow("hung and ended") << ScriptedProcessRunner::Step([](const Call &call) {
            ProcessResult r = converted(call);   // half-written, then ended
            r.timedOut = true;
            r.normalExit = false;
            return r;
        }) << "The converter did not finish within 5 seconds and was ended.";
        // Exit code 0 is what the converter returns in every failure.
        QTest::newRow("exit 0, no workbook") << ScriptedProcessRunner::Step([](const Call &) {
            ProcessResult r;
            r.started = r.normalExit = true;
            r.exitCode = 0;
            r.standardError = "Error: source file could not be loaded\n";
            return r;
        }) << "Error: source file could not be loaded";
        // An "Error:" line on standard error fails the conversion even when a workbook was
        // written; the detail is that line without its line end.
        QTest::newRow("exit 0, a workbook and an error line") << ScriptedProcessRunner::Step([](const Call &call) {
            ProcessResult r = converted(call);
            r.standardError += "Error: Please verify input parameters... (SfxBaseModel::impl_store failed)\n";
            return r;
        }) << "Error: Please verify input parameters... (SfxBaseModel::impl_store failed)";
        QTest::newRow("exit 0, silent, no workbook") << ScriptedProcessRunner::Step([](const Call &) {
            ProcessResult r;
            r.started = r.normalExit = true;
            r.exitCode = 0;
            return r;
        }) << "The converter wrote no workbook.";
        // A file without the OLE2 signature is treated the same as no file at all.
        QTest::newRow("not a workbook") << ScriptedProcessRunner::Step([](const Call &call) {
            return converted(call, "<html>not a workbook</html>");
        }) << "The converter wrote no workbook.";
        QTest::newRow("exit code 1") << ScriptedProcessRunner::Step([](const Call &call) {
            ProcessResult r = converted(call);
            r.exitCode = 1;
            return r;
        }) << "The converter ended with exit code 1.";
        // An abnormal exit without a timeout is reported as a crash.
        QTest::newRow("killed by a signal") << ScriptedProcessRunner::Step([](const Call &call) {
            ProcessResult r = converted(call);
            r.normalExit = false;
            return r;
        }) << "The converter crashed.";
    }
    // After any failure the text export and the older workbook must both be unchanged, byte for
    // byte.
    void failureKeepsTheTextAndTheOlderWorkbook()
    {
        QFETCH(ScriptedProcessRunner::Step, step);
        QFETCH(QString, detail);
        write(QStringLiteral("Result.xls"), kOldWorkbook);
        write(QStringLiteral("RESULT.TXT"), kText);
        ScriptedProcessRunner runner;
        runner.setProgram(QStringLiteral("soffice"), QStringLiteral("/usr/bin/soffice"));
        runner.addStep(step);
        const WorkbookResult result = ConvertToWorkbook(path(QStringLiteral("Result.xls")), runner, 5000);
        QCOMPARE(result.status, WorkbookResult::Failed);
        QCOMPARE(result.detail, detail);
        // Reported, so the window does not call it a success.
        QCOMPARE(result.message.text, QStringLiteral("The workbook could not be written.\nThe export is kept as a "
                                                     "text file:\n%1\n\n%2")
                                          .arg(path(QStringLiteral("RESULT.TXT")), detail));
        QCOMPARE(fileBytes(path(QStringLiteral("RESULT.TXT"))), kText);
        QCOMPARE(fileBytes(path(QStringLiteral("Result.xls"))), kOldWorkbook);
    }

    // The limit is 65536 rows. A line counts as a row whether it ends with CR LF, LF or CR.
    void sheetRowLimit_data()
    {
        QTest::addColumn<int>("crLfLines");
        QTest::addColumn<QByteArray>("extra");   // inside the last line
        QTest::addColumn<Status>("status");
        QTest::newRow("65,536 lines: a full sheet") << 65536 << QByteArray() << WorkbookResult::Converted;
        QTest::newRow("65,537 lines") << 65537 << QByteArray() << WorkbookResult::TooManyRows;
        // A comment's line break makes a row of its own in the sheet.
        QTest::newRow("65,536 lines, one holding a line break")
            << 65536 << QByteArray("first\nsecond") << WorkbookResult::TooManyRows;
    }
    void sheetRowLimit()
    {
        QFETCH(int, crLfLines);
        QFETCH(QByteArray, extra);
        QFETCH(Status, status);
        QByteArray text;
        // Each "a^b^c\r\n" line is 7 bytes, so 8 bytes per line is enough room.
        text.reserve(crLfLines * 8);
        // Starts at 1 so that, with the last line added below, there are exactly crLfLines CR LF
        // lines.
        for (int i = 1; i < crLfLines; ++i)
            text += "a^b^c\r\n";
        text += "z^" + extra + "\r\n";
        write(QStringLiteral("RESULT.TXT"), text);
        write(QStringLiteral("Result.xls"), kOldWorkbook);

        ScriptedProcessRunner runner;
        runner.setProgram(QStringLiteral("soffice"), QStringLiteral("/usr/bin/soffice"));
        runner.addStep([](const ScriptedProcessRunner::Call &call) { return converted(call); });
        const WorkbookResult result = ConvertToWorkbook(path(QStringLiteral("Result.xls")), runner);
        QCOMPARE(result.status, status);
        if (status == WorkbookResult::Converted) {
            QCOMPARE(runner.calls().size(), 1);
            return;
        }
        // The converter would drop the rest without a word: no partial workbook, the
        // complete text kept, and the message says where it is.
        QCOMPARE(result.lineCount, qint64(65537));
        // The row count is checked before the converter is run, so a text that is too long never
        // reaches it.
        QVERIFY(runner.calls().isEmpty());
        QCOMPARE(fileBytes(path(QStringLiteral("RESULT.TXT"))), text);
        QCOMPARE(fileBytes(path(QStringLiteral("Result.xls"))), kOldWorkbook);
        QCOMPARE(result.message.icon, ExportMessage::Warning);
        QCOMPARE(result.message.text,
                 QStringLiteral("The export has 65537 lines, more than the 65536 rows a workbook sheet holds, so no "
                                "workbook was written.\nThe complete export is kept as a text file:\n")
                     + path(QStringLiteral("RESULT.TXT")));
    }

    // Only the older workbook exists, so the expected RESULT.TXT is missing.
    void textFileMissing()
    {
        write(QStringLiteral("Result.xls"), kOldWorkbook);
        ScriptedProcessRunner runner;
        runner.setProgram(QStringLiteral("soffice"), QStringLiteral("/usr/bin/soffice"));
        const WorkbookResult result = ConvertToWorkbook(path(QStringLiteral("Result.xls")), runner);
        QCOMPARE(result.status, WorkbookResult::TextFileMissing);
        QVERIFY(result.message.text.endsWith(path(QStringLiteral("RESULT.TXT"))));
        QVERIFY(runner.calls().isEmpty());
        QCOMPARE(fileBytes(path(QStringLiteral("Result.xls"))), kOldWorkbook);
    }

    // CR, LF and CR LF each end one line. A final line without a line end still counts, and "LF
    // CR" is two line ends, so "a\n\rb" holds three lines.
    void countLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("lines");
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("no line end") << QByteArray("a") << qint64(1);
        QTest::newRow("CR LF") << QByteArray("a\r\n") << qint64(1);
        QTest::newRow("CR LF, then an open line") << QByteArray("a\r\nb") << qint64(2);
        QTest::newRow("LF") << QByteArray("a\nb\n") << qint64(2);
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << qint64(2);
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\n") << qint64(3);
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << qint64(3);
        // The CR ends one read block and its LF begins the next.
        QTest::newRow("CR LF across blocks") << QByteArray(65535, 'x') + "\r\nz" << qint64(2);
    }
    void countLines()
    {
        QFETCH(QByteArray, text);
        write(QStringLiteral("t.txt"), text);
        QTEST(WorkbookFiles::countLines(path(QStringLiteral("t.txt"))), "lines");
        // A missing file gives -1, which keeps it apart from an empty file's 0.
        QCOMPARE(WorkbookFiles::countLines(path(QStringLiteral("missing.txt"))), qint64(-1));
    }

    void sheetNames_data()
    {
        QTest::addColumn<QString>("textPath");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << "/t/RESULT.TXT" << "RESULT";
        QTest::newRow("dotted") << "/t/Q1.FINAL.TXT" << "Q1.FINAL";
        QTest::newRow("no extension") << "/t/RESULT" << "RESULT";
        QTest::newRow("characters a sheet cannot hold") << "/t/[Q1]: A*B?\\C.TXT" << "_Q1__ A_B__C";
        QTest::newRow("apostrophes at the ends") << "/t/'QUOTED'.TXT" << "_QUOTED_";
        QTest::newRow("long") << "/t/ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.TXT" << "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
        // 30 A's, then a surrogate pair taking units 31 and 32: a cut at 31 would split the pair,
        // so the whole pair goes, leaving the 30 A's.
        QTest::newRow("surrogate pair at the cut")
            << QStringLiteral("/t/%1\U0001F600X.TXT").arg(QString(30, QLatin1Char('A'))) << QString(30, QLatin1Char('A'));
        QTest::newRow("nothing left") << "/t/.TXT" << "Sheet1";
    }
    void sheetNames()
    {
        QFETCH(QString, textPath);
        QTEST(WorkbookSheetName(textPath), "sheet");
    }

    // Across file systems a rename cannot work, so the move has to copy the file and then remove
    // the source.
    void moveAcrossFileSystems()
    {
        struct stat shm, here;
        // Compares device numbers and skips unless /dev/shm and the test folder are on different
        // devices.
        if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(m_dir->path()).constData(), &here) != 0
            || shm.st_dev == here.st_dev)
            QSKIP("needs /dev/shm on a file system of its own");
        QTemporaryDir elsewhere(QStringLiteral("/dev/shm/quillfen-test-XXXXXX"));
        QVERIFY(elsewhere.isValid());
        const QString from = elsewhere.filePath(QStringLiteral("RESULT.xls"));
        QFile f(from);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kWorkbook);
        f.close();
        write(QStringLiteral("Result.xls"), kOldWorkbook);
        // The target is read-only, yet it must still be replaced.
        QVERIFY(QFile::setPermissions(path(QStringLiteral("Result.xls")), QFileDevice::ReadOwner));

        QString error;
        QVERIFY2(WorkbookFiles::moveReplacing(from, path(QStringLiteral("Result.xls")), error), qPrintable(error));
        QCOMPARE(fileBytes(path(QStringLiteral("Result.xls"))), kWorkbook);
        // Made as a new file, not with the old file's (read-only) permissions.
        QVERIFY(QFile::permissions(path(QStringLiteral("Result.xls"))) & QFileDevice::WriteOwner);
        QVERIFY(!QFile::exists(from));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Result.xls")});

        // A target folder that does not exist: the source stays, an error says why.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The target folder does not exist, so the move must fail and keep its source.
        QVERIFY(!WorkbookFiles::moveReplacing(from, path(QStringLiteral("gone/Result.xls")), error));
        QVERIFY(error.contains(path(QStringLiteral("gone/Result.xls"))));
        QVERIFY(QFile::exists(from));
    }
};

// QtTest entry point that runs without a GUI application object.
QTEST_GUILESS_MAIN(TestWorkbookConversion)
#include "TestWorkbookConversion.moc"
