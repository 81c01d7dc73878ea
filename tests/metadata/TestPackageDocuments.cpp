#include "metadata/DocumentReader.h"

#include "support/Strings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <utility>

#include <unistd.h>

// The document cells of today's office formats (OOXML and OpenDocument packages), read
// from the fixtures of tests/data/documents/packages. The expected values were written from
// the XML inside each file. Everything runs in a zone with an offset and summer time, so
// that a time shown as UTC instead of local time, or local instead of UTC, fails.

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(TEST_DATA_DIR "/documents/packages/") + name;
}

// The 22 cells in DocumentInfo's order. The three dates are compared by their values,
// written as instants in UTC; their texts are checked in dateTextsAreLocalTime.
enum Cell {
    Title, Subject, Author, Keywords, Creator, Version, TemplateName, PageCount, WordCount,
    CharacterCount, Lines, Paragraphs, LinksDirty, Comments, DateLastSaved, LastSavedBy,
    RevisionNumber, ApplicationName, Company, DateLastPrinted, TotalEditingTime,
    DateOfCreation, CellCount
};

const char *const cellNames[CellCount] = {
    "title", "subject", "author", "keywords", "creator", "version", "templateName",
    "pageCount", "wordCount", "characterCount", "lines", "paragraphs", "linksDirty",
    "comments", "dateLastSaved", "lastSavedBy", "revisionNumber", "applicationName",
    "company", "dateLastPrinted", "totalEditingTime", "dateOfCreation"};

bool isDate(int cell)
{
    return cell == DateLastSaved || cell == DateLastPrinted || cell == DateOfCreation;
}

// An instant to the one form both sides are compared in (milliseconds kept, so that a
// fraction of a second that should have been dropped shows).
QString instantText(const QDateTime &when)
{
    return when.isValid() ? when.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// A date value whose text says otherwise (one empty, the other not) is marked.
QString dateEntry(const QDateTime &value, const QString &text)
{
    QString entry = instantText(value);
    if (value.isValid() == text.isEmpty())
        entry += QStringLiteral(" (text \"%1\")").arg(text);
    return entry;
}

// "name=value" for every cell, so that a failed comparison names the cell.
QStringList labelled(const QStringList &values)
{
    QStringList out;
    for (int k = 0; k < CellCount; ++k)
        out << QString::fromLatin1(cellNames[k]) + QLatin1Char('=') + values.at(k);
    return out;
}

QStringList actualCells(const DocumentInfo &info)
{
    return labelled({info.title, info.subject, info.author, info.keywords, info.creator,
                     info.version, info.templateName, info.pageCount, info.wordCount,
                     info.characterCount, info.lines, info.paragraphs, info.linksDirty,
                     info.comments, dateEntry(info.dateLastSavedValue, info.dateLastSaved),
                     info.lastSavedBy, info.revisionNumber, info.applicationName, info.company,
                     dateEntry(info.dateLastPrintedValue, info.dateLastPrinted),
                     info.totalEditingTime,
                     dateEntry(info.dateOfCreationValue, info.dateOfCreation)});
}

using Cells = std::initializer_list<std::pair<Cell, QString>>;

// The expected cells: the ones given, every other one empty. Dates are given as ISO 8601
// instants ("2025-08-01T12:34:56Z").
QStringList expectedCells(Cells given)
{
    QStringList values;
    for (int k = 0; k < CellCount; ++k)
        values << QString();
    for (const auto &[cell, value] : given) {
        values[cell] = isDate(cell)
            ? instantText(QDateTime::fromString(value, Qt::ISODate))
            : value;
    }
    return labelled(values);
}

// Every cell LibreOffice 7.4 writes from source/*.fod? into its own packages. The
// document statistics are those LibreOffice counts itself (Writer only); the times carry
// no zone, so they are Berlin wall-clock times (CET in January, CEST in June and July).
const QString libreOffice =
    QStringLiteral("LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2");
const QString title = QStringLiteral("Größenbericht – Ωmega 2026");

QStringList libreOfficeOdf(bool withCounts)
{
    const auto count = [withCounts](const char *value) {
        return withCounts ? QString::fromLatin1(value) : QString();
    };
    return expectedCells({
        {Title, title},
        {Subject, QStringLiteral("Plans for the year")},
        {Author, QStringLiteral("Zoë Åberg")},
        {Keywords, QStringLiteral("annual, report, zürich")},
        {TemplateName, QStringLiteral("Letter")},
        {PageCount, count("1")},
        {WordCount, count("6")},
        {CharacterCount, count("22")},
        {Paragraphs, count("1")},
        {Comments, QStringLiteral("First line\nSecond line")},
        {LastSavedBy, QStringLiteral("Omar Haddad")},
        {RevisionNumber, QStringLiteral("7")},
        {ApplicationName, libreOffice},
        {TotalEditingTime, QStringLiteral("1563")},
        {DateOfCreation, QStringLiteral("2026-01-15T04:06:07Z")},
        {DateLastSaved, QStringLiteral("2026-07-14T16:30:45Z")},
        {DateLastPrinted, QStringLiteral("2026-06-01T07:00:00Z")},
    });
}

// LibreOffice's OOXML export of the same sources: dc:creator is the initial creator,
// keywords joined by blanks, the statistics from the source, and the zone-less times
// labelled UTC (so they show one or two hours later than in its ODF files).
QStringList libreOfficeOoxml()
{
    return expectedCells({
        {Title, title},
        {Subject, QStringLiteral("Plans for the year")},
        {Author, QStringLiteral("Zoë Åberg")},
        {Keywords, QStringLiteral("annual report zürich")},
        {Version, QStringLiteral("15.0000")},
        {TemplateName, QStringLiteral("Letter")},
        {PageCount, QStringLiteral("3")},
        {WordCount, QStringLiteral("1234")},
        {CharacterCount, QStringLiteral("4000")},
        {Paragraphs, QStringLiteral("56")},
        {Comments, QStringLiteral("First line\nSecond line")},
        {LastSavedBy, QStringLiteral("Omar Haddad")},
        {RevisionNumber, QStringLiteral("7")},
        {ApplicationName, libreOffice},
        {TotalEditingTime, QStringLiteral("1563")},
        {DateOfCreation, QStringLiteral("2026-01-15T05:06:07Z")},
        {DateLastSaved, QStringLiteral("2026-07-14T18:30:45Z")},
        {DateLastPrinted, QStringLiteral("2026-06-01T09:00:00Z")},
    });
}

} // namespace

class TestPackageDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cellsFromFixtures_data();
    void cellsFromFixtures();
    void unreadablePartsGiveEmptyCells_data();
    void unreadablePartsGiveEmptyCells();
    void dateTextsAreLocalTime_data();
    void dateTextsAreLocalTime();
    void nameThatIsNotUtf8IsRead();

private:
    QByteArray m_savedZone;
    bool m_hadZone = false;
};

void TestPackageDocuments::initTestCase()
{
    m_hadZone = qEnvironmentVariableIsSet("TZ");
    m_savedZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Without the zone's data every expectation below would be off by the same hours.
    QCOMPARE(QDateTime(QDate(2026, 7, 1), QTime(12, 0)).offsetFromUtc(), 7200);
    QCOMPARE(QDateTime(QDate(2026, 1, 1), QTime(12, 0)).offsetFromUtc(), 3600);
}

void TestPackageDocuments::cleanupTestCase()
{
    if (m_hadZone)
        qputenv("TZ", m_savedZone);
    else
        qunsetenv("TZ");
    tzset();
}

void TestPackageDocuments::cellsFromFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("cells");

    // ODF: author is the initial creator, the last saver dc:creator, the keywords every
    // meta:keyword; the counts only where LibreOffice writes them (Writer).
    QTest::newRow("odt from LibreOffice") << "lo-writer.odt" << libreOfficeOdf(true);
    QTest::newRow("ott from LibreOffice") << "lo-writer.ott" << libreOfficeOdf(true);
    QTest::newRow("ods from LibreOffice") << "lo-calc.ods" << libreOfficeOdf(false);
    QTest::newRow("odp from LibreOffice") << "lo-impress.odp" << libreOfficeOdf(false);
    QTest::newRow("odg from LibreOffice") << "lo-draw.odg" << libreOfficeOdf(false);

    QTest::newRow("docx from LibreOffice") << "lo-writer.docx" << libreOfficeOoxml();
    QTest::newRow("dotx from LibreOffice") << "lo-writer.dotx" << libreOfficeOoxml();
    QTest::newRow("xlsx from LibreOffice") << "lo-calc.xlsx" << libreOfficeOoxml();
    // A presentation's slides are not pages: only a Pages element that a writer stored (here
    // LibreOffice, from its source's statistics) fills the cell.
    QTest::newRow("pptx from LibreOffice") << "lo-impress.pptx" << libreOfficeOoxml();

    QTest::newRow("docx as Word writes it") << "word.docx" << expectedCells({
        {Title, QStringLiteral("Quarterly Report – Q3")},
        {Subject, QStringLiteral("Sales figures")},
        {Author, QStringLiteral("Ana Müller")},
        {Keywords, QStringLiteral("sales; quarter")},
        {Version, QStringLiteral("16.0000")},
        {TemplateName, QStringLiteral("Normal.dotm")},
        {PageCount, QStringLiteral("3")},
        {WordCount, QStringLiteral("1234")},
        {CharacterCount, QStringLiteral("7036")},
        {Lines, QStringLiteral("58")},
        {Paragraphs, QStringLiteral("16")},
        {LinksDirty, QStringLiteral("False")},
        {Comments, QStringLiteral("First line\nSecond line")},
        {DateLastSaved, QStringLiteral("2025-08-01T12:34:56Z")},
        {LastSavedBy, QStringLiteral("Ben Ito")},
        {RevisionNumber, QStringLiteral("12")},
        {ApplicationName, QStringLiteral("Microsoft Office Word")},
        {Company, QStringLiteral("Fenwick & Co")},
        {DateLastPrinted, QStringLiteral("2025-11-30T23:59:59Z")},
        {TotalEditingTime, QStringLiteral("95")},
        {DateOfCreation, QStringLiteral("2025-01-10T08:00:00Z")},
    });
    // +02:00 is converted; the fraction is dropped; a time without zone is UTC in OOXML;
    // <Company></Company> is an empty cell.
    QTest::newRow("docx dates and zones") << "dates.docx" << expectedCells({
        {Title, QStringLiteral("Dates and zones")},
        {Version, QStringLiteral("16.0000")},
        {LinksDirty, QStringLiteral("True")},
        {DateLastSaved, QStringLiteral("2026-07-20T16:45:30Z")},
        {ApplicationName, QStringLiteral("Microsoft Office Word")},
        {DateLastPrinted, QStringLiteral("2026-01-02T03:04:05Z")},
        {DateOfCreation, QStringLiteral("2026-03-10T10:00:00Z")},
    });
    // Other prefixes and a foreign <title> beside dc:title: matched by namespace.
    QTest::newRow("Strict xlsx") << "strict.xlsx" << expectedCells({
        {Title, QStringLiteral("Budget 2026 – 予算")},
        {Author, QStringLiteral("Tanaka Hiro")},
        {Version, QStringLiteral("16.0300")},
        {LinksDirty, QStringLiteral("True")},
        {DateLastSaved, QStringLiteral("2026-03-01T08:00:01Z")},
        {LastSavedBy, QStringLiteral("Carla Diaz")},
        {ApplicationName, QStringLiteral("Microsoft Excel")},
        {Company, QStringLiteral("Tanaka KK")},
        {DateOfCreation, QStringLiteral("2026-02-28T23:15:00Z")},
    });
    QTest::newRow("upper-case part names") << "upper-case.docx" << expectedCells({
        {Title, QStringLiteral("Upper-case part names")},
        {Author, QStringLiteral("Eve Lund")},
        {PageCount, QStringLiteral("1")},
        {ApplicationName, QStringLiteral("Microsoft Office Word")},
    });
    QTest::newRow("parts named by the relationships") << "moved-parts.docx" << expectedCells({
        {Title, QStringLiteral("Parts found through the relationships")},
        {WordCount, QStringLiteral("42")},
        {LastSavedBy, QStringLiteral("Ivo Petrov")},
        {Company, QStringLiteral("Moved Ltd")},
    });
    // Sizes and offsets only in ZIP64 fields.
    QTest::newRow("ZIP64 package") << "zip64.docx" << expectedCells({
        {Title, QStringLiteral("ZIP64 package")},
        {WordCount, QStringLiteral("64")},
    });
    // ODF: a zone-less time with nanoseconds is Berlin time, a zone is kept, a date alone
    // is local midnight; 3723.5 s are 62 minutes; characters counted only with spaces
    // are no character count.
    QTest::newRow("odt dates and statistics") << "odf-dates.odt" << expectedCells({
        {Title, QStringLiteral("ODF dates")},
        {Keywords, QStringLiteral("one")},
        {WordCount, QStringLiteral("17")},
        {DateLastSaved, QStringLiteral("2026-02-03T04:05:06Z")},
        {DateLastPrinted, QStringLiteral("2026-04-30T22:00:00Z")},
        {TotalEditingTime, QStringLiteral("62")},
        {DateOfCreation, QStringLiteral("2026-08-09T08:11:12Z")},
    });
}

