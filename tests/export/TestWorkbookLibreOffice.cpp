// The workbook conversion with the real converter, LibreOffice Calc, and the real process
// runner. scripts/install-deps.sh installs libreoffice-calc-nogui, so a missing soffice
// fails here rather than passing unseen. The runner's own cases, with scripts in place of
// LibreOffice, are in TestProcessRunner.
#include "support/ExportFiles.h"
#include "support/RecordingReporter.h"
#include "support/Strings.h"

#include "export/ConvertToWorkbook.h"
#include "export/ExportWriters.h"
#include "export/ProcessRunner.h"
#include "export/WorkbookFiles.h"
#include "platform/FileFacts.h"
#include "platform/ProgramFolder.h"
#include "platform/Volumes.h"
#include "core/ProgramState.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using Rows = QList<QStringList>;

// Rows of a CSV file: commas separate, double quotes enclose, "" is a quote inside.
Rows parseCsv(const QString &text)
{
    Rows rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            rows << (row << field);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// The sheet a spreadsheet makes of the export text: every line end (CR LF, LF or CR)
// ends a row, and both the caret and the tab separate fields.
Rows sheetOfText(const QString &text)
{
    Rows rows;
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines))
        rows << line.split(QRegularExpression(QStringLiteral("[\\^\t]")));
    return rows;
}

// The exported date-time texts (en_US) and the read-back values ("MM/dd/yyyy HH:mm:ss").
QDateTime exportedDate(const QString &text)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    QDateTime when = locale.toDateTime(text, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    return when.isValid() ? when : QDateTime(locale.toDate(text, QStringLiteral("M/d/yyyy")), QTime(0, 0));
}
QDateTime sheetDate(const QString &text)
{
    QDateTime when = QDateTime::fromString(text, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    return when.isValid() ? when : QDateTime(QDate::fromString(text, QStringLiteral("MM/dd/yyyy")), QTime(0, 0));
}

// A cell holds what the export wrote: the same text, or the number or date-time that the
// general format recognised in it.
bool sameCell(const QString &written, const QString &cell)
{
    if (written == cell)
        return true;
    bool a = false, b = false;
    const double x = written.toDouble(&a), y = cell.toDouble(&b);
    if (a && b)
        return x == y;
    const QDateTime when = exportedDate(written);
    return when.isValid() && when == sheetDate(cell);
}

} // namespace

class TestWorkbookLibreOffice : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_programFolder;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString make(const QString &name, const QByteArray &content = QByteArray())
    {
        return TestFiles::write(path(name), content);
    }

    // Reads the workbook back with the converter: the first sheet as CSV, cell values as
    // stored rather than as formatted.
    Rows readBack(const QString &workbook)
    {
        QTemporaryDir work;
        const QString copy = work.filePath(QStringLiteral("back.xls"));
        if (!QFile::copy(workbook, copy))
            return {};
        SystemProcessRunner runner;
        const ProcessResult run = runner.run(
            runner.findProgram(QStringLiteral("soffice")),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(work.filePath(QStringLiteral("p"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
             QStringLiteral("--convert-to"),
             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,false,false,false"),
             QStringLiteral("--outdir"), work.path(), copy},
            120000);
        if (run.timedOut)
            return {};
        return parseCsv(QString::fromUtf8(fileBytes(work.filePath(QStringLiteral("back.csv")))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        ProgramFolder::setOverride(m_programFolder.path());
        if (SystemProcessRunner().findProgram(QStringLiteral("soffice")).isEmpty())
            QFAIL("soffice not found: run scripts/install-deps.sh (libreoffice-calc-nogui)");
    }

    // Every cell of the workbook holds what the text export wrote there, empty fields and
    // a value holding a tab (which splits it into two cells) included.
    void workbookHoldsTheTextExport()
    {
        QStringList files = {
            make(QStringLiteral("tab\there.txt"), "x"),
            make(QStringLiteral("notes"), QByteArray(3000, 'n')),
            make(QStringLiteral("=1+2.txt")),
            make(QStringLiteral("locked.txt")),
        };
        QVERIFY(setReadOnly(files.last(), true));
        for (const auto &[fixture, name] : {std::pair{"documents/lo-writer.doc", "letter.doc"},
                                            std::pair{"images/jpeg-640x480.jpg", "photo.jpg"}}) {
            QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(fixture), path(QLatin1String(name))));
            files << path(QLatin1String(name));
        }
        // Title, Name, Extension, Size, Modified, Attributes, Author, Comments, Date Of
        // Creation, Width, Compression.
        ExportChoice choice;
        choice.columns = {1, 2, 4, 7, 9, 11, 14, 22, 27, 34, 40};
        ProgramState state;
        state.StopRequested = false;
        RecordingReporter reporter;
        const QString chosen = path(QStringLiteral("Result.xls"));
        make(QStringLiteral("Result.xls"), "an older workbook");
        const ExportResult written = ExportAllFiles(PathList(files), chosen, choice, DriveType::Fixed, state, reporter);
        QVERIFY(written.isWritten());
        const QString text = QString::fromUtf8(fileBytes(written.textPath));

        const WorkbookResult result = ConvertToWorkbook(chosen);
        QVERIFY2(result.isConverted(), qPrintable(result.detail));
        QVERIFY(WorkbookFiles::isCompoundFile(chosen));
        QVERIFY(!QFile::exists(written.textPath));

        const Rows expected = sheetOfText(text);
        const Rows sheet = readBack(chosen);
        QCOMPARE(sheet.size(), expected.size());
        qsizetype width = 0;
        for (const QStringList &row : expected)
            width = qMax(width, row.size());
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < width; ++c) {
                const QString want = expected.at(r).value(c);
                const QString got = sheet.at(r).value(c);
                QVERIFY2(sameCell(want, got),
                         qPrintable(QStringLiteral("row %1, column %2: '%3' became '%4'").arg(r + 1).arg(c + 1).arg(want, got)));
            }
        }
        // The cases that matter are really in the sheet.
        QCOMPARE(sheet.at(1).mid(0, 3), (strings("tab", "here", "tab")));     // the tab split the value
        QCOMPARE(sheet.at(2).value(2), QString());                                 // "notes" has no extension
        QCOMPARE(sheet.at(3).value(0), QStringLiteral("=1+2"));                    // text, not a formula
        QCOMPARE(sheet.at(4).value(5), QStringLiteral(" R"));
    }

    void converterMissingFromPath()
    {
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", QFile::encodeName(empty.path()));
        make(QStringLiteral("GONE.TXT"), "Name\r\nx\r\n");
        const WorkbookResult result = ConvertToWorkbook(m_dir.filePath(QStringLiteral("gone.xls")));
        qputenv("PATH", path);
        QCOMPARE(result.status, WorkbookResult::ConverterNotFound);
        QCOMPARE(result.message.text, WorkbookTexts::converterNotFound());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("GONE.TXT"))));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookLibreOffice)
#include "TestWorkbookLibreOffice.moc"
