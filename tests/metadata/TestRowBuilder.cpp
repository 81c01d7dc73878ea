/*
 * Drives AddGeneral, which turns a FileRecord read from disk into one row of the shared GridModel,
 * and checks the row's cells, sort tags and roles, plus the lines it writes to the error log. Each
 * test creates real files in a temporary folder, reads them with readFileRecord, adds them with a
 * drive type, then inspects the grid and the log. The program folder is redirected to a second
 * temporary folder so the log lands where logLines can read it. init resets that log and the grid
 * before every test, so each test sees only its own rows and log lines.
 */
#include "metadata/ErrorLog.h"
#include "metadata/FileRecord.h"
#include "metadata/ResultColumns.h"
#include "metadata/RowBuilder.h"
#include "platform/GridModel.h"
#include "platform/ProgramFolder.h"
#include "platform/Volumes.h"
#include "support/ByteTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ResultColumns;

class TestRowBuilder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    // Set as the program folder by init, so the error log written by the code under test ends up
    // where logLines looks for it.
    QTemporaryDir m_programFolder;
    // Shared by all tests. init empties its rows, so the first row a test adds is row 0.
    GridModel m_grid;

    // Writes content, then pads the file with resize up to size bytes when size is larger, so a
    // 1048576-byte file needs no real content. Any failure to create the file aborts the whole run
    // through qFatal.
    QString make(const QString &name, qint64 size = 0, const QByteArray &content = QByteArray())
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(path));
        f.write(content);
        if (size > content.size())
            f.resize(size);
        f.close();
        return path;
    }
    // Asks for every fact the row builder may use. A record without facts aborts the run, since no
    // test here expects one.
    static FileRecord record(const QByteArray &path)
    {
        FileRecord r = readFileRecord(path, RecordNeeds::everything());
        if (!r.hasFacts)
            qFatal("no facts for %s", path.constData());
        return r;
    }
    // Encodes the path the way the file system expects before reading. Tests with undecodable
    // names call the byte overload directly.
    static FileRecord record(const QString &path) { return record(QFile::encodeName(path)); }
    // Returns an empty list when no log file exists, so comparing with an empty list shows nothing
    // was logged. Records are split on CRLF and the empty piece after the last terminator is
    // dropped, so a log of two records gives two entries.
    QStringList logLines() const
    {
        QFile log(m_programFolder.filePath(ErrorLog::fileName()));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(log.readAll());
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private Q_SLOTS:
    // Qt runs this before every test function. It points the program folder at the temporary one,
    // deletes the previous test's log, re-adds the column headers and then drops any rows left
    // from the last test.
    void init()
    {
        ProgramFolder::setOverride(m_programFolder.path());
        QFile::remove(m_programFolder.filePath(ErrorLog::fileName()));
        AddColumnHeaders(m_grid);
        m_grid.clearRows();
    }

    // Sizes round to whole KB, half to even: 1536 bytes is 1.5 KB and gives 2, and 2560 is 2.5 KB
    // and also gives 2. The text is right-aligned in seven characters and the key is zero-padded
    // to eight digits. The title is what precedes the last dot, and the extension is what follows
    // it.
    void generalCells_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("sizeKey");
        QTest::newRow("report.final.doc") << "report.final.doc" << qint64(1536) << "report.final" << "doc"
                                          << "      2 KB" << "00000002";
        QTest::newRow("notes") << "notes" << qint64(0) << "notes" << "" << "      0 KB" << "00000000";
        QTest::newRow("file.") << "file." << qint64(2560) << "file" << "" << "      2 KB" << "00000002";
        // A leading dot makes the rest of the name the extension and leaves the title empty.
        QTest::newRow(".profile") << ".profile" << qint64(1048576) << "" << "profile" << "   1024 KB" << "00001024";
        // A bare name is its own title, with no extension.
        QTest::newRow("DOC") << "DOC" << qint64(10) << "DOC" << "" << "      0 KB" << "00000000";
    }
    void generalCells()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        // resize leaves the file filled with zero bytes, so even the .doc row has no document
        // properties to show.
        const QString path = make(name, size);
        // 00:30 local time: the hour shows as 12 AM, and the key keeps 00 hours.
        const QDateTime halfPastMidnight(QDate(2003, 8, 29), QTime(0, 30, 40));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(halfPastMidnight, QFileDevice::FileModificationTime));
        // An afternoon access time checks the 12-hour text against the 24-hour key.
        QVERIFY(file.setFileTime(QDateTime(QDate(2004, 1, 5), QTime(13, 5)), QFileDevice::FileAccessTime));
        file.close();

        // The drive is Fixed, so the Accessed cells are filled; cdRomDriveLeavesAccessedEmpty
        // covers the other case.
        AddGeneral(m_grid, record(path), DriveType::Fixed);
        QCOMPARE(m_grid.rows(), 1);
        // The row key is the full path, and the row text is the title.
        QCOMPARE(m_grid.rowKey(0), path);
        QTEST(m_grid.rowText(0), "title");
        QCOMPARE(m_grid.cellText(0, Name), name);
        QTEST(m_grid.cellText(0, Extension), "extension");
        QCOMPARE(m_grid.cellText(0, Location), m_files.path());
        QCOMPARE(m_grid.cellText(0, UrlToFile), path);
        // The link column carries its own colour, bold and tooltip roles; the Size cell is checked
        // to be not bold, so bold is not set on every cell.
        const QModelIndex url = m_grid.index(0, UrlToFile);
        QCOMPARE(url.data(GridModel::ColourRole).toUInt(), 0xFF0000FFu);
        QVERIFY(url.data(GridModel::BoldRole).toBool());
        QCOMPARE(url.data(Qt::ToolTipRole).toString(), QStringLiteral("Click to open file"));
        QVERIFY(!m_grid.index(0, Size).data(GridModel::BoldRole).toBool());
        QTEST(m_grid.cellText(0, Size), "sizeText");
        QTEST(m_grid.cellTag(0, Size), "sizeKey");
        // The modification time's 40 seconds do not appear in the key, whose last two digits stay
        // 00.
        QCOMPARE(m_grid.cellText(0, Modified), QStringLiteral("08/29/2003 12:30 AM"));
        QCOMPARE(m_grid.cellTag(0, Modified), QStringLiteral("20030829003000"));
        QCOMPARE(m_grid.cellText(0, Accessed), QStringLiteral("01/05/2004 01:05 PM"));
        QCOMPARE(m_grid.cellTag(0, Accessed), QStringLiteral("20040105130500"));
        // This test does not set the creation time, so only its presence and the 14-digit key
        // length are checked.
        QVERIFY(!m_grid.cellText(0, Created).isEmpty());
        QCOMPARE(m_grid.cellTag(0, Created).size(), 14);
        QVERIFY(!m_grid.cellText(0, Type).isEmpty());
        QCOMPARE(m_grid.cellCount(0), 41);
        QVERIFY(m_grid.rowIcon(0) > 0);
        // Not a document or image with readable properties: nothing beyond the general cells.
        for (int k = DocTitle; k <= TifPageCount; ++k) {
            QCOMPARE(m_grid.cellText(0, k), QString());
            QCOMPARE(m_grid.cellTag(0, k), QString());
        }
        // None of these rows, the zero-filled .doc included, writes to the log.
        QCOMPARE(logLines(), QStringList());
    }

    void attributeLetters()
    {
        // setReadOnly gives R. A name starting with a dot gives H here, and a plain file gives no
        // letter at all.
        const QString readOnly = make(QStringLiteral("locked.txt"));
        QVERIFY(setReadOnly(readOnly, true));
        const QString hidden = make(QStringLiteral(".hidden"));
        const QString plain = make(QStringLiteral("plain.txt"));
        // Rows follow the order of the AddGeneral calls, which the row indexes below depend on.
        AddGeneral(m_grid, record(readOnly), DriveType::Fixed);
        AddGeneral(m_grid, record(hidden), DriveType::Fixed);
        AddGeneral(m_grid, record(plain), DriveType::Fixed);
        QCOMPARE(m_grid.cellText(0, Attributes), QStringLiteral(" R"));
        QCOMPARE(m_grid.cellText(1, Attributes), QStringLiteral(" H"));
        QCOMPARE(m_grid.cellText(2, Attributes), QString());   // "normal" has no letter
    }

    void cdRomDriveLeavesAccessedEmpty()
    {
        // On a CD-ROM drive the access time is left out of both the text and the tag, while the
        // modification time still shows.
        AddGeneral(m_grid, record(make(QStringLiteral("a.txt"))), DriveType::CdRom);
        QCOMPARE(m_grid.cellText(0, Accessed), QString());
        QCOMPARE(m_grid.cellTag(0, Accessed), QString());
        QVERIFY(!m_grid.cellText(0, Modified).isEmpty());
    }

    void duplicatePathGivesOneRowAndOneRecord()
    {
        // The same record is added twice, so both calls carry the same path and therefore the same
        // key.
        const FileRecord file = record(make(QStringLiteral("twice.txt")));
        AddGeneral(m_grid, file, DriveType::Fixed);
        // Marking the row shows whether the second call rewrote it.
        m_grid.setCellText(0, Name, QStringLiteral("first"));
        AddGeneral(m_grid, file, DriveType::Fixed);
        QCOMPARE(m_grid.rows(), 1);
        QCOMPARE(m_grid.cellText(0, Name), QStringLiteral("first"));   // the first row is untouched
        // The rejected duplicate becomes exactly one log record, starting with the date prefix and
        // ending with the error number, text and source matched as they stand.
        const QStringList log = logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].startsWith(QStringLiteral("Dated : ")), qPrintable(log[0]));
        QVERIFY2(log[0].endsWith(QStringLiteral("Error No : 35602  Description :Key is not unique in collection "
                                                "Source : Quillfen")), qPrintable(log[0]));
    }

    // Two names that decode to the same text once shared one key: the second file got no row.
    void namesDifferingOnlyInInvalidBytesGetARowEach()
    {
        // On their own, the bytes 0xE9 and 0xE8 are not valid UTF-8. Both names decode to the same
        // text with a replacement character and differ only in their bytes.
        const QByteArray folder = QFile::encodeName(m_files.path());
        const QByteArray latin1 = folder + "/caf\xe9.txt";
        const QByteArray other = folder + "/caf\xe8.txt";
        // The paths are made from raw bytes, because these names have no QString form that encodes
        // back to the same bytes.
        for (const QByteArray &path : {latin1, other})
            QVERIFY(ByteTree::makeFile(path));
        // The same name written as valid text, whose UTF-8 bytes differ from both raw names.
        const QString valid = make(QStringLiteral("caf\u00e9.txt"));
        for (const QByteArray &path : {latin1, other, QFile::encodeName(valid)}) {
            AddGeneral(m_grid, record(path), DriveType::Fixed);
        }
        QCOMPARE(m_grid.rows(), 3);
        QCOMPARE(m_grid.rowNativePath(0), latin1);
        QCOMPARE(m_grid.rowNativePath(1), other);
        // The key spells an invalid byte as a backslash, x and two hex digits. 0xE9 and 0xE8
        // therefore give different keys, and each file gets its own row.
        QCOMPARE(m_grid.rowKey(0), m_files.path() + QStringLiteral("/caf\\xE9.txt"));
        // The shown path stays the decoded text; a valid name keeps its path as key.
        QCOMPARE(m_grid.cellText(0, UrlToFile), m_files.path() + QStringLiteral("/caf\ufffd.txt"));
        QCOMPARE(m_grid.rowKey(2), valid);
        QCOMPARE(m_grid.rowNativePath(2), QFile::encodeName(valid));
        QCOMPARE(logLines(), QStringList());
        for (const QByteArray &path : {latin1, other})
            ::unlink(path.constData());
    }

    void unreadableImageKeepsTheRowAndLogsOnce()
    {
        // A text file named like an image: the general cells stay, the image cells are
        // empty, and the reader's failure is logged with its source.
        const QString path = make(QStringLiteral("picture.gif"), 0, "this is not a picture\n");
        // The .gif name alone sends the file to the image reader, whose failure must not cost the
        // general cells.
        AddGeneral(m_grid, record(path), DriveType::Fixed);
        QCOMPARE(m_grid.rows(), 1);
        QCOMPARE(m_grid.cellText(0, Name), QStringLiteral("picture.gif"));
        // Width through TifPageCount spans the image columns, so no partial image value may
        // survive the failure.
        for (int k = Width; k <= TifPageCount; ++k)
            QCOMPARE(m_grid.cellText(0, k), QString());
        const QStringList log = logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].endsWith(QStringLiteral(" Source : GetImageInfo")), qPrintable(log[0]));
        QVERIFY(log[0].contains(QStringLiteral("Error No : ")));
    }

    void documentThatIsNotACompoundFileGivesEmptyCells()
    {
        // Plain text under a .doc name fills no document cells. Unlike the damaged package below,
        // nothing is logged.
        const QString path = make(QStringLiteral("letter.doc"), 0, "plain text, not a compound document");
        AddGeneral(m_grid, record(path), DriveType::Fixed);
        for (int k = DocTitle; k <= Creator; ++k)
            QCOMPARE(m_grid.cellText(0, k), QString());
        QCOMPARE(logLines(), QStringList());
    }

    void unreadableDocumentKeepsTheRowAndLogsItsPath()
    {
        // A ZIP signature with nothing behind it, named like a package.
        const QString path = make(QStringLiteral("minutes.docx"), 0, QByteArray("PK\x03\x04", 4) + "cut short");
        // The ZIP signature sends the file to the package reader, which cannot open it.
        AddGeneral(m_grid, record(path), DriveType::Fixed);
        QCOMPARE(m_grid.rows(), 1);
        QCOMPARE(m_grid.cellText(0, Name), QStringLiteral("minutes.docx"));
        for (int k = DocTitle; k <= Creator; ++k)
            QCOMPARE(m_grid.cellText(0, k), QString());
        const QStringList log = logLines();
        QCOMPARE(log.size(), 1);
        // The description is the file's path, then the package error, then text not checked here;
        // the error number is matched as it stands.
        QVERIFY2(log[0].contains(QStringLiteral("Error No : 1010  Description :") + path + QStringLiteral(": damaged ZIP package: ")),
                 qPrintable(log[0]));
        QVERIFY2(log[0].endsWith(QStringLiteral(" Source : GetDocumentInfo")), qPrintable(log[0]));
    }

    void documentAndImageRowsGetTheirColumns()
    {
        // The upper-case extension checks that the document reader is chosen regardless of case.
        const QString doc = m_files.filePath(QStringLiteral("letter.DOC"));
        const QString jpg = m_files.filePath(QStringLiteral("photo.jpg"));
        // TEST_DATA_DIR is a string literal joined at compile time to the fixture paths.
        QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/documents/lo-writer.doc"), doc));
        QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/images/jpeg-640x480.jpg"), jpg));
        AddGeneral(m_grid, record(doc), DriveType::Fixed);
        AddGeneral(m_grid, record(jpg), DriveType::Fixed);

        // The values come from the fixture's own properties; the revision key is zero-padded to
        // eight digits, like the size key.
        QCOMPARE(m_grid.cellText(0, Author), QStringLiteral("Ana M\u00fcller"));
        QCOMPARE(m_grid.cellText(0, RevisionNo), QStringLiteral("5"));
        QCOMPARE(m_grid.cellTag(0, RevisionNo), QStringLiteral("00000005"));
        QCOMPARE(m_grid.cellText(0, Width), QString());   // a document row has no image values

        // Width and height come from the JPEG itself, and the width key is padded the same way.
        QCOMPARE(m_grid.cellText(1, Width), QStringLiteral("640"));
        QCOMPARE(m_grid.cellText(1, Height), QStringLiteral("480"));
        QCOMPARE(m_grid.cellTag(1, Width), QStringLiteral("00000640"));
        QCOMPARE(m_grid.cellText(1, Author), QString());  // an image row has no document values
        QCOMPARE(logLines(), QStringList());
    }
};

// QTEST_GUILESS_MAIN builds main around a QCoreApplication. The moc include supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRowBuilder)
#include "TestRowBuilder.moc"
