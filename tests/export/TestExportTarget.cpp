/*
 * Checks how TextTargetPath turns the path a user chose into the path of the text file actually
 * written. Each data row pairs a chosen path with the expected one, and the single test slot
 * compares them. Across the rows, the file name is upper-cased and every ".xls" in it, in any
 * case, becomes ".TXT", while the folder part keeps its case and any ".xls" it holds.
 */
#include "export/ExportTarget.h"

#include <QTest>

class TestExportTarget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textTargetPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("textPath");
        QTest::newRow("workbook name") << "/home/ana/Data/Result.xls" << "/home/ana/Data/RESULT.TXT";
        QTest::newRow("text name") << "/home/ana/Data/Result.txt" << "/home/ana/Data/RESULT.TXT";
        // A name without ".xls" keeps its own extension, only upper-cased.
        QTest::newRow("document name in text mode") << "/home/ana/Result.doc" << "/home/ana/RESULT.DOC";
        QTest::newRow("mixed-case extension") << "/tmp/a.XlS" << "/tmp/A.TXT";
        QTest::newRow("every .xls of the name") << "/tmp/q.xls.old.xls" << "/tmp/Q.TXT.OLD.TXT";
        // The replacement is textual, not by extension: the ".xls" inside ".xlsx" also becomes
        // ".TXT", which leaves "TXTX".
        QTest::newRow(".xls inside a longer extension") << "/tmp/book.xlsx" << "/tmp/BOOK.TXTX";
        QTest::newRow("no extension") << "/tmp/Result" << "/tmp/RESULT";
        // The folder is the one the user picked; an upper-cased or renamed one would not exist.
        QTest::newRow("folder named .xls") << "/home/ana/Reports.xls/Result.xls"
                                           << "/home/ana/Reports.xls/RESULT.TXT";
        QTest::newRow("folder in lower case") << "/srv/data/r.xls" << "/srv/data/R.TXT";
        QTest::newRow("file in the root") << "/r.xls" << "/R.TXT";
        QTest::newRow("not ASCII") << "/tmp/Übersicht.xls" << "/tmp/ÜBERSICHT.TXT";
    }
    void textTargetPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, textPath);
        QCOMPARE(TextTargetPath(chosen), textPath);
    }
};

QTEST_GUILESS_MAIN(TestExportTarget)
#include "TestExportTarget.moc"
