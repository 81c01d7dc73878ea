/*
 * Tests the PDF metadata reader by reading each fixture twice: once through a descriptor opened
 * the way the program opens files, and once from its bytes in memory. Each reading is turned into
 * a map from cell number to text, with empty cells dropped, so a failed comparison names exactly
 * the cells that differ. Readable fixtures must give their expected cells and no problem.
 * Unreadable inputs must fail with a one-line reason that starts with a known prefix and leave
 * every cell empty. Padded copies of a damaged file check where recovery gives up, and a final
 * test captures standard error while damaged files are read.
 */
#include "metadata/DocumentCells.h"
#include "metadata/documents/PdfDocument.h"

#include <QTest>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

using CellTexts = QMap<int, QString>;
// Registers the map type so that it can be a column of QTest's data tables and be taken out again
// by QFETCH.
Q_DECLARE_METATYPE(CellTexts)

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/documents/pdf/") + name;
}

QByteArray bytesOf(const QString &name)
{
    QFile file(fixture(name));
    // A fixture that cannot be opened gives an empty array, which then reads as a damaged PDF
    // instead of stopping the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every document cell, 11 to 32, by number; empty ones left out.
CellTexts cellsOf(const DocumentInfo &info)
{
    CellTexts cells;
    // Walks each cell number from First through Last inclusive.
    for (int k = DocumentCells::First; k <= DocumentCells::Last; ++k) {
        const QString text = DocumentCells::text(info, k);
        // Dropping empty texts lets the expected maps list only the filled cells, so any cell
        // filled unexpectedly shows up as an extra entry.
        if (!text.isEmpty())
            cells.insert(k, text);
    }
    return cells;
}

// The outcome of one attempt. read is readPdfDocument's result and problem its reason; info keeps
// its defaults when nothing was read.
struct Reading
{
    bool read = false;
    DocumentInfo info;
    QString problem;
};

// Reads the file as the program does: opened without blocking, by its descriptor.
Reading readFile(const QString &path)
{
    Reading reading;
    // The size given to the reader comes from fstat on this same descriptor, not from the path.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat facts = {};
    // The || stops at a failed open, so fstat never sees a negative descriptor; either failure
    // leaves read false with a fixed reason.
    if (fd < 0 || fstat(fd, &facts) != 0) {
        reading.problem = QStringLiteral("cannot open");
        return reading;
    }
    reading.read = readPdfDocument(fd, facts.st_size, &reading.info, &reading.problem);
    // The descriptor stays open until the reader has returned.
    close(fd);
    return reading;
}

Reading readBytes(const QByteArray &bytes)
{
    Reading reading;
    // The bytes are passed by const reference, so the view stays valid for the whole call.
    reading.read = readPdfDocument(QByteArrayView(bytes), &reading.info, &reading.problem);
    return reading;
}

// The values written into info.pdf (see make_pdfs.py), which the encrypted and
// object-stream copies of it share.
CellTexts infoCells()
{
    // Keys are cell numbers and values are the texts that DocumentCells::text gives, dates
    // included.
    return {{11, QStringLiteral("Café ﬁxﬂ")},
            {12, QStringLiteral("“quoted” — and (parens) split")},
            {13, QStringLiteral("Zoë 😀")},
            {16, QStringLiteral("1")},
            {26, QStringLiteral("12/13/2026 5:01:43 PM")},
            {27, QStringLiteral("8/29/2003 9:28:00 PM")},
            {32, QStringLiteral("Writer")}};
}

// The values of XMP_FULL in make_pdfs.py.
CellTexts xmpCells()
{
    return {{11, QStringLiteral("XMP title")},
            {12, QStringLiteral("XMP subject")},
            {13, QStringLiteral("Ana Müller; Ben Ito")},
            {14, QStringLiteral("alpha, beta")},
            {16, QStringLiteral("1")},
            {24, QStringLiteral("XMP producer")},
            {26, QStringLiteral("8/29/2003 8:28:00 PM")},
            {27, QStringLiteral("1/5/2004 8:15:30 AM")},
            {32, QStringLiteral("XMP tool")}};
}

} // namespace

class TestPdfDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellsFromFixtures_data();
    void cellsFromFixtures();
    void unreadableFilesGiveReasonAndNoCells_data();
    void unreadableFilesGiveReasonAndNoCells();
    void recoveryWithinBounds_data();
    void recoveryWithinBounds();
    void damagedFilesPrintNothing();
};

