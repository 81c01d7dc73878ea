// The .xlsx workbook of an export, as far as it can be seen without a spreadsheet program:
// where the files go, what is kept when no workbook can be written, and the row limit.
// What the cells hold is checked against the .xls conversion in TestXlsxLibreOffice.
#include "support/ExportFiles.h"
#include "support/TestFiles.h"
#include "support/XlsxFromText.h"

#include "export/XlsxSheetWriter.h"
#include "export/Workbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

namespace {

const QByteArray kOldWorkbook("the older workbook");

bool isZip(const QString &path)
{
    return fileBytes(path).startsWith("PK\x03\x04");
}

} // namespace

class TestXlsxWorkbook : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList filesLeft() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    // The text a writer leaves for chosen name "Result.xlsx": lines of data after a header.
    void writeText(int dataLines)
    {
        QByteArray text("Title^Size^Modified\r\n");
        for (int k = 1; k <= dataLines; ++k)
            text += "report " + QByteArray::number(k) + "^1,024^3/4/2024 9:05:07 PM\r\n";
        TestFiles::write(path(QStringLiteral("RESULT.TXTX")), text);
    }

private Q_SLOTS:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // The workbook takes the place of an existing one, and of the export's text file.
    void writesTheWorkbookAndRemovesTheText()
    {
        writeText(3);
        TestFiles::write(path(QStringLiteral("Result.xlsx")), kOldWorkbook);
        const WorkbookResult result = xlsxFromText(path(QStringLiteral("Result.xlsx")));
        QVERIFY2(result.isConverted(), qPrintable(result.message.text));
        QVERIFY(result.message.isEmpty());
        QCOMPARE(result.lineCount, 4);
        QVERIFY(isZip(path(QStringLiteral("Result.xlsx"))));
        QCOMPARE(filesLeft(), QStringList{QStringLiteral("Result.xlsx")});
        // Made like any file the user saves, not private to its owner.
        QVERIFY(QFile::permissions(path(QStringLiteral("Result.xlsx"))) & QFile::ReadOther);
    }

    // Up to the limit the sheet is written; one line more and the complete text is kept,
    // with the user told where, and an existing workbook is left alone.
    void rowLimit_data()
    {
        QTest::addColumn<int>("dataLines");
        QTest::addColumn<bool>("written");
        QTest::newRow("as many lines as rows") << 4 << true;
        QTest::newRow("one line more") << 5 << false;
    }
    void rowLimit()
    {
        QFETCH(int, dataLines);
        QFETCH(bool, written);
        writeText(dataLines);
        const QString text = path(QStringLiteral("RESULT.TXTX"));
        const QByteArray before = fileBytes(text);
        TestFiles::write(path(QStringLiteral("Result.xlsx")), kOldWorkbook);

        const WorkbookResult result = xlsxFromText(path(QStringLiteral("Result.xlsx")), 5);
        QCOMPARE(result.isConverted(), written);
        QCOMPARE(isZip(path(QStringLiteral("Result.xlsx"))), written);
        if (written) {
            QVERIFY(!QFile::exists(text));
            return;
        }
        QCOMPARE(result.status, WorkbookResult::TooManyRows);
        QCOMPARE(result.message.text,
                 QStringLiteral("The export has 6 lines, more than the 5 rows a workbook sheet holds, so no workbook "
                                "was written.\nThe complete export is kept as a text file:\n")
                     + text);
        QCOMPARE(fileBytes(text), before);
        QCOMPARE(fileBytes(path(QStringLiteral("Result.xlsx"))), kOldWorkbook);
        QCOMPARE(filesLeft().size(), 2);
    }

    // A write that the system refuses part way (a full disk, here a file size limit) leaves
    // the existing workbook as it was, the text file for the user and no temporary file.
    void existingWorkbookSurvivesAFailedWrite()
    {
        writeText(2000);
        TestFiles::write(path(QStringLiteral("Result.xlsx")), kOldWorkbook);
        rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 4096;   // smaller than any workbook
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const WorkbookResult result = xlsxFromText(path(QStringLiteral("Result.xlsx")));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(result.status, WorkbookResult::Failed);
        QVERIFY2(result.message.text.startsWith(QStringLiteral("The workbook could not be written.\nThe export is kept "
                                                               "as a text file:\n")
                                                + path(QStringLiteral("RESULT.TXTX"))),
                 qPrintable(result.message.text));
        QCOMPARE(fileBytes(path(QStringLiteral("Result.xlsx"))), kOldWorkbook);
        QCOMPARE(filesLeft(), (QStringList{QStringLiteral("RESULT.TXTX"), QStringLiteral("Result.xlsx")}));
    }

    // A workbook that cannot even be started does not stop the export: its text is kept and
    // the reason is told when the workbook is finished.
    void workbookThatCannotStartIsToldAtTheEnd()
    {
        const QString chosen = path(QStringLiteral("no-such-folder/Result.xlsx"));
        WorkbookTarget workbook(chosen, path(QStringLiteral("RESULT.TXTX")), WorkbookTarget::TextFile::Temporary);
        QVERIFY(!workbook.open());
        QVERIFY(workbook.reportingAtFinish().writeLine(QStringLiteral("Title^Size")));
        SystemProcessRunner runner;
        const WorkbookResult result = workbook.finish(runner);
        QCOMPARE(result.status, WorkbookResult::Failed);
        QVERIFY2(result.message.text.contains(QStringLiteral("No such file or directory")), qPrintable(result.message.text));
        QVERIFY(filesLeft().isEmpty());
    }

    // A writer given up before it finished (an interrupted command-line export) takes its
    // temporary file away and leaves the target alone.
    void unfinishedWriterLeavesNothing()
    {
        TestFiles::write(path(QStringLiteral("out.xlsx")), kOldWorkbook);
        {
            XlsxSheetWriter writer;
            QVERIFY(writer.open(path(QStringLiteral("out.xlsx")), QStringLiteral("OUT")));
            QVERIFY(writer.writeLine(QStringLiteral("Title^Size")));
            QCOMPARE(filesLeft().size(), 2);
        }
        QCOMPARE(filesLeft(), QStringList{QStringLiteral("out.xlsx")});
        QCOMPARE(fileBytes(path(QStringLiteral("out.xlsx"))), kOldWorkbook);

        XlsxSheetWriter intoNowhere;
        QVERIFY(!intoNowhere.open(path(QStringLiteral("no-such-folder/out.xlsx")), QStringLiteral("OUT")));
        QVERIFY(intoNowhere.errorString().contains(QStringLiteral("No such file or directory")));
    }
};

QTEST_GUILESS_MAIN(TestXlsxWorkbook)
#include "TestXlsxWorkbook.moc"
