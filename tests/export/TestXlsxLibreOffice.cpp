// The native .xlsx workbook against the .xls conversion through LibreOffice Calc: one export
// text, both workbooks, both read back by LibreOffice as flat OpenDocument, every cell's type
// and value compared. scripts/install-deps.sh installs libreoffice-calc-nogui.
#include "support/ExportFiles.h"
#include "support/TestFiles.h"

#include "export/ConvertToWorkbook.h"
#include "export/ProcessRunner.h"
#include "export/Workbook.h"
#include "support/XlsxFromText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// One case is one line of the export text together with the value type that the .xls conversion is
// expected to give that line's first cell.
struct Case
{
    const char *name;
    QString line;         // one line of the export text (a line end in it makes two rows)
    const char *type;     // the type the conversion gives the line's first cell
};

// Awkward values, one line each. The first cell of each is what the case is about.
QList<Case> cases()
{
    // The order matters. cellsAsTheConversionMakesThem_data walks this list in the same order to
    // find each case's first row, and a line with a CR or LF in it takes up more than one row.
    return {
        {"header", QStringLiteral("Title^Name^Size^Modified"), "string"},
        {"leading zeros", QStringLiteral("00012"), "float"},
        {"formula", QStringLiteral("=1+2"), "string"},
        {"exported date-time", QStringLiteral("3/4/2024 9:05:07 PM"), "date"},
        {"date", QStringLiteral("12/31/2024"), "date"},
        {"two-digit year", QStringLiteral("1/1/29"), "date"},
        {"year-month-day", QStringLiteral("2024-12-31 10:20:30"), "date"},
        {"month name", QStringLiteral("Dec 31, 2024"), "date"},
        {"no such day", QStringLiteral("2/30/2024"), "string"},
        {"time", QStringLiteral("10:20 PM"), "time"},
        {"hours past a day", QStringLiteral("25:00"), "time"},
        {"thousands separators", QStringLiteral("1,234,567.5"), "float"},
        {"misplaced separator", QStringLiteral("1,23"), "string"},
        {"per cent", QStringLiteral("-50%"), "percentage"},
        {"dollars in parentheses", QStringLiteral("($1,234.50)"), "currency"},
        {"sign after", QStringLiteral("5-"), "float"},
        {"exponent", QStringLiteral("1.5E3"), "float"},
        {"twenty digits", QStringLiteral("12345678901234567890"), "float"},
        {"truth value", QStringLiteral("TRUE"), "float"},
        {"blanks around a number", QStringLiteral(" 12 "), "float"},
        {"blank before a text", QStringLiteral(" R"), "string"},
        {"empty cells", QStringLiteral("a^^^b^"), "string"},
        {"tab", QStringLiteral("x\ty^z"), "string"},
        {"quote inside", QStringLiteral("say \"hi\"^2"), "string"},
        {"very long text", QString(40000, QLatin1Char('w')), "string"},
        {"non-Latin text", QStringLiteral("Ελληνικά 日本語 עברית ١٢"), "string"},
        {"full-width digits", QStringLiteral("１２"), "string"},
        {"lone CR", QStringLiteral("first\rsecond"), "string"},
        {"bare LF", QStringLiteral("upper\nlower^7"), "string"},
    };
}

using Sheet = QList<QStringList>;

