/*
 * Checks what GetDocumentInfo reads from compound-file .doc, .xls and .ppt fixtures. A data table
 * gives each fixture the exact set of non-empty cells it should yield, read back through
 * DocumentCells::text, and also checks that each date value is set exactly when its text is. One
 * test reads every fixture both by path and through documentInfoFromCompoundFile on the file's
 * bytes, and requires the same cells. Other tests redirect stderr to show that a fixture which
 * makes libgsf warn prints nothing, and cover a FIFO, a folder and a symbolic link named .doc.
 */
#include "metadata/DocumentCells.h"
#include "metadata/DocumentReader.h"

#include "support/Strings.h"

#include <QTest>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <future>

using CellTexts = QMap<int, QString>;
// Registering the map type lets QTest carry it as a column in addColumn and QFETCH.
Q_DECLARE_METATYPE(CellTexts)

namespace {

QString fixture(const QString &name)
{
    // TEST_DATA_DIR is a string literal joined at compile time to the subfolder, so the name is
    // only appended at run time. A name with no file behind it, such as missing.doc, still gives a
    // full path.
    return QStringLiteral(TEST_DATA_DIR "/documents/") + name;
}

// Every document cell of the record, 11 to 32, by cell number; empty ones left out.
CellTexts cellsOf(const DocumentInfo &info)
{
    CellTexts cells;
    for (int k = DocumentCells::First; k <= DocumentCells::Last; ++k) {
        const QString text = DocumentCells::text(info, k);
        // Leaving out empty texts lets the expected maps list only filled cells, so a fixture with
        // nothing readable compares equal to an empty CellTexts().
        if (!text.isEmpty())
            cells.insert(k, text);
    }
    return cells;
}

// The fields LibreOffice writes from the flat ODF sources; .doc, .xls and .ppt agree.
CellTexts libreOfficeCells(const QString &creator)
{
    // Only cell 32 differs between the three formats, so it is passed in. Cells 16 to 20, 24, 25,
    // 30 and 31 are absent, so those must come back empty.
    return {{11, QStringLiteral("Annual Review 2003")},
            {12, QStringLiteral("Budget and plans")},
            {13, QStringLiteral("Ana Müller")},
            {14, QStringLiteral("budget, review")},
            {15, QStringLiteral("Letter")},
            {21, QStringLiteral("First line\nSecond line")},
            {22, QStringLiteral("Ben Ito")},
            {23, QStringLiteral("5")},
            {26, QStringLiteral("8/29/2003 8:28:00 PM")},
            {27, QStringLiteral("1/5/2004 9:15:30 AM")},
            {28, QStringLiteral("2/1/2004 12:00:00 PM")},
            {29, QStringLiteral("62")},
            {32, creator}};
}

} // namespace

class TestDocumentReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsFromFixtures_data();
    void fieldsFromFixtures();
    void everyFixtureReadsAlikeFromFileAndMemory();
    void libgsfWarningsStayOffTheTerminal();
    void fifoNamedDocDoesNotBlock();
    void notRegularFilesGiveEmptyFields();
};

