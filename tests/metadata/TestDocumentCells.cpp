/*
 * Checks the document-property cells of a grid row built from fixture files. For each case, one
 * cell's shown text and its sort key (the tag) are compared. A file whose properties cannot be
 * read must leave every document cell and key empty, while its general cells are still written.
 * rowOf reads the whole file record and turns it into grid row 0, the way the grid does. Cells are
 * numbered from 1, so each lookup subtracts one.
 */
#include "metadata/DocumentCells.h"
#include "metadata/FileRecord.h"
#include "metadata/ResultColumns.h"
#include "metadata/RowBuilder.h"
#include "platform/GridModel.h"

#include <QTest>

namespace {

QString fixture(const QString &name)
{
    // TEST_DATA_DIR must expand to a string literal, since it is joined to the next literal at
    // compile time.
    return QStringLiteral(TEST_DATA_DIR "/documents/") + name;
}

// The grid row of a fixture, built as the grid builds it.
GridModel::Row rowOf(const QString &file)
{
    // The record is read with every need set, so the test sees each cell the grid could fill; the
    // row index passed is 0.
    return gridRowOf(readFileRecord(fixture(file).toUtf8(), RecordNeeds::everything()), 0);
}

} // namespace

class TestDocumentCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellsAndKeys_data();
    void cellsAndKeys();
    void unreadableFileGivesEmptyCellsWithoutKeys();
};

void TestDocumentCells::cellsAndKeys_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    // Counts are keyed by the number padded with zeros to eight digits, so 1234 keys as 00001234.
    // Dates key as year, month, day, hour, minute, second: 8:28:00 PM on 8/29/2003 keys as
    // 20030829202800, so keys sort in time order. Plain text cells such as title and company carry
    // no key.
    QTest::newRow("title, no key") << "counts.doc" << 11 << "Quarterly Report – Q3" << "";
    QTest::newRow("page count") << "counts.doc" << 16 << "3" << "00000003";
    QTest::newRow("word count") << "counts.doc" << 17 << "1234" << "00001234";
    QTest::newRow("character count") << "counts.doc" << 18 << "7036" << "00007036";
    QTest::newRow("paragraphs") << "counts.doc" << 19 << "31" << "00000031";
    QTest::newRow("lines") << "counts.doc" << 20 << "120" << "00000120";
    QTest::newRow("comments are their own key")
        << "counts.doc" << 21 << "First line\r\nSecond line" << "First line\r\nSecond line";
    QTest::newRow("revision") << "counts.doc" << 23 << "7" << "00000007";
    QTest::newRow("company, no key") << "counts.doc" << 25 << "Fenwick & Co" << "";
    QTest::newRow("date of creation") << "counts.doc" << 26 << "8/29/2003 8:28:00 PM" << "20030829202800";
    QTest::newRow("date last saved") << "counts.doc" << 27 << "1/5/2004 9:15:30 AM" << "20040105091530";
    QTest::newRow("never printed: empty, empty key") << "counts.doc" << 28 << "" << "";
    QTest::newRow("edit time, no key") << "counts.doc" << 29 << "62" << "";
    // The version is shown as stored but keyed by its leading whole number, 9, padded to 00000009.
    QTest::newRow("version: the number key of the text") << "counts.doc" << 30 << "9.2720" << "00000009";
    QTest::newRow("links dirty, no key") << "counts.doc" << 31 << "False" << "";
    QTest::newRow("creator, no key") << "counts.doc" << 32 << "Microsoft Word Document" << "";
    // A time of exactly midnight is left out of the shown text, yet the key still ends in 000000.
    QTest::newRow("midnight: no time shown, key to the second")
        << "links-dirty.xls" << 26 << "2/28/2005" << "20050228000000";
    QTest::newRow("date last printed") << "links-dirty.xls" << 28 << "3/1/2005 2:05:09 PM" << "20050301140509";
    QTest::newRow("links dirty") << "links-dirty.xls" << 31 << "True" << "";
}

void TestDocumentCells::cellsAndKeys()
{
    QFETCH(QString, file);
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(QString, key);
    const GridModel::Row row = rowOf(file);
    // cell is 1-based, so cell 11 is the element at index 10.
    QCOMPARE(row.cells.at(size_t(cell - 1)).text, text);
    QCOMPARE(row.cells.at(size_t(cell - 1)).tag, key);
    // The general cells are there beside them, and no image cell is written.
    QCOMPARE(row.cells.at(size_t(ResultColumns::Name - 1)).text, file);
    QCOMPARE(row.cells.at(size_t(33 - 1)).text, QString());
    // Every row has 41 cells, whether or not the fixture fills them.
    QCOMPARE(row.cells.size(), size_t(41));
}

void TestDocumentCells::unreadableFileGivesEmptyCellsWithoutKeys()
{
    const GridModel::Row row = rowOf(QStringLiteral("text.doc"));
    // Walks every document cell from First to Last inclusive; the cell number is the failure
    // message, so a failing case names its column.
    for (int k = DocumentCells::First; k <= DocumentCells::Last; ++k) {
        QVERIFY2(row.cells.at(size_t(k - 1)).text.isEmpty(), qPrintable(QString::number(k)));
        QVERIFY2(row.cells.at(size_t(k - 1)).tag.isEmpty(), qPrintable(QString::number(k)));
    }
    // Its general cells are written all the same.
    QCOMPARE(row.cells.at(size_t(ResultColumns::Name - 1)).text, QStringLiteral("text.doc"));
}

QTEST_GUILESS_MAIN(TestDocumentCells)
#include "TestDocumentCells.moc"