void TestPdfDocument::cellsFromFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<CellTexts>("cells"); // every non-empty document cell

    QTest::newRow("LibreOffice export")
        << "lo-writer.pdf"
        << CellTexts{{11, QStringLiteral("Annual Review 2003")},
                     {12, QStringLiteral("Budget and plans")},
                     {13, QStringLiteral("Ana Müller")},
                     {14, QStringLiteral("budget, review")},
                     {16, QStringLiteral("1")},
                     {24, QStringLiteral("LibreOffice 7.4")},
                     {26, QStringLiteral("12/13/2026 9:39:44 PM")},
                     {32, QStringLiteral("Writer")}};
    // PDFDocEncoding and UTF-16 strings; /Keywords 42 and /Producer /NotAString are not
    // strings: empty.
    QTest::newRow("Info strings in every encoding") << "info.pdf" << infoCells();
    QTest::newRow("Info in an object stream") << "object-streams.pdf" << infoCells();
    QTest::newRow("owner password only, AES-256") << "owner-password.pdf" << infoCells();
    // The update's Info replaces the first one whole: its author is gone.
    QTest::newRow("incremental update")
        << "incremental.pdf"
        << CellTexts{{11, QStringLiteral("Second revision")},
                     {16, QStringLiteral("1")},
                     {26, QStringLiteral("1/5/2004 9:15:30 AM")}};
    QTest::newRow("no Info, XMP only") << "xmp-only.pdf" << xmpCells();
    // Where the Info dictionary has an entry it wins over XMP, even when that entry is empty. So
    // the title comes from the Info, and the subject cell stays empty instead of taking XMP's
    // subject.
    CellTexts fallback = xmpCells();
    fallback[11] = QStringLiteral("Info title");
    fallback.remove(12); // the Info's empty subject is kept
    QTest::newRow("deflated XMP for missing Info entries") << "xmp-fallback.pdf" << fallback;
    QTest::newRow("XMP inflating past its cap is not read")
        << "xmp-inflates-too-far.pdf" << CellTexts{{16, QStringLiteral("1")}};
    QTest::newRow("page count beyond the object count")
        << "count-lie.pdf" << CellTexts{{11, QStringLiteral("Count lie")}};
    QTest::newRow("cross-reference /Prev loop, recovered")
        << "prev-loop.pdf" << CellTexts{{11, QStringLiteral("Prev loop")}, {16, QStringLiteral("1")}};
    QTest::newRow("broken startxref, recovered")
        << "broken-startxref.pdf"
        << CellTexts{{11, QStringLiteral("Broken startxref")}, {16, QStringLiteral("1")}};
}

void TestPdfDocument::cellsFromFixtures()
{
    QFETCH(QString, file);
    QFETCH(CellTexts, cells);
    const Reading fromFile = readFile(fixture(file));
    QVERIFY2(fromFile.read, qPrintable(fromFile.problem));
    QCOMPARE(fromFile.problem, QString());
    QCOMPARE(cellsOf(fromFile.info), cells);
    // A date's value and its text must agree: a valid value with no text, or text with no valid
    // value, fails.
    QCOMPARE(fromFile.info.dateOfCreationValue.isValid(), !fromFile.info.dateOfCreation.isEmpty());
    QCOMPARE(fromFile.info.dateLastSavedValue.isValid(), !fromFile.info.dateLastSaved.isEmpty());

    // The in-memory reading must give the same cells; its problem text is not compared.
    const Reading fromMemory = readBytes(bytesOf(file));
    QVERIFY2(fromMemory.read, qPrintable(fromMemory.problem));
    QCOMPARE(cellsOf(fromMemory.info), cells);
}

void TestPdfDocument::unreadableFilesGiveReasonAndNoCells_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem"); // the start of the reason

    QTest::newRow("user password") << bytesOf(QStringLiteral("user-password.pdf"))
                                   << QStringLiteral("needs a password");
    // qpdf would inflate the whole stream to take the Info dictionary out of it.
    QTest::newRow("object stream inflating past its cap")
        << bytesOf(QStringLiteral("object-stream-inflates-too-far.pdf"))
        << QStringLiteral("damaged PDF: object stream inflates too far");
    // The expected reason is only a prefix, so "damaged PDF: " accepts any detail after it.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("damaged PDF: ");
    QTest::newRow("text") << QByteArray("%PDF-1.4\nnothing else\n") << QStringLiteral("damaged PDF: ");
    QTest::newRow("header and trailer, no objects")
        << QByteArray("%PDF-1.4\ntrailer\n<< /Root 1 0 R /Info 2 0 R >>\nstartxref\n9\n%%EOF\n")
        << QStringLiteral("damaged PDF: ");
}