void TestDocumentReader::fieldsFromFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<CellTexts>("cells"); // every non-empty document cell

    // The creator text is the per-format value of cell 32.
    QTest::newRow("Word from LibreOffice")
        << "lo-writer.doc" << libreOfficeCells(QStringLiteral("Microsoft Word-Dokument"));
    QTest::newRow("Excel from LibreOffice")
        << "lo-calc.xls" << libreOfficeCells(QStringLiteral("Microsoft Excel 97-Tabelle"));
    // Its summary stream is 450 KB, nearly all of it a thumbnail.
    QTest::newRow("PowerPoint from LibreOffice")
        << "lo-impress.ppt" << libreOfficeCells(QStringLiteral("MS PowerPoint 97"));

    QTest::newRow("counts, company, version, links not dirty, 1252")
        << "counts.doc"
        << CellTexts{{11, QStringLiteral("Quarterly Report – Q3")},
                     {12, QStringLiteral("Sales figures")},
                     {13, QStringLiteral("Ana Müller")},
                     {14, QStringLiteral("sales; quarter")},
                     {15, QStringLiteral("Normal.dot")},
                     {16, QStringLiteral("3")},
                     {17, QStringLiteral("1234")},
                     {18, QStringLiteral("7036")},
                     {19, QStringLiteral("31")},
                     {20, QStringLiteral("120")},
                     {21, QStringLiteral("First line\r\nSecond line")},
                     {22, QStringLiteral("Ben Ito")},
                     {23, QStringLiteral("7")},
                     {24, QStringLiteral("Microsoft Word 9.0")},
                     {25, QStringLiteral("Fenwick & Co")},
                     {26, QStringLiteral("8/29/2003 8:28:00 PM")},
                     {27, QStringLiteral("1/5/2004 9:15:30 AM")},
                     // never printed (a zero date): 28 stays empty
                     {29, QStringLiteral("62")},
                     {30, QStringLiteral("9.2720")},
                     {31, QStringLiteral("False")},
                     {32, QStringLiteral("Microsoft Word Document")}};
    QTest::newRow("links dirty, integer revision, created at midnight")
        << "links-dirty.xls"
        << CellTexts{{11, QStringLiteral("Budget 2005")},
                     {13, QStringLiteral("Carla Diaz")},
                     {23, QStringLiteral("12")},
                     {24, QStringLiteral("Microsoft Excel")},
                     {25, QStringLiteral("Diaz Ltd.")},
                     {26, QStringLiteral("2/28/2005")},
                     {27, QStringLiteral("3/1/2005 8:00:01 AM")},
                     {28, QStringLiteral("3/1/2005 2:05:09 PM")},
                     {30, QStringLiteral("11.6568")},
                     {31, QStringLiteral("True")},
                     {32, QStringLiteral("Microsoft Excel Worksheet")}};
    QTest::newRow("code page 1200")
        << "cp1200.doc"
        << CellTexts{{11, QStringLiteral("Überblick – Ωmega 😀")},
                     {13, QStringLiteral("Zoë Ægir")},
                     {16, QStringLiteral("1")},
                     {25, QStringLiteral("Société Générale")}};
    // The subject holds a byte sequence that does not decode in this code page. The expected value
    // has U+FFFD in its place, so the field is still set rather than dropped.
    QTest::newRow("code page 932")
        << "cp932.doc"
        << CellTexts{{11, QStringLiteral("報告書")},
                     {12, QStringLiteral("ab\uFFFD cd")},
                     {13, QStringLiteral("山田太郎")},
                     {24, QStringLiteral("一太郎")}};
    QTest::newRow("code page 65001")
        << "cp65001.doc"
        << CellTexts{{11, QStringLiteral("Café \uFFFD menu")},
                     {13, QStringLiteral("Łukasz Żak")},
                     {14, QStringLiteral("ключ")}};
    QTest::newRow("4096-byte sectors, values behind a thumbnail")
        << "big-sectors.ppt"
        << CellTexts{{11, QStringLiteral("Big sectors")},
                     {13, QStringLiteral("Dana Ek")},
                     {16, QStringLiteral("42")},
                     {19, QStringLiteral("2")},
                     {20, QStringLiteral("7")},
                     {27, QStringLiteral("6/15/2010 11:59:59 PM")},
                     {32, QStringLiteral("Microsoft PowerPoint Presentation")}};
    // With one property stream gone, the cells of the other stream still come through.
    QTest::newRow("no document summary stream")
        << "no-docsummary.doc"
        << CellTexts{{11, QStringLiteral("Only summary")}, {17, QStringLiteral("99")}};
    QTest::newRow("damaged values leave only their own fields empty")
        << "damaged-properties.doc"
        << CellTexts{{12, QStringLiteral("Still readable")}, {17, QStringLiteral("5")}};
    // The surviving cells match the counts.doc row for the same cells, so losing one stream leaves
    // the other stream's values intact.
    QTest::newRow("summary stream at a missing sector")
        << "bad-sector.doc"
        << CellTexts{{19, QStringLiteral("31")},
                     {20, QStringLiteral("120")},
                     {25, QStringLiteral("Fenwick & Co")},
                     {30, QStringLiteral("9.2720")},
                     {31, QStringLiteral("False")},
                     {32, QStringLiteral("Microsoft Word Document")}};

    // Every row from here on expects no cell at all, so this test cannot tell these failures
    // apart; they only have to end in empty fields.
    QTest::newRow("compound file without property streams") << "no-properties.doc" << CellTexts();
    QTest::newRow("truncated compound file") << "truncated.doc" << CellTexts();
    QTest::newRow("plain text named .doc") << "text.doc" << CellTexts();
    QTest::newRow("zero-length file") << "empty.doc" << CellTexts();
    QTest::newRow("no such file") << "missing.doc" << CellTexts();
}