void TestPackageDocuments::cellsFromFixtures()
{
    QFETCH(QString, file);
    QFETCH(QStringList, cells);

    QCOMPARE(actualCells(GetDocumentInfo(fixture(file))), cells);
}

void TestPackageDocuments::unreadablePartsGiveEmptyCells_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("cells");

    // A core.xml with a DOCTYPE (nested entities) is not read; app.xml still is.
    QTest::newRow("DOCTYPE in core.xml") << "doctype.docx" << expectedCells({
        {Version, QStringLiteral("16.0000")},
        {PageCount, QStringLiteral("2")},
        {LinksDirty, QStringLiteral("False")},
        {ApplicationName, QStringLiteral("Microsoft Office Word")},
        {Company, QStringLiteral("Harmless Inc")},
        {TotalEditingTime, QStringLiteral("5")},
    });
    // Not a digit string, 2^32, trailing letters, an exponent: empty; a sign and the
    // largest 32-bit value are numbers.
    QTest::newRow("counts that are not numbers") << "bad-counts.docx" << expectedCells({
        {Title, QStringLiteral("Counts that are not numbers")},
        {CharacterCount, QStringLiteral("-3")},
        {Lines, QStringLiteral("2147483647")},
        {ApplicationName, QStringLiteral("Microsoft Office Word")},
    });
    // core.xml inflates to more than it declares (its declared size and CRC cover the
    // XML text alone), or declares 2 GiB: unread either way; app.xml still read.
    const QStringList appOnly = expectedCells({
        {PageCount, QStringLiteral("2")},
        {ApplicationName, QStringLiteral("Microsoft Office Word")},
    });
    QTest::newRow("member larger than declared") << "lying-size.docx" << appOnly;
    QTest::newRow("member declared 2 GiB") << "huge-declared.docx" << appOnly;
    QTest::newRow("truncated package") << "truncated.docx" << expectedCells({});
    // A password-protected .docx is a compound file without property streams.
    QTest::newRow("encrypted docx") << "encrypted.docx" << expectedCells({});
    // meta.xml holds encrypted bytes, not XML.
    QTest::newRow("encrypted odt") << "encrypted.odt" << expectedCells({});
}