// A cell as "type:value" ("string:" and the text for texts); an empty cell is "".
Sheet readFlatSheet(const QString &path, QString &sheetName)
{
    // If the file cannot be opened, the result is an empty sheet, and readBack treats an empty
    // sheet as a failed read-back.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    Sheet sheet;
    QStringList row;
    QString cell;
    // These hold the table:number-rows-repeated and table:number-columns-repeated counts of the
    // current row and cell. When the attribute is absent, the count is 1.
    int rowRepeat = 1, cellRepeat = 1;
    bool inTable = false, inText = false;
    // For example, a cell repeated 1024 times adds 64 copies. Trailing empty copies are then
    // trimmed when the row ends, so they never reach the comparison.
    const auto addCells = [&] {
        // Huge repeats are the empty rest of a row or sheet; a few stand for all of them.
        for (int k = 0; k < qMin(cellRepeat, 64); ++k)
            row << cell;
    };
    // The loop reads only the first table. It stops at that table's end element, and everything
    // before the first table is skipped.
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (name == QLatin1String("table")) {
                // sheetName must be empty on entry. If it is not, the loop stops at the first
                // table and the sheet comes back empty.
                if (!sheetName.isEmpty())
                    break;   // the first sheet only
                sheetName = attributes.value(QLatin1String("table:name")).toString();
                inTable = true;
            } else if (!inTable) {
                continue;
            } else if (name == QLatin1String("table-row")) {
                row.clear();
                rowRepeat = attributes.hasAttribute(QLatin1String("table:number-rows-repeated"))
                    ? attributes.value(QLatin1String("table:number-rows-repeated")).toInt()
                    : 1;
            } else if (name == QLatin1String("table-cell") || name == QLatin1String("covered-table-cell")) {
                // The cell is encoded here, at its start element. Its text, if any, is added by
                // the character events that follow, until the cell's end element.
                cellRepeat = attributes.hasAttribute(QLatin1String("table:number-columns-repeated"))
                    ? attributes.value(QLatin1String("table:number-columns-repeated")).toInt()
                    : 1;
                const QString type = attributes.value(QLatin1String("office:value-type")).toString();
                QString value;
                // If more than one of these attributes is present, the last one found in this
                // order wins. Which one a cell carries depends on its value type.
                for (const char *which : {"office:value", "office:date-value", "office:time-value", "office:boolean-value"}) {
                    if (attributes.hasAttribute(QLatin1String(which)))
                        value = attributes.value(QLatin1String(which)).toString();
                }
                // For a string cell the value part is left empty, so that the string's text can be
                // appended from its paragraphs. A cell with no value type stays "", the same as a
                // missing cell.
                cell = type.isEmpty() ? QString() : type + QLatin1Char(':') + (type == QLatin1String("string") ? QString() : value);
            } else if (name == QLatin1String("p")) {
                inText = true;
            } else if (name == QLatin1String("s") && inText) {
                // In OpenDocument a run of spaces is stored as one s element with a count in
                // text:c. Rebuilding the spaces here keeps cases like " 12 " and " R" comparable.
                const int count = attributes.hasAttribute(QLatin1String("text:c")) ? attributes.value(QLatin1String("text:c")).toInt() : 1;
                cell += QString(count, QLatin1Char(' '));
            }
        } else if (xml.isCharacters() && inText && cell.startsWith(QLatin1String("string:"))) {
            // Text is collected only for string cells. Text from several paragraphs in one cell is
            // joined with no separator between them.
            cell += xml.text();
        } else if (xml.isEndElement() && inTable) {
            if (name == QLatin1String("p")) {
                inText = false;
            } else if (name == QLatin1String("table-cell") || name == QLatin1String("covered-table-cell")) {
                addCells();
                cell.clear();
            } else if (name == QLatin1String("table-row")) {
                // Trailing empty cells are removed. Otherwise two workbooks that pad a row to
                // different widths would compare as different.
                while (!row.isEmpty() && row.last().isEmpty())
                    row.removeLast();
                // Runs of repeated rows are capped at four copies, the same way runs of cells are
                // capped at 64.
                for (int k = 0; k < qMin(rowRepeat, 4); ++k)
                    sheet << row;
            } else if (name == QLatin1String("table")) {
                break;
            }
        }
    }
    // Empty rows left at the end of the sheet are dropped, so a sheet made only of empty rows
    // counts as empty.
    while (!sheet.isEmpty() && sheet.last().isEmpty())
        sheet.removeLast();
    return sheet;
}

} // namespace