void TestDocumentReader::fieldsFromFixtures()
{
    QFETCH(QString, file);
    QFETCH(CellTexts, cells);
    // No error flag is checked: a file that cannot be read shows up only as an empty record.
    const DocumentInfo info = GetDocumentInfo(fixture(file));
    QCOMPARE(cellsOf(info), cells);
    // The date values agree with their texts: set exactly when the text is shown.
    QCOMPARE(info.dateOfCreationValue.isValid(), !info.dateOfCreation.isEmpty());
    QCOMPARE(info.dateLastSavedValue.isValid(), !info.dateLastSaved.isEmpty());
    QCOMPARE(info.dateLastPrintedValue.isValid(), !info.dateLastPrinted.isEmpty());
}

void TestDocumentReader::everyFixtureReadsAlikeFromFileAndMemory()
{
    // Runs the reader over every committed document, broken ones included, also those no
    // other test names yet.
    const QFileInfoList files = QDir(QStringLiteral(TEST_DATA_DIR "/documents"))
                                    .entryInfoList(strings("*.doc", "*.xls", "*.ppt"), QDir::Files);
    // Without this check, an empty listing would let the loop pass with nothing tested.
    QVERIFY2(!files.isEmpty(), "the document fixtures are missing");
    for (const QFileInfo &file : files) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Only cell texts are compared here, not the parsed date values.
        QCOMPARE(cellsOf(GetDocumentInfo(file.filePath())), cellsOf(documentInfoFromCompoundFile(bytes)));
    }
}

void TestDocumentReader::libgsfWarningsStayOffTheTerminal()
{
    // bad-sector.doc makes libgsf warn twice; the user would see them on the terminal.
    QTemporaryFile captured;
    QVERIFY(captured.open());
    // Flushing first keeps output that was already buffered from landing in the capture file.
    fflush(stderr);
    // The duplicate keeps the terminal's stderr so it can be put back; dup2 then makes descriptor
    // 2 the temporary file.
    const int saved = dup(STDERR_FILENO);
    dup2(captured.handle(), STDERR_FILENO);
    const DocumentInfo info = GetDocumentInfo(fixture(QStringLiteral("bad-sector.doc")));
    // The second flush pushes anything the reader buffered into the capture before stderr is
    // restored.
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // Checking a value from the file shows the read really ran, so an empty capture cannot simply
    // mean nothing happened.
    QCOMPARE(info.company, QStringLiteral("Fenwick & Co"));
    // Read it afresh: the shared file offset now stands at its end.
    QFile written(captured.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An empty capture means nothing was written to descriptor 2 during the read.
    QCOMPARE(written.readAll(), QByteArray());
}

void TestDocumentReader::fifoNamedDocDoesNotBlock()
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("x.doc")));
    // mkfifo returns 0 on success. Opening a FIFO for reading waits for a writer, so the read runs
    // on another thread under a 10-second limit.
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    auto reading =
        std::async(std::launch::async, [&] { return GetDocumentInfo(dir.filePath(QStringLiteral("x.doc"))); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Give the stuck reader a writer so that the test can end, then fail.
        const int writer = open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        reading.wait();
        close(writer);
        QFAIL("GetDocumentInfo blocked on a FIFO");
    }
    // get() does not block here, because wait_for has already reported the future ready.
    QCOMPARE(cellsOf(reading.get()), CellTexts());
}

void TestDocumentReader::notRegularFilesGiveEmptyFields()
{
    QTemporaryDir dir;
    // A folder whose name ends in .doc must give empty fields rather than be read as a document.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.doc")));
    QCOMPARE(cellsOf(GetDocumentInfo(dir.filePath(QStringLiteral("folder.doc")))), CellTexts());
    // A link to a document reads as the document.
    QVERIFY(QFile::link(fixture(QStringLiteral("counts.doc")), dir.filePath(QStringLiteral("link.doc"))));
    // Page count "3" is cell 16 of the counts.doc row, so the link was followed to that file.
    QCOMPARE(GetDocumentInfo(dir.filePath(QStringLiteral("link.doc"))).pageCount, QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestDocumentReader)
#include "TestDocumentReader.moc"
