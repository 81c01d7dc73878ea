// The texts of a CSV record and a JSON line, for the values that decide whether a reader
// gets them back: separators, quotes, line breaks, control characters, names not UTF-8.
#include "export/ExportFormats.h"
#include "export/ExportLines.h"

#include "support/Strings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestExportFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvRecord_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("record");
        QTest::newRow("plain, caret and tab as they are") << strings("a^b", "c\td", "") << "a^b,c\td,\r\n";
        QTest::newRow("comma") << strings("a,b", "c") << "\"a,b\",c\r\n";
        QTest::newRow("quotes doubled") << strings("say \"hi\"") << "\"say \"\"hi\"\"\"\r\n";
        QTest::newRow("line breaks kept inside quotes") << strings("1\r\n2", "3\n", "\r") << "\"1\r\n2\",\"3\n\",\"\r\"\r\n";
        QTest::newRow("blanks around kept, unquoted") << strings(" x ") << " x \r\n";
        QTest::newRow("one empty field is not a blank line") << strings("") << "\"\"\r\n";
        QTest::newRow("two empty fields") << strings("", "") << ",\r\n";
    }
    void csvRecord()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, record);
        QCOMPARE(ExportFormats::csvRecord(values), record);
    }

    // The caret line has no quoting: a line break inside a value would end the line there,
    // so each becomes a blank (a CR LF pair one blank); carets and tabs stay.
    void caretLine_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain, caret and tab as they are") << strings("a^b", "c\td", "") << "a^b^c\td^";
        QTest::newRow("CR LF one blank") << strings("1\r\n2", "x") << "1 2^x";
        QTest::newRow("LF, CR and LF CR each a blank") << strings("3\n", "\r4", "5\n\r6") << "3 ^ 4^5  6";
        QTest::newRow("breaks alone") << strings("\r\n", "\n") << " ^ ";
        QTest::newRow("one empty field") << strings("") << "";
    }
    void caretLine()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, line);
        QCOMPARE(ExportLines::caretLine(values), line);
    }

    void jsonLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("json");
        QTest::newRow("quote and backslash") << "a\"b\\c" << "\"a\\\"b\\\\c\"";
        QTest::newRow("line breaks and tab") << "1\r\n2\t" << "\"1\\r\\n2\\t\"";
        QTest::newRow("other control characters") << QStringLiteral("\x01\x1f\x7f") << "\"\\u0001\\u001f\x7f\"";
        QTest::newRow("text beyond Latin as it is") << QString::fromUtf8("\xE6\x97\xA5 \xF0\x9F\x93\x84")
                                                    << QString::fromUtf8("\"\xE6\x97\xA5 \xF0\x9F\x93\x84\"");
    }
    void jsonLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, json);
        ExportFormats::JsonLines lines(strings("Name", "Size"));
        const QString line = QString::fromUtf8(lines.line(strings(value, "12"), "/srv/a.txt"));
        QCOMPARE(line, QStringLiteral("{\"Name\":%1,\"Size\":\"12\"}\n").arg(json));
        // And Qt's parser, another reader, gets the value back.
        QCOMPARE(QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("Name")).toString(), value);
    }

    // The escaped path names exactly one byte sequence: odd bytes and control characters
    // as \xNN, a backslash doubled (so that a name holding "\xE9" as text stays apart).
    void pathBytesOnlyForNamesNotUtf8()
    {
        ExportFormats::JsonLines lines(strings("Name"));
        QCOMPARE(lines.line(strings("caf\xC3\xA9"), "/srv/caf\xC3\xA9"), QByteArrayView("{\"Name\":\"caf\xC3\xA9\"}\n"));
        const QString line = QString::fromUtf8(lines.line(strings("x"), QByteArrayView("/srv/caf\xE9\n\\xE9", 14)));
        QCOMPARE(line, QStringLiteral("{\"Name\":\"x\",\"path_bytes\":\"/srv/caf\\\\xE9\\\\x0A\\\\\\\\xE9\"}\n"));
        QCOMPARE(QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("path_bytes")).toString(),
                 QStringLiteral("/srv/caf\\xE9\\x0A\\\\xE9"));
    }
};

QTEST_GUILESS_MAIN(TestExportFormats)
#include "TestExportFormats.moc"