void TestPackageDocuments::unreadablePartsGiveEmptyCells()
{
    QFETCH(QString, file);
    QFETCH(QStringList, cells);

    QCOMPARE(actualCells(GetDocumentInfo(fixture(file))), cells);
}

void TestPackageDocuments::dateTextsAreLocalTime_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts"); // last saved, last printed, created

    // UTC shown in Berlin: CEST in July, CET in January and March.
    QTest::newRow("OOXML with zones") << "dates.docx"
        << strings("7/20/2026 6:45:30 PM", "1/2/2026 4:04:05 AM", "3/10/2026 11:00:00 AM");
    // The same wall-clock time as stored; a date alone is midnight, shown without a time.
    QTest::newRow("ODF without zone") << "odf-dates.odt"
        << strings("2/3/2026 5:05:06 AM", "5/1/2026", "8/9/2026 10:11:12 AM");
    // One source, two files: LibreOffice labels ODF's wall-clock times as UTC when it
    // writes OOXML, so its .docx shows them an hour (CET) or two (CEST) later.
    QTest::newRow("LibreOffice odt") << "lo-writer.odt"
        << strings("7/14/2026 6:30:45 PM", "6/1/2026 9:00:00 AM", "1/15/2026 5:06:07 AM");
    QTest::newRow("LibreOffice docx") << "lo-writer.docx"
        << strings("7/14/2026 8:30:45 PM", "6/1/2026 11:00:00 AM", "1/15/2026 6:06:07 AM");
}

void TestPackageDocuments::dateTextsAreLocalTime()
{
    QFETCH(QString, file);
    QFETCH(QStringList, texts);

    const DocumentInfo info = GetDocumentInfo(fixture(file));
    QCOMPARE((QStringList{info.dateLastSaved, info.dateLastPrinted, info.dateOfCreation}), texts);
}

// A package reader that reopened the file by a decoded name would miss this one.
void TestPackageDocuments::nameThatIsNotUtf8IsRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray name = QFile::encodeName(dir.path()) + "/Caf\xe9.docx";
    // QTemporaryDir cannot remove a name it cannot decode.
    struct RemovedAtEnd {
        QByteArray path;
        ~RemovedAtEnd() { ::unlink(path.constData()); }
    } removed{name};
    QFile source(fixture(QStringLiteral("word.docx")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    FILE *copy = std::fopen(name.constData(), "wb");
    QVERIFY(copy);
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), copy)
        == size_t(bytes.size());
    QCOMPARE(std::fclose(copy), 0);
    QVERIFY(written);

    const DocumentInfo info = GetDocumentInfo(name);
    QCOMPARE(info.title, QStringLiteral("Quarterly Report – Q3"));
    QCOMPARE(info.company, QStringLiteral("Fenwick & Co"));
}

QTEST_GUILESS_MAIN(TestPackageDocuments)
#include "TestPackageDocuments.moc"
