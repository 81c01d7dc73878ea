// The CSV and JSON Lines output of quillfen-export, read back by the tools people load it
// into (sqlite3, Python's csv and json modules, jq), never by a parser of our own: every
// file on its own row with the values the caret export writes, whatever its name holds.
#include "support/ByteTree.h"
#include "support/ExportTool.h"
#include "support/Strings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace ExportTool;

namespace {

const QString kReader = QStringLiteral(TEST_DATA_DIR "/../cli/read_export.py");

// What the caret format makes of a value: a line break becomes a blank.
QString caretForm(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return value;
}

QStringList caretForms(const QStringList &values)
{
    QStringList forms;
    for (const QString &value : values)
        forms << caretForm(value);
    return forms;
}

QJsonDocument jsonOf(const Run &run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), run.out.left(300).constData());
    return document;
}

} // namespace

class TestExportToolFormats : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tree;
    QTemporaryDir m_work;
    QStringList m_names;                // the 41 header texts, from --list-columns
    QList<QStringList> m_caretRows;     // per file, in walk order: the caret export's values
    QByteArray m_notUtf8;               // the path of the file whose name is not UTF-8

    QString make(const QString &name, const QByteArray &content = "x")
    {
        QDir().mkpath(QFileInfo(m_tree.filePath(name)).absolutePath());
        return TestFiles::write(m_tree.filePath(name), content);
    }
    QString work(const QString &name) const { return m_work.filePath(name); }

    // The caret export's values of every file in one column: one line per file, whatever
    // the values hold, as a line break is a blank there and no other column shares it.
    QStringList caretColumn(int column)
    {
        const Run tool = run(strings("-r", "-c", QString::number(column), m_tree.path()));
        QStringList lines = QString::fromUtf8(tool.out).split(QStringLiteral("\r\n"));
        if (tool.exitCode != 0 || lines.size() < 2 || !lines.constLast().isEmpty())
            qFatal("caret export of column %d failed: %s", column, tool.err.constData());
        return lines.mid(1, lines.size() - 2);
    }

    // The rows that the consumer got, the header first, each against the caret export.
    void compareRows(const QList<QStringList> &rows)
    {
        QCOMPARE(rows.size(), m_caretRows.size() + 1);
        QCOMPARE(rows.first(), m_names);
        for (int i = 0; i < m_caretRows.size(); ++i)
            QCOMPARE(caretForms(rows.at(i + 1)), m_caretRows.at(i));
        // Line breaks stay inside their field: the name with CR LF, the document's subject.
        bool nameKept = false;
        bool subjectKept = false;
        for (const QStringList &row : rows) {
            nameKept = nameKept || row.at(1) == QLatin1String("line\r\nbreak.txt");
            subjectKept = subjectKept || row.at(12) == QLatin1String("line one\r\nline two");
        }
        QVERIFY(nameKept);
        QVERIFY(subjectKept);
    }

    static QList<QStringList> rowsOfArrays(const QJsonArray &array)
    {
        QList<QStringList> rows;
        for (const QJsonValue &row : array) {
            QStringList fields;
            for (const QJsonValue &field : row.toArray())
                fields << field.toString();
            rows << fields;
        }
        return rows;
    }

    QList<QStringList> rowsOfObjects(const QJsonArray &objects, bool withHeader)
    {
        QList<QStringList> rows;
        if (withHeader)
            rows << m_names;
        for (const QJsonValue &object : objects) {
            QStringList fields;
            for (const QString &name : m_names)
                fields << object.toObject().value(name).toString();
            rows << fields;
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
        for (const char *tool : {"sqlite3", "jq", "python3"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        make(QStringLiteral("a,b.txt"));
        make(QStringLiteral("say \"hi\".txt"));
        make(QStringLiteral("x^y.txt"));
        make(QStringLiteral("line\r\nbreak.txt"));
        make(QStringLiteral("tab\there.txt"));
        make(QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC \xCE\xB5\xCE\xBB.txt"));
        make(QStringLiteral("sub, folder/plain"));
        QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/documents/lo-writer.doc"), m_tree.filePath(QStringLiteral("report.doc"))));
        QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/images/jpeg-exif.jpg"), m_tree.filePath(QStringLiteral("photo.jpg"))));
        QCOMPARE(runProgram(QStringLiteral("python3"), {kReader, QStringLiteral("docx"), m_tree.filePath(QStringLiteral("awkward.docx"))}).exitCode, 0);
        m_notUtf8 = QFile::encodeName(m_tree.path()) + "/caf\xE9 \\x41.txt";
        QVERIFY(ByteTree::writeFile(m_notUtf8, "x"));
        settleAccessTimes(m_tree.path());

        const Run list = run(strings("--list-columns"));
        QCOMPARE(list.exitCode, 0);
        const QStringList lines = QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 41);
        for (int n = 1; n <= 41; ++n) {
            const QStringList parts = lines.at(n - 1).split(QLatin1Char('\t'));
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts.first(), QString::number(n));
            m_names << parts.last();
        }

        QList<QStringList> columns;
        for (int n = 1; n <= 41; ++n)
            columns << caretColumn(n);
        for (int i = 0; i < columns.first().size(); ++i) {
            QStringList row;
            for (const QStringList &column : columns)
                row << column.value(i);
            m_caretRows << row;
        }
        QCOMPARE(m_caretRows.size(), 11);
    }

    void cleanupTestCase()
    {
        // QTemporaryDir removes by decoded names: this one would stay.
        ::unlink(m_notUtf8.constData());
    }

    // --list-columns gives the header of the exports, name for name.
    void listColumnsMatchesTheHeader()
    {
        const Run caret = run(strings("-c", "1", m_tree.path()));
        const Run csv = run(strings("--format", "csv", m_tree.path()));
        QCOMPARE(QString::fromUtf8(csv.out.left(csv.out.indexOf("\r\n"))).split(QLatin1Char(',')), m_names);
        const Run all = run(strings(m_tree.path()));
        QCOMPARE(QString::fromUtf8(all.out.left(all.out.indexOf("\r\n"))).split(QLatin1Char('^')), m_names);
        QVERIFY(caret.out.startsWith("Title\r\n"));
    }

    void csvLoadsAsTheCaretValues_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("toFile");
        QTest::newRow("sqlite3 .import --csv") << "sqlite3" << true;
        QTest::newRow("python csv, from standard output") << "python" << false;
    }
    void csvLoadsAsTheCaretValues()
    {
        QFETCH(QString, reader);
        QFETCH(bool, toFile);
        const QString csv = work(QStringLiteral("inventory.csv"));
        QStringList arguments = strings("--format", "csv", "-r", m_tree.path());
        if (toFile)
            arguments << QStringLiteral("-o") << csv;
        const Run tool = run(arguments);
        QCOMPARE(tool.exitCode, 0);
        if (!toFile)
            TestFiles::write(csv, tool.out);
        const QByteArray bytes = bytesOf(csv);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));

        if (reader == QLatin1String("sqlite3")) {
            const Run loaded = runProgram(QStringLiteral("sqlite3"),
                                          {QStringLiteral(":memory:"), QStringLiteral("-bail"),
                                           QStringLiteral("-cmd"), QStringLiteral(".import --csv '%1' files").arg(csv),
                                           QStringLiteral("-cmd"), QStringLiteral(".mode json"),
                                           QStringLiteral("SELECT * FROM files ORDER BY rowid")});
            QVERIFY2(loaded.exitCode == 0 && loaded.err.isEmpty(), loaded.err);
            compareRows(rowsOfObjects(jsonOf(loaded).array(), true));
        } else {
            const Run loaded = runProgram(QStringLiteral("python3"), {kReader, QStringLiteral("csv"), csv});
            QVERIFY2(loaded.exitCode == 0, loaded.err);
            compareRows(rowsOfArrays(jsonOf(loaded).array()));
        }
    }

    void jsonLinesParseAsTheCaretValues_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("jq") << "jq";
        QTest::newRow("python json") << "python";
    }
    void jsonLinesParseAsTheCaretValues()
    {
        QFETCH(QString, reader);
        const QString jsonl = work(QStringLiteral("inventory.jsonl"));
        const Run tool = run(strings("--format", "jsonl", "-r", "-o", jsonl, m_tree.path()));
        QCOMPARE(tool.exitCode, 0);
        QVERIFY2(tool.err.contains("(\"path_bytes\" holds their bytes)"), tool.err);
        const QByteArray bytes = bytesOf(jsonl);
        QCOMPARE(bytes.count('\n'), qsizetype(m_caretRows.size()));
        QVERIFY(!bytes.contains('\r'));   // line breaks inside values are escaped

        QJsonArray objects;
        if (reader == QLatin1String("jq")) {
            // jq reads every line as one value and writes them back as one array.
            const Run parsed = runProgram(QStringLiteral("jq"), {QStringLiteral("-s"), QStringLiteral("-c"), QStringLiteral("."), jsonl});
            QVERIFY2(parsed.exitCode == 0 && parsed.err.isEmpty(), parsed.err);
            objects = jsonOf(parsed).array();
            // The escaped path of the name that is not UTF-8, as jq gives it back.
            const Run escaped = runProgram(QStringLiteral("jq"), {QStringLiteral("-r"), QStringLiteral(".path_bytes // empty"), jsonl});
            QCOMPARE(escaped.out, QFile::encodeName(m_tree.path()) + "/caf\\xE9 \\\\x41.txt\n");
        } else {
            const Run parsed = runProgram(QStringLiteral("python3"), {kReader, QStringLiteral("jsonl"), jsonl});
            QVERIFY2(parsed.exitCode == 0, parsed.err);
            objects = jsonOf(parsed).array();
            // Python turns the escape back into the name's bytes, which open the file.
            int found = 0;
            for (const QJsonValue &object : objects) {
                if (object.toObject().contains(QStringLiteral("path_exists"))) {
                    QVERIFY(object.toObject().value(QStringLiteral("path_exists")).toBool());
                    ++found;
                }
            }
            QCOMPARE(found, 1);
        }
        // Keys in the chosen order, path_bytes only where the name needs it.
        for (const QJsonValue &object : objects) {
            QStringList keys = object.toObject().keys();
            keys.removeAll(QStringLiteral("path_bytes"));
            keys.removeAll(QStringLiteral("path_exists"));
            QCOMPARE(keys.size(), 41);
        }
        compareRows(rowsOfObjects(objects, true));
        const QByteArray firstLine = bytes.left(bytes.indexOf('\n'));
        QVERIFY2(firstLine.startsWith("{\"Title\":") && firstLine.contains("\"Compression\":\"\",\"Page Count(TIF)\":"),
                 firstLine);
    }

    // A record of one empty value is "" in CSV, not an empty line that readers pass over.
    void oneEmptyColumnKeepsEveryRow()
    {
        const QString csv = work(QStringLiteral("authors.csv"));
        QCOMPARE(run(strings("--format", "csv", "-r", "-c", "Company Name", "-o", csv, m_tree.path())).exitCode, 0);
        const Run loaded = runProgram(QStringLiteral("python3"), {kReader, QStringLiteral("csv"), csv});
        QCOMPARE(rowsOfArrays(jsonOf(loaded).array()).size(), m_caretRows.size() + 1);
        const Run counted = runProgram(QStringLiteral("sqlite3"),
                                       {QStringLiteral(":memory:"), QStringLiteral("-cmd"),
                                        QStringLiteral(".import --csv '%1' t").arg(csv),
                                        QStringLiteral("SELECT count(*) FROM t")});
        QCOMPARE(counted.out.trimmed(), QByteArray::number(m_caretRows.size()));
    }

    // The workbook holds the caret export's cells whatever the output's format: an .xls
    // conversion is given caret text, and an .xlsx sheet gets the same cells.
    void workbookWithEveryFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << "csv";
        QTest::newRow("jsonl") << "jsonl";
    }
    void workbookWithEveryFormat()
    {
        QFETCH(QString, format);
        const QString caretOut = work(QStringLiteral("caret.txt"));
        const QString caretBook = work(QStringLiteral("caret.xlsx"));
        const QString book = work(QStringLiteral("formatted.xlsx"));
        const QString output = work(QStringLiteral("formatted.out"));
        QCOMPARE(run(strings("-r", "-o", caretOut, "--workbook", caretBook, m_tree.path())).exitCode, 0);
        QCOMPARE(run(strings("--format", format, "-r", "-o", output, "--workbook", book, m_tree.path())).exitCode, 0);
        const auto sheet = [](const QString &path) {
            return runProgram(QStringLiteral("python3"), {kReader, QStringLiteral("sheet"), path}).out;
        };
        QVERIFY(sheet(book).contains("<sheetData>"));
        QCOMPARE(sheet(book), sheet(caretBook));
        const QByteArray start = format == QLatin1String("csv") ? "Title,Name," : "{\"Title\":";
        QVERIFY(bytesOf(output).startsWith(start));

        // The .xls conversion reads a caret copy, with -o and with standard output alike. The
        // converter stands in for LibreOffice: the compound-file signature, then the text.
        const QString bin = work(QStringLiteral("bin"));
        QDir().mkpath(bin);
        TestFiles::writeProgram(bin + QStringLiteral("/soffice"),
                                "#!/bin/sh\nfor a in \"$@\"; do last=$a; prev=$a; done\n"
                                "for a in \"$@\"; do [ \"$p\" = --outdir ] && out=$a; p=$a; done\n"
                                "{ printf '\\320\\317\\021\\340\\241\\261\\032\\341'; cat \"$last\"; } "
                                "> \"$out/$(basename \"$last\" .txt).xls\"\n");
        const auto withBin = [bin](QProcess &process) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
            process.setProcessEnvironment(env);
        };
        for (const bool toFile : {true, false}) {
            const QString xls = work(QStringLiteral("converted.xls"));
            QFile::remove(xls);
            QStringList arguments = strings("--format", format, "-r", "--workbook", xls, m_tree.path());
            if (toFile)
                arguments << QStringLiteral("-o") << output;
            const Run tool = run(arguments, withBin);
            QVERIFY2(tool.exitCode == 0, tool.err);
            QCOMPARE(bytesOf(xls), QByteArray::fromHex("D0CF11E0A1B11AE1") + bytesOf(caretOut));
            QVERIFY((toFile ? bytesOf(output) : tool.out).startsWith(start));
        }
    }

    // A full device is told as with caret lines, by the output's name, with exit code 3.
    void outputNotWritten_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << "csv";
        QTest::newRow("jsonl") << "jsonl";
    }
    void outputNotWritten()
    {
        QFETCH(QString, format);
        const Run tool = run(strings("--format", format, "-r", "-o", "/dev/full", m_tree.path()));
        QCOMPARE(tool.exitCode, 3);
        QVERIFY2(tool.err.endsWith("quillfen-export: cannot write /dev/full: No space left on device\n"), tool.err);
    }

    // A link file's files in CSV: the same records as the walk gives them.
    void linksInEveryFormat()
    {
        const QString links = work(QStringLiteral("links.txt"));
        TestFiles::write(links, "Url to File\r\n" + QFile::encodeName(m_tree.filePath(QStringLiteral("a,b.txt"))) + "\r\n"
                                    + m_notUtf8 + "\n");
        const Run csv = run(strings("--format", "csv", "--links", links, "-c", "Name,Url to File"));
        QCOMPARE(csv.exitCode, 0);
        QCOMPARE(QString::fromUtf8(csv.out),
                 QStringLiteral("Name,Url to File\r\n\"a,b.txt\",\"%1/a,b.txt\"\r\n").arg(m_tree.path())
                     + QString::fromUtf8("caf\xEF\xBF\xBD \\x41.txt,") + m_tree.path()
                     + QString::fromUtf8("/caf\xEF\xBF\xBD \\x41.txt\r\n"));
        const Run jsonl = run(strings("--format", "jsonl", "--links", links, "-c", "Name"));
        QCOMPARE(jsonl.exitCode, 0);
        QCOMPARE(jsonl.out, QByteArray("{\"Name\":\"a,b.txt\"}\n{\"Name\":\"caf\xEF\xBF\xBD \\\\x41.txt\",\"path_bytes\":\"")
                                + QFile::encodeName(m_tree.path()) + "/caf\\\\xE9 \\\\\\\\x41.txt\"}\n");
    }
};

QTEST_GUILESS_MAIN(TestExportToolFormats)
#include "TestExportToolFormats.moc"