void TestPdfDocument::unreadableFilesGiveReasonAndNoCells()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);

    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(bytes);
    // Flushing puts the bytes on disk before readFile reopens the file by its name.
    file.flush();
    for (const Reading &reading : {readFile(file.fileName()), readBytes(bytes)}) {
        QVERIFY(!reading.read);
        QVERIFY2(reading.problem.startsWith(problem), qPrintable(reading.problem));
        // A reason must fit on one line.
        QVERIFY(!reading.problem.contains(QLatin1Char('\n')));
        QCOMPARE(cellsOf(reading.info), CellTexts());
    }
}

void TestPdfDocument::recoveryWithinBounds_data()
{
    QTest::addColumn<QByteArray>("padding"); // after %%EOF, where it hides startxref
    QTest::addColumn<bool>("recovered");

    // Each line is 4096 bytes, so 512 of them come to 2,097,152 bytes and 9 × 256 = 2304 of them
    // to about 9.4 MB. The 70,000 two-byte lines come to only 140,000 bytes, so that row fails on
    // the number of lines rather than on size.
    const QByteArray longLine = QByteArray(4095, 'x') + '\n';
    QTest::newRow("2 MB in long lines") << longLine.repeated(512) << true;
    QTest::newRow("9 MB, beyond the size bound") << longLine.repeated(9 * 256) << false;
    QTest::newRow("70,000 short lines") << QByteArray("x\n").repeated(70000) << false;
    // Recovery skips the rest of the run again from each of its lines: without a bound on
    // what it reads, this 40 KB file takes it seconds, and a few MB of it hours.
    QTest::newRow("20,000 comment lines") << QByteArray("%\n").repeated(20000) << false;
}

void TestPdfDocument::recoveryWithinBounds()
{
    QFETCH(QByteArray, padding);
    QFETCH(bool, recovered);

    // The padding goes after prev-loop.pdf, whose title the fixture table shows is found only
    // through recovery.
    const QByteArray bytes = bytesOf(QStringLiteral("prev-loop.pdf")) + padding;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(bytes);
    file.flush();
    for (const Reading &reading : {readFile(file.fileName()), readBytes(bytes)}) {
        // Both readings must agree with the row: recovered when expected, and otherwise failed
        // with no cells.
        QCOMPARE(reading.read, recovered);
        if (recovered) {
            QCOMPARE(reading.info.title, QStringLiteral("Prev loop"));
        } else {
            QVERIFY2(reading.problem.startsWith(QStringLiteral("damaged PDF: ")), qPrintable(reading.problem));
            QCOMPARE(cellsOf(reading.info), CellTexts());
        }
    }
}

void TestPdfDocument::damagedFilesPrintNothing()
{
    // qpdf's logger writes warnings to standard error, where the command-line tool writes
    // its own problem lines.
    QTemporaryFile captured;
    QVERIFY(captured.open());
    // Flushing first keeps output that was already buffered out of the capture. dup keeps the real
    // standard error so that it can be put back.
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(captured.handle(), STDERR_FILENO);
    // These files take recovery, a password check and an over-long XMP stream.
    for (const char *name : {"prev-loop.pdf", "broken-startxref.pdf", "user-password.pdf",
                             "xmp-inflates-too-far.pdf"}) {
        readFile(fixture(QString::fromLatin1(name)));
        readBytes(bytesOf(QString::fromLatin1(name)));
    }
    // A stream whose /Length runs past the data and that has no endstream, read from memory only.
    readBytes(QByteArray("%PDF-1.4\n1 0 obj << /Length 99 >> stream\nx\nendobj\n"));
    // Flushing again before restoring sends anything still buffered into the capture file, not the
    // terminal.
    fflush(stderr);
    std::fflush(stdout);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QFile written(captured.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Any warning written while those files were read would make this file non-empty.
    QCOMPARE(written.readAll(), QByteArray());
}

QTEST_GUILESS_MAIN(TestPdfDocument)
#include "TestPdfDocument.moc"
