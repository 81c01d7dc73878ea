/*
 * Drives the two export writers, ExportSelectedRows over grid rows and ExportAllFiles over a list
 * of paths, and compares the text files they write, byte for byte or line by line. init gives
 * every test a new temporary folder, points the program folder at a temporary one and clears the
 * grid rows. For the selected-rows writer, run() first rebuilds the grid from the same files, so
 * most tests can loop over both writers and require the same output. A RecordingReporter collects
 * progress values, labels and yields, and its onYield hook lets a test press stop or remove rows
 * while an export runs.
 */
#include "support/ExportFiles.h"
#include "support/RecordingReporter.h"
#include "support/Strings.h"
#include "support/TestFiles.h"

#include "export/ExportLines.h"
#include "export/ExportWriters.h"
#include "export/FoundFileLine.h"
#include "core/FileNameBytes.h"
#include "metadata/ResultColumns.h"
#include "metadata/FileRecord.h"
#include "metadata/RowBuilder.h"
#include "metadata/RowValues.h"
#include "metadata/DateTexts.h"
#include "platform/FileFacts.h"
#include "platform/GridModel.h"
#include "platform/ProgramFolder.h"
#include "platform/Volumes.h"
#include "search/FoundFiles.h"
#include "core/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ResultColumns;
using Columns = QList<int>;

namespace {

// Chooses which writer run() drives; the loops over {Selected, All} require both to write the same
// file.
enum Writer { Selected, All };

// The numbers 1 to 41, every column at once; allFilesWriteWhatTheGridShows expects exactly 41
// fields per line to match it.
QList<int> allColumns()
{
    QList<int> columns;
    for (int n = 1; n <= 41; ++n)
        columns << n;
    return columns;
}

} // namespace

class TestExportWriters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    // Held through a pointer so that init() can replace it; reset deletes the previous
    // QTemporaryDir, which removes the previous test's files.
    QScopedPointer<QTemporaryDir> m_dir;
    GridModel m_grid;
    // The writers read StopRequested from here. Each test clears it before exporting, because
    // stopAfterTenOfHundred leaves it set.
    ProgramState m_state;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Writes the content first, then resize pads the file with zero bytes up to size. For example,
    // make("x", 10) gives ten zero bytes. If the file cannot be created, qFatal ends the whole
    // run, since every later comparison would be meaningless.
    QString make(const QString &name, qint64 size = 0, const QByteArray &content = QByteArray())
    {
        const QString target = path(name);
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(target));
        f.write(content);
        if (size > content.size())
            f.resize(size);
        return target;
    }
    // Copies a fixture from TEST_DATA_DIR under a new name, which may differ from the fixture's
    // own, such as one holding a line feed.
    QString copyFixture(const QString &fixture, const QString &name)
    {
        const QString target = path(name);
        if (!QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + fixture, target))
            qFatal("cannot copy %s", qPrintable(fixture));
        return target;
    }
    // Grid rows for the files, as a page load builds them.
    void addRows(const QStringList &paths)
    {
        for (const QString &file : paths) {
            // Reads every property a grid row can show. A record without facts means the file
            // could not be read, and the row would not be a real one.
            const FileRecord record = readFileRecord(FileNameBytes::encoded(file), RecordNeeds::everything());
            if (!record.hasFacts)
                qFatal("no facts for %s", qPrintable(file));
            // Appends one grid row per file, in list order, as for a fixed drive.
            AddGeneral(m_grid, record, DriveType::Fixed);
        }
    }
    QList<int> everyRow() const
    {
        QList<int> rows;
        for (int row = 0; row < m_grid.rows(); ++row)
            rows << row;
        return rows;
    }
    // Runs one writer over the files: the selected-rows writer over grid rows of every file,
    // all selected, or the all-files writer over the list of their paths.
    ExportResult run(Writer writer, const QStringList &files, const QString &chosenName, const Columns &columns,
                     RecordingReporter &reporter)
    {
        ExportChoice choice;
        choice.columns = columns;
        // Cleared on each run, so a stop from an earlier run cannot cut this one short.
        m_state.StopRequested = false;
        if (writer == All)
            return ExportAllFiles(PathList(files), chosenName, choice, DriveType::Fixed, m_state, reporter);
        // Rebuilding the rows means that after addRows, row i is file i, and every row is
        // selected.
        m_grid.clearRows();
        addRows(files);
        return ExportSelectedRows(m_grid, everyRow(), chosenName, choice, m_state, reporter);
    }