// initTestCase writes both workbooks from one text and reads both back once. Each test slot then
// compares the stored sheets, so it depends on initTestCase having succeeded.
class TestXlsxLibreOffice : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // These hold the first sheet of each workbook as read back, and the sheet names found in them.
    Sheet m_xls, m_xlsx;
    QString m_xlsName, m_xlsxName;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Both workbooks as flat OpenDocument, through one run of the converter.
    bool readBack(const QString &xls, const QString &xlsx)
    {
        // A single soffice run converts both files. The UserInstallation profile is placed in the
        // temporary folder, so the run does not use or change the user's own LibreOffice profile.
        SystemProcessRunner runner;
        const ProcessResult run = runner.run(
            runner.findProgram(QStringLiteral("soffice")),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(path(QStringLiteral("profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
             QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), path(QStringLiteral("back")),
             xls, xlsx},
            180000);
        // The converter's error output is kept so that a failure in initTestCase can show it.
        m_readBackError = QString::fromUtf8(run.standardError);
        if (run.timedOut)
            return false;
        // The converter names each output after its input's base name, so converted.xls comes back
        // as converted.fods and Result.xlsx as Result.fods.
        m_xls = readFlatSheet(path(QStringLiteral("back/converted.fods")), m_xlsName);
        m_xlsx = readFlatSheet(path(QStringLiteral("back/Result.fods")), m_xlsxName);
        // The read-back succeeds only if both sheets have at least one row left after trimming.
        return !m_xls.isEmpty() && !m_xlsx.isEmpty();
    }
    QString m_readBackError;

private Q_SLOTS:
    void initTestCase()
    {
        if (SystemProcessRunner().findProgram(QStringLiteral("soffice")).isEmpty())
            QFAIL("soffice not found: run scripts/install-deps.sh (libreoffice-calc-nogui)");
        // Each case becomes one CRLF-ended line. A CR or LF inside a case then splits that case
        // across rows.
        QByteArray text;
        for (const Case &c : cases())
            text += c.line.toUtf8() + "\r\n";
        // The text a writer leaves for the chosen name Result.xlsx, and a copy of it for the
        // conversion, whose workbook is named so that the two read back under other names.
        TestFiles::write(path(QStringLiteral("RESULT.TXTX")), text);
        TestFiles::write(path(QStringLiteral("conv.txt")), text);
        const WorkbookResult xls = ConvertTextFileToWorkbook(path(QStringLiteral("conv.txt")), path(QStringLiteral("converted.xls")));
        QVERIFY2(xls.isConverted(), qPrintable(xls.detail));
        const WorkbookResult xlsx = xlsxFromText(path(QStringLiteral("Result.xlsx")));
        QVERIFY2(xlsx.isConverted(), qPrintable(xlsx.message.text));
        QVERIFY2(readBack(path(QStringLiteral("converted.xls")), path(QStringLiteral("Result.xlsx"))),
                 qPrintable(m_readBackError));
        // The two sheets must have the same number of rows before any comparison by index can make
        // sense.
        QCOMPARE(m_xlsx.size(), m_xls.size());
        // There must be more than 20 rows. This shows the cases really arrived as rows, rather
        // than both sheets coming back nearly empty in the same way.
        QVERIFY(m_xls.size() > 20);
    }

    // The sheet is named as the conversion names it for the same workbook name.
    void sheetName()
    {
        QCOMPARE(m_xlsxName, QStringLiteral("RESULT"));
        // The .xls sheet name is compared with the name WorkbookSheetName gives for the uppercased
        // conversion text name.
        QCOMPARE(WorkbookSheetName(path(QStringLiteral("CONVERTED.TXT"))), m_xlsName);
    }

    void cellsAsTheConversionMakesThem_data()
    {
        QTest::addColumn<int>("first");   // the case's first row
        QTest::addColumn<int>("rows");    // its line ends make rows of their own
        QTest::addColumn<QString>("type");
        int row = 0;
        for (const Case &c : cases()) {
            // For example, "lone CR" and "bare LF" each count as two rows, so every case after
            // each of them starts one row further down.
            const int rows = 1 + int(c.line.count(QLatin1Char('\r')) + c.line.count(QLatin1Char('\n')));
            QTest::newRow(c.name) << row << rows << QString::fromLatin1(c.type);
            row += rows;
        }
    }
    void cellsAsTheConversionMakesThem()
    {
        QFETCH(int, first);
        QFETCH(int, rows);
        QFETCH(QString, type);
        // Only the .xls first cell is checked against the case's expected type. The .xlsx rows
        // must then equal the .xls rows cell for cell, in both type and value.
        QVERIFY2(m_xls.value(first).value(0).startsWith(type + QLatin1Char(':')), qPrintable(m_xls.value(first).value(0)));
        // value() returns an empty row past the end of a sheet, so a missing row is compared as an
        // empty one rather than failing on the index.
        for (int r = first; r < first + rows; ++r)
            QCOMPARE(m_xlsx.value(r), m_xls.value(r));
    }
};

QTEST_GUILESS_MAIN(TestXlsxLibreOffice)
#include "TestXlsxLibreOffice.moc"