private Q_SLOTS:
    // QTest calls this before every test function, so each one starts with a fresh folder and an
    // empty grid.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        ProgramFolder::setOverride(m_programFolder.path());
        AddColumnHeaders(m_grid);
        m_grid.clearRows();
    }

    void titleNameAndSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("gridSize");
        QTest::addColumn<QString>("fileSize");
        // The grid shows the size in kilobytes, right-aligned to ten characters ("      2 KB"),
        // while the all-files writer writes the bare number. 1536 / 1024 = 1.5 gives 2.
        QTest::newRow("1536 bytes") << qint64(1536) << "      2 KB" << "2";
        // Halves go to the even neighbour.
        QTest::newRow("2560 bytes") << qint64(2560) << "      2 KB" << "2";
        // 3584 / 1024 = 3.5 gives 4, whereas 2560 / 1024 = 2.5 gives 2: in both cases the half
        // goes to the even number.
        QTest::newRow("3584 bytes") << qint64(3584) << "      4 KB" << "4";
    }
    void titleNameAndSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, gridSize);
        QFETCH(QString, fileSize);
        // A zero-filled file of the given size; its Title is "report", the name without its
        // extension.
        const QString report = make(QStringLiteral("report.doc"), bytes);
        const Columns columns{1, 2, 7};
        for (const Writer writer : {Selected, All}) {
            RecordingReporter reporter;
            // The chosen "Result.txt" is written as "RESULT.TXT", which is the name textPath must
            // report.
            const ExportResult result = run(writer, {report}, path(QStringLiteral("Result.txt")), columns, reporter);
            QVERIFY(result.isWritten());
            QCOMPARE(result.textPath, path(QStringLiteral("RESULT.TXT")));
            // Only the size differs between the writers; the title and name fields are the same.
            const QString size = writer == Selected ? gridSize : fileSize;
            // Byte for byte: UTF-8 without a byte-order mark, CR LF after every line.
            QCOMPARE(fileBytes(result.textPath),
                     QByteArray("Title^Name^Size\r\nreport^report.doc^") + size.toUtf8() + "\r\n");
        }
    }

    void lineShapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("line");   // %1: the file's path
        // For a name starting with a dot, Title is empty and Extension is everything after the
        // dot.
        QTest::newRow("empty first field") << ".profile" << Columns{1, 2, 4} << "Title^Name^Extension"
                                           << "^.profile^profile";
        // Column 6 is the full path, so the expected line holds %1, filled in with the file's path
        // by the test.
        QTest::newRow("no extension") << "notes" << Columns{2, 4, 6} << "Name^Extension^Url to File"
                                      << "notes^^%1";
        // With no columns ticked, the expected header and line are both empty texts.
        QTest::newRow("nothing ticked") << "notes.txt" << Columns{} << "" << "";
        QTest::newRow("order of the list, not of the grid")
            << "a.b.txt" << Columns{4, 1} << "Extension^Title" << "txt^a.b";
        QTest::newRow("caret and blanks in the name, written unchanged")
            << " up^down .txt" << Columns{2, 1, 4} << "Name^Title^Extension" << " up^down .txt^ up^down ^txt";
    }
    void lineShapes()
    {
        QFETCH(QString, name);
        QFETCH(Columns, columns);
        QFETCH(QString, header);
        QFETCH(QString, line);
        const QString file = make(name, 10);
        for (const Writer writer : {Selected, All}) {
            RecordingReporter reporter;
            const ExportResult result = run(writer, {file}, path(QStringLiteral("out.txt")), columns, reporter);
            QVERIFY(result.isWritten());
            // The data row's line is const, so %1 is replaced in a copy.
            const QString expected = QString(line).replace(QStringLiteral("%1"), file);
            QCOMPARE(crLfLines(fileBytes(result.textPath)), (QStringList{header, expected}));
        }
    }

    void nothingSelectedWritesTheHeaderOnly()
    {
        addRows({make(QStringLiteral("a.txt")), make(QStringLiteral("b.txt")), make(QStringLiteral("c.txt"))});
        ExportChoice choice;
        choice.columns = {2, 6};
        m_state.StopRequested = false;
        RecordingReporter reporter;
        const ExportResult result =
            ExportSelectedRows(m_grid, {}, path(QStringLiteral("r.txt")), choice, m_state, reporter);
        QVERIFY(result.isWritten());
        // Only the header is written, yet the file still counts as written.
        QCOMPARE(fileBytes(result.textPath), QByteArray("Name^Url to File\r\n"));
        // Every row was gone through all the same.
        QCOMPARE(result.progressValue, 3);
        QCOMPARE(reporter.lastValue(), 3);
    }

    void textFileGoesToTheTargetPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // An empty folder means the file goes directly into the test's temporary folder.
        QTest::newRow("document name in text mode") << "" << "Result.doc" << "RESULT.DOC";
        QTest::newRow("folder holding .xls") << "Reports.xls" << "Reports.xls/Result.xls" << "Reports.xls/RESULT.TXT";
        QTest::newRow("folder holding .XLS, no extension") << "Old.XLS" << "Old.XLS/summary" << "Old.XLS/SUMMARY";
    }
    void textFileGoesToTheTargetPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // mkpath(".") only confirms the temporary folder, which already exists; otherwise the
        // folder named in the row is created first.
        QVERIFY(QDir(m_dir->path()).mkpath(folder.isEmpty() ? QStringLiteral(".") : folder));
        const QString file = make(QStringLiteral("a.txt"));
        for (const Writer writer : {Selected, All}) {
            // Deleting the first writer's output makes the second pass prove that it wrote the
            // file itself.
            QFile::remove(path(written));
            RecordingReporter reporter;
            const ExportResult result = run(writer, {file}, path(chosen), {2}, reporter);
            // The folder named ".xls" or ".XLS" keeps its name; only the file name is changed.
            QCOMPARE(result.textPath, path(written));
            QCOMPARE(fileBytes(path(written)), QByteArray("Name\r\na.txt\r\n"));
        }
    }

    // A line of chosen columns reads only what they show, and holds exactly the fields of
    // the line of every column: path-only columns, facts, one document or image column,
    // for a document, an image, a plain file and a file gone since it was found.
    void chosenColumnsWriteWhatAllColumnsWrite()
    {
        // A document, an image, a plain file and a path never created, standing for a file deleted
        // since it was found.
        const QStringList files = {copyFixture(QStringLiteral("documents/counts.doc"), QStringLiteral("c.doc")),
                                   copyFixture(QStringLiteral("images/jpeg-exif.jpg"), QStringLiteral("e.jpg")),
                                   TestFiles::write(path(QStringLiteral("plain.txt")), "text"),
                                   path(QStringLiteral("gone.doc"))};
        QList<int> all;
        for (int n = ExportLines::FirstColumn; n <= ExportLines::LastColumn; ++n)
            all << n;
        // Single columns, runs of columns, out-of-order pairs such as {38, 6}, and the last
        // column.
        const QList<QList<int>> choices = {{6}, {1, 2, 4, 5, 6}, {3}, {6, 7, 11}, {14}, {38, 6}, {41}};
        // The line of a file, read as far as the columns need: what the export loop writes.
        const auto lineOf = [](const QString &file, const QList<int> &columns) {
            // RecordNeeds::of reads only what the chosen columns need, so the comparison shows
            // that reading less still gives the same fields.
            const FileRecord record = readFileRecord(FileNameBytes::encoded(file), RecordNeeds::of(columns));
            return ExportLines::recordLine(record, columns, DriveType::Fixed);
        };
        for (const QString &file : files) {
            // Column n is at index n - 1. For example, the choice {38, 6} expects every[37], a
            // caret, then every[5].
            const QStringList every = lineOf(file, all).split(QLatin1Char('^'));
            for (const QList<int> &chosen : choices) {
                QStringList expected;
                for (const int n : chosen)
                    expected << every.at(n - 1);
                QCOMPARE(lineOf(file, chosen), expected.join(QLatin1Char('^')));
            }
        }
    }

    // One file is one line, whatever its values hold.
    void lineBreakInAValueBecomesABlank()
    {
        const QStringList files = {copyFixture(QStringLiteral("documents/counts.doc"), QStringLiteral("counts.doc")),
                                   copyFixture(QStringLiteral("documents/lo-writer.doc"), QStringLiteral("w.doc")),
                                   copyFixture(QStringLiteral("documents/counts.doc"), QStringLiteral("two\nlines.doc"))};
        for (const Writer writer : {Selected, All}) {
            RecordingReporter reporter;
            // Columns 2, 22 and 14 are Name, Comments and Author, as the expected header shows.
            // The comments of both fixtures hold a line break that must become a blank.
            const ExportResult result = run(writer, files, path(QStringLiteral("c.txt")), {2, 22, 14}, reporter);
            QCOMPARE(fileBytes(result.textPath),
                     QStringLiteral("Name^Comments^Author\r\n"
                                    "counts.doc^First line Second line^Ana M\u00fcller\r\n"
                                    "w.doc^First line Second line^Ana M\u00fcller\r\n"
                                    "two lines.doc^First line Second line^Ana M\u00fcller\r\n")
                         .toUtf8());
        }
    }

    // What the all-files writer reads afresh is what the grid shows, apart from the size
    // and the three dates, which it writes in their own forms.
    void allFilesWriteWhatTheGridShows()
    {
        // Documents, a workbook with an upper-case extension, a .doc that is not a compound file,
        // images including a truncated one, and plain files with and without an extension.
        const QStringList files = {
            copyFixture(QStringLiteral("documents/lo-writer.doc"), QStringLiteral("letter.doc")),
            copyFixture(QStringLiteral("documents/links-dirty.xls"), QStringLiteral("budget.XLS")),
            copyFixture(QStringLiteral("documents/text.doc"), QStringLiteral("not-compound.doc")),
            copyFixture(QStringLiteral("images/jpeg-640x480.jpg"), QStringLiteral("photo.jpg")),
            copyFixture(QStringLiteral("images/tiff-3pages.tif"), QStringLiteral("fax.tif")),
            copyFixture(QStringLiteral("images/gif-8bit.gif"), QStringLiteral("anim.gif")),
            copyFixture(QStringLiteral("images/broken-truncated.jpg"), QStringLiteral("broken.jpg")),
            make(QStringLiteral("plain.txt"), 5000),
            make(QStringLiteral("README"), 100),
        };
        RecordingReporter selectedReporter, allReporter;
        const ExportResult fromGrid =
            run(Selected, files, path(QStringLiteral("grid.txt")), allColumns(), selectedReporter);
        // The same files go through both writers, every column, each to its own output file.
        const ExportResult afresh = run(All, files, path(QStringLiteral("all.txt")), allColumns(), allReporter);
        const QStringList gridLines = crLfLines(fileBytes(fromGrid.textPath));
        const QStringList fileLines = crLfLines(fileBytes(afresh.textPath));
        // One header line plus one line per file, in the order of the list.
        QCOMPARE(gridLines.size(), files.size() + 1);
        QCOMPARE(fileLines.size(), files.size() + 1);
        // The header is the first 41 header texts joined by carets.
        QCOMPARE(fileLines.first(), headerTexts().mid(0, 41).join(QLatin1Char('^')));
        QCOMPARE(gridLines.first(), fileLines.first());

        for (int i = 0; i < files.size(); ++i) {
            const QStringList grid = gridLines.at(i + 1).split(QLatin1Char('^'));
            const QStringList fresh = fileLines.at(i + 1).split(QLatin1Char('^'));
            QCOMPARE(grid.size(), 41);
            QCOMPARE(fresh.size(), 41);
            FileFacts facts;
            // The file's own size and dates, against which the size and date fields are checked.
            QVERIFY(readFileFacts(files.at(i), facts));
            for (int n = 1; n <= 41; ++n) {
                const QString shown = grid.at(n - 1);
                const QString written = fresh.at(n - 1);
                const QByteArray where = QStringLiteral("%1, column %2").arg(files.at(i)).arg(n).toUtf8();
                // The ResultColumns names are zero-based field indexes, so they are matched with n
                // - 1.
                switch (n - 1) {
                case Size:
                    // The grid's size text must be what sizeText makes of the written kilobyte
                    // number; the written number must be kilobytes() of the real size.
                    QVERIFY2(shown == RowValues::sizeText(written.toLongLong()), where);
                    QVERIFY2(written == QString::number(RowValues::kilobytes(facts.size)), where);
                    break;
                case Created:
                    QVERIFY2(written == DateTexts::standard(facts.created), where);
                    break;
                case Modified:
                    QVERIFY2(written == DateTexts::standard(facts.modified), where);
                    break;
                case Accessed:
                    // The access date only has to be present; it is matched neither to the facts
                    // nor to the grid.
                    QVERIFY2(!written.isEmpty(), where);
                    break;
                default:
                    QVERIFY2(written == shown,
                             QByteArray(where + " differs: " + written.toUtf8() + " / " + shown.toUtf8()).constData());
                }
            }
        }
        // The readers really ran: a document's author, an image's width and page count;
        // a broken image and a plain file carry no image fields.
        QCOMPARE(fileLines.at(1).split(QLatin1Char('^')).at(Author), QStringLiteral("Ana M\u00fcller"));
        QCOMPARE(fileLines.at(4).split(QLatin1Char('^')).at(Width), QStringLiteral("640"));
        QCOMPARE(fileLines.at(5).split(QLatin1Char('^')).at(TifPageCount), QStringLiteral("3"));
        for (const int line : {7, 8}) {
            const QStringList fields = fileLines.at(line).split(QLatin1Char('^'));
            // The eight fields from Width on are the image fields, all empty for a broken image
            // and a plain file.
            QCOMPARE(fields.mid(Width, 8), QStringList(8, QString()));
        }
    }

    void datesInTheStandardText_data()
    {
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<int>("driveType");
        // Columns 9 and 10, Modified and Accessed, in the form month/day/year and a 12-hour time
        // with seconds.
        QTest::addColumn<QString>("fields");   // Modified^Accessed
        const QDateTime accessed(QDate(2004, 1, 5), QTime(13, 5, 9));
        // 20:28 becomes 8:28:00 PM, and the access time 13:05:09 becomes 1:05:09 PM.
        QTest::newRow("afternoon") << QDateTime(QDate(2003, 8, 29), QTime(20, 28, 0)) << int(DriveType::Fixed)
                                   << "8/29/2003 8:28:00 PM^1/5/2004 1:05:09 PM";
        // Half past midnight is written with the hour 12 and AM.
        QTest::newRow("half past midnight") << QDateTime(QDate(2003, 8, 29), QTime(0, 30, 40))
                                            << int(DriveType::Fixed) << "8/29/2003 12:30:40 AM^1/5/2004 1:05:09 PM";
        // At exactly midnight, only the date is written. A network drive still gets its access
        // date.
        QTest::newRow("midnight: the date alone") << QDateTime(QDate(2005, 2, 28), QTime(0, 0, 0))
                                                  << int(DriveType::Network) << "2/28/2005^1/5/2004 1:05:09 PM";
        QTest::newRow("CD-ROM drive shown: no access date")
            << QDateTime(QDate(2003, 8, 29), QTime(20, 28, 0)) << int(DriveType::CdRom) << "8/29/2003 8:28:00 PM^";
    }
    void datesInTheStandardText()
    {
        QFETCH(QDateTime, modified);
        QFETCH(int, driveType);
        const QString file = make(QStringLiteral("dated.txt"));
        // setFileTime needs an open file, so the file is opened for reading and writing and closed
        // again before the export.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        QVERIFY(f.setFileTime(QDateTime(QDate(2004, 1, 5), QTime(13, 5, 9)), QFileDevice::FileAccessTime));
        f.close();
        ExportChoice choice;
        choice.columns = {9, 10};
        m_state.StopRequested = false;
        RecordingReporter reporter;
        // Only the all-files writer is run here, because the drive type is passed to it directly.
        const ExportResult result =
            ExportAllFiles(PathList({file}), path(QStringLiteral("d.txt")), choice, driveType, m_state, reporter);
        QTEST(crLfLines(fileBytes(result.textPath)).value(1), "fields");
    }

    void vanishedFileKeepsItsLine()
    {
        const QString before = make(QStringLiteral("before.txt"), 2048);
        const QString gone = path(QStringLiteral("gone.doc"));   // found once, deleted since
        const QString after = make(QStringLiteral("after.txt"), 1024);
        ExportChoice choice;
        // Title, Name, Extension, 5, 6, Size, Modified and Author, as the expected line shows: 5
        // gives the folder and 6 the full path.
        choice.columns = {1, 2, 4, 5, 6, 7, 9, 14};
        m_state.StopRequested = false;
        RecordingReporter reporter;
        const ExportResult result = ExportAllFiles(PathList({before, gone, after}), path(QStringLiteral("v.txt")),
                                                   choice, DriveType::Fixed, m_state, reporter);
        QVERIFY(result.isWritten());
        const QStringList lines = crLfLines(fileBytes(result.textPath));
        QCOMPARE(lines.size(), 4);
        // What the path tells is written; facts and properties that cannot be read are empty.
        QCOMPARE(lines.at(2), QStringLiteral("gone^gone.doc^doc^%1^%2^^^").arg(m_dir->path(), gone));
        QVERIFY(lines.at(3).startsWith(QStringLiteral("after^after.txt^txt^")));
        // A file that cannot be read still counts as a step and shows its path in the file name
        // label, before the final "Finished!".
        QCOMPARE(reporter.values, (QList<int>{1, 2, 3}));
        QCOMPARE(reporter.fileNameLabels, (QStringList{before, gone, after, QStringLiteral("Finished!")}));
    }

    void stopAfterTenOfHundred_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QStringList>("lines");   // after the header
        QTest::addColumn<QString>("lastCountLabel");
        // Rows 1, 4, 7, 10, 13, ... are selected; the lines of those among the first 10 stay.
        QTest::newRow("selected rows") << int(Selected) << strings("f000", "f003", "f006", "f009")
                                       << "          Total Files Exported : 10";
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
        // The all-files writer ends with the bare number of entries, also after a stop.
        QTest::newRow("all files") << int(All) << ten << "100";
    }
    void stopAfterTenOfHundred()
    {
        QFETCH(int, writer);
        ExportChoice choice;
        choice.columns = {1};
        m_state.StopRequested = false;
        RecordingReporter reporter;
        // Stop is pressed while the tenth row hands over to the window; it is seen before
        // the eleventh.
        reporter.onYield = [this](int yield) {
            if (yield == 10)
                m_state.StopRequested = true;
        };
        ExportResult result;
        if (writer == Selected) {
            QList<int> selected;
            for (int i = 0; i < 100; ++i) {
                const QString text = QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
                // The rows only name paths under /k/ and carry a title; no file is created for
                // them.
                const int row = m_grid.addRow(QStringLiteral("/k/") + text, text);
                if (i % 3 == 0)
                    selected << row;
            }
            result = ExportSelectedRows(m_grid, selected, path(QStringLiteral("s.txt")), choice, m_state, reporter);
        } else {
            QStringList files;
            for (int i = 0; i < 100; ++i)
                files << make(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0')));
            result = ExportAllFiles(PathList(files), path(QStringLiteral("s.txt")), choice, DriveType::Fixed, m_state,
                                    reporter);
        }
        // A stopped export still counts as written, and the lines done before the stop stay in the
        // file.
        QVERIFY(result.isWritten());
        QVERIFY(result.stopped);
        QCOMPARE(result.progressValue, 10);
        QCOMPARE(reporter.lastValue(), 10);
        // The range is the full 0 to 100, even though the export stops at 10.
        QCOMPARE(reporter.range, qMakePair(0, 100));
        QCOMPARE(reporter.yields, 10);
        QFETCH(QStringList, lines);
        // The header "Title" is followed only by the lines of the first ten rows, or of the ten
        // files.
        QCOMPARE(crLfLines(fileBytes(result.textPath)), strings("Title") + lines);
        QTEST(reporter.countLabels.last(), "lastCountLabel");
        QCOMPARE(reporter.fileNameLabels.last(), QStringLiteral("Finished!"));
    }

    void exportAllOfAnEmptyList()
    {
        ExportChoice choice;
        choice.columns = {1, 2};
        m_state.StopRequested = false;
        RecordingReporter reporter;
        // No list yet (before the first search) reads as an empty one.
        const ExportFileListOf<FoundFiles> none(nullptr);
        const PathList empty;
        const QList<const ExportFileList *> lists{&none, &empty};
        for (const ExportFileList *list : lists) {
            const ExportResult result =
                ExportAllFiles(*list, path(QStringLiteral("Result.xls")), choice, DriveType::Fixed, m_state, reporter);
            // An empty list is reported as NoData, with an information message, before any file is
            // created or any progress is shown.
            QCOMPARE(result.status, ExportResult::NoData);
            QCOMPARE(result.message.text, QStringLiteral("There Is No Data To Export"));
            QCOMPARE(result.message.icon, ExportMessage::Information);
            QCOMPARE(result.message.title, QStringLiteral("Quillfen"));
            QCOMPARE(result.progressValue, 0);
            QVERIFY(!QFile::exists(path(QStringLiteral("RESULT.TXT"))));
            // untouched() holds for the same reporter after both calls, so neither call reported
            // anything.
            QVERIFY(reporter.untouched());
        }
    }

    void countLabelsAndProgress()
    {
        QStringList files;
        for (int i = 1; i <= 250; ++i)
            files << make(QStringLiteral("%1.txt").arg(i));
        FoundFiles found;
        for (const QString &file : std::as_const(files))
            found.append(file);
        // The writer reads the paths through ExportFileListOf, here over a FoundFiles that holds
        // 250 entries.
        const ExportFileListOf<FoundFiles> list(&found);   // as the window reads its list
        ExportChoice choice;
        choice.columns = {2};
        m_state.StopRequested = false;

        RecordingReporter all;
        QVERIFY(ExportAllFiles(list, path(QStringLiteral("a.txt")), choice, DriveType::Fixed, m_state, all)
                    .isWritten());
        QCOMPARE(all.range, qMakePair(0, 250));
        // One progress value per file, the last equal to the total.
        QCOMPARE(all.values.size(), 250);
        QCOMPARE(all.values.last(), 250);
        QCOMPARE(all.countLabels.first(), QStringLiteral("Total Files Exported : 1"));
        QCOMPARE(all.countLabels.at(249), QStringLiteral("Total Files Exported : 250"));
        // After a label for each file (the 250th is at index 249), a last label holds the bare
        // total, so at least 251 labels are shown.
        QCOMPARE(all.countLabels.last(), QStringLiteral("250"));
        QCOMPARE(all.fileNameLabels.first(), files.first());
        QCOMPARE(all.fileNameLabels.last(), QStringLiteral("Finished!"));
        QCOMPARE(all.yields, 250);
        // 251 lines: the header and 250 file lines.
        QCOMPARE(crLfLines(fileBytes(path(QStringLiteral("A.TXT")))).size(), 251);

        addRows(files.mid(0, 12));
        RecordingReporter selected;
        // Only rows 0 and 11 of the twelve are selected.
        QVERIFY(ExportSelectedRows(m_grid, {0, 11}, path(QStringLiteral("s.txt")), choice, m_state, selected)
                    .isWritten());
        // The range and the progress values cover all 12 rows, not just the two selected.
        QCOMPARE(selected.range, qMakePair(0, 12));
        QCOMPARE(selected.values.size(), 12);
        QCOMPARE(selected.countLabels.first(), QStringLiteral("          Total Files Exported : 1"));
        // The count label keeps the text of the last row.
        QCOMPARE(selected.countLabels.last(), QStringLiteral("          Total Files Exported : 12"));
        QCOMPARE(selected.fileNameLabels.at(3), files.at(3));   // unselected rows are shown too
        QCOMPARE(selected.fileNameLabels.last(), QStringLiteral("Finished!"));
    }

    // Window events between two rows may remove rows; the remembered selection then never
    // names another file.
    void rowRemovedMeanwhileIsSkipped()
    {
        // Six rows, a to f, at indexes 0 to 5; the selection below names b at 1 and e at 4.
        for (const char *name : {"a", "b", "c", "d", "e", "f"})
            m_grid.addRow(QStringLiteral("/k/") + QLatin1String(name), QLatin1String(name));
        ExportChoice choice;
        choice.columns = {1};
        m_state.StopRequested = false;
        RecordingReporter reporter;
        reporter.onYield = [this](int yield) {
            if (yield == 2)
                m_grid.removeRowAt(1);   // "b", selected, goes before its turn
        };
        const ExportResult result =
            ExportSelectedRows(m_grid, {1, 4}, path(QStringLiteral("r.txt")), choice, m_state, reporter);
        QVERIFY(result.isWritten());
        QCOMPARE(crLfLines(fileBytes(result.textPath)), (strings("Title", "e")));
        // Progress still runs to six steps although one row is gone.
        QCOMPARE(reporter.values, (QList<int>{1, 2, 3, 4, 5, 6}));
    }

    void fileThatCannotBeWritten_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("selected rows, missing folder") << int(Selected) << false;
        QTest::newRow("all files, missing folder") << int(All) << false;
        QTest::newRow("selected rows, disk full") << int(Selected) << true;
        QTest::newRow("all files, disk full") << int(All) << true;
    }
    void fileThatCannotBeWritten()
    {
        QFETCH(int, writer);
        QFETCH(bool, diskFull);
        // The folder "missing" is never created, so the writer cannot create the file.
        QString chosen = path(QStringLiteral("missing/Result.txt"));
        if (diskFull) {
            // /dev/full exists only on some systems; without it, the disk-full rows are skipped.
            if (!QFile::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full here");
            // Every write to it fails with "No space left on device".
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), path(QStringLiteral("RESULT.TXT"))));
            // "Result.txt" maps to "RESULT.TXT", which is the link to /dev/full, so the file opens
            // but every write fails.
            chosen = path(QStringLiteral("Result.txt"));
        }
        const QString file = make(QStringLiteral("a.txt"));
        RecordingReporter reporter;
        const ExportResult result = run(Writer(writer), {file}, chosen, {1, 2}, reporter);
        // Reported, never passed off as a success.
        QCOMPARE(result.status, ExportResult::FileNotWritten);
        QCOMPARE(result.message.icon, ExportMessage::Critical);
        // The message starts with this sentence and the target path; further text may follow.
        const QString start = QStringLiteral("The export file could not be written:\n") + result.textPath;
        QVERIFY2(result.message.text.startsWith(start),
                 qPrintable(result.message.text));
        // A failed write never reaches the "Finished!" label.
        QVERIFY(!reporter.fileNameLabels.contains(QStringLiteral("Finished!")));
    }
};

QTEST_GUILESS_MAIN(TestExportWriters)
#include "TestExportWriters.moc"
