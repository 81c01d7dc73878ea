/*
 * Exercises PatternHistory's loading and saving of the pattern history file in fresh temporary
 * folders, and the CR LF line ends written by TextFileWriter. Each test writes raw bytes with
 * write, calls load and/or save, and reads the result back byte for byte with contents. When load
 * is given a PatternHistory::Rest, it fills it with the lines it did not read, and the matching
 * save appends them after the new entries, so the two calls work as a pair. Tests that expect
 * error-log lines point ProgramFolder at the temporary folder first and clear the override at the
 * end.
 */
#include "metadata/ErrorLog.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFiles.h"
#include "shell/PatternHistory.h"

#include "support/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestPatternHistory : public QObject
{
    Q_OBJECT

    static QByteArray contents(const QString &path)
    {
        // Reads the whole file as raw bytes, so the tests see exact line ends. The result of open
        // is not checked; the tests only call this on paths they expect to exist.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        // WriteOnly truncates any earlier content, so each call sets the file's whole content.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private Q_SLOTS:
    // A missing history is created empty on disk, yet load still yields the single default pattern
    // "*.*".
    void missingFileIsCreatedAndGivesStarDotStar()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        QCOMPARE(PatternHistory::load(path), QStringList{QStringLiteral("*.*")});
        QVERIFY(QFile::exists(path));
        // Creation leaves zero bytes; the default entry exists only in memory until save writes
        // it.
        QCOMPARE(contents(path), QByteArray());
        // The second load reads the now empty file and again yields "*.*", so an empty file and a
        // missing one give the same default.
        QVERIFY(PatternHistory::save(path, PatternHistory::load(path)));
        QCOMPARE(contents(path), QByteArray("*.*\r\n"));
    }

    // Each row pairs the file's bytes with the list load must return. Leading blanks, blank lines,
    // LF-only ends and a last line without an end all come through as written.
    void linesComeBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("blank line kept") << QByteArray("*.doc\r\n\r\n *.xls,*.ppt\r\n")
                                         << strings("*.doc", "", " *.xls,*.ppt");
        QTest::newRow("last line without line end") << QByteArray("*.doc\r\n*.tif")
                                                    << strings("*.doc", "*.tif");
        QTest::newRow("LF line ends") << QByteArray("a\nb\n") << strings("a", "b");
        QTest::newRow("non-ASCII") << QByteArray("Bericht*.doc\r\n\xc3\xa9t\xc3\xa9*.*\r\n")
                                   << strings("Bericht*.doc", QString::fromUtf8("\xc3\xa9t\xc3\xa9*.*"));
        // A lone CR LF gives one empty entry, not the "*.*" default: a file holding a blank line
        // counts as having content.
        QTest::newRow("only a blank line") << QByteArray("\r\n") << strings("");
    }
    // Round trip: load, save, load again must give the same list. Whatever line ends the input
    // had, the saved file ends with CR LF.
    void linesComeBackUnchanged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        write(path, file);
        QCOMPARE(PatternHistory::load(path), entries);
        QVERIFY(PatternHistory::save(path, entries));
        QCOMPARE(PatternHistory::load(path), entries);
        QVERIFY(contents(path).endsWith("\r\n"));
    }

    // The permissions deny writing to the file itself, yet save must succeed and leave only the
    // new line.
    void readOnlyHistoryIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        write(path, "old\r\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QVERIFY(PatternHistory::save(path, {QStringLiteral("new")}));
        QCOMPARE(contents(path), QByteArray("new\r\n"));
    }

    void failedWriteKeepsOldHistory()
    {
        // The history must survive a save that cannot complete: nothing is deleted first.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        write(path, "keep\r\n");
        // The parent folder does not exist, so save must report failure.
        QVERIFY(!PatternHistory::save(dir.filePath(QStringLiteral("missing/SearchData.dat")), {QStringLiteral("x")}));
        // A target that is a folder cannot be replaced by a file either.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
        QVERIFY(!PatternHistory::save(dir.filePath(QStringLiteral("folder.dat")), {QStringLiteral("x")}));
        // The original history keeps its bytes after both failed saves.
        QCOMPARE(contents(path), QByteArray("keep\r\n"));
        // Only SearchData.dat remains among the plain files, so a failed save leaves no partial or
        // temporary file behind. QDir::Files leaves out the folder.dat directory.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SearchData.dat")});
    }

    // However long the history grows, start-up reads a bounded part of it; the lines not
    // read are kept behind the saved entries, and Error.log says so.
    void longHistoryKeepsItsRest_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("entriesRead");
        QTest::addColumn<QByteArray>("rest");
        QByteArray manyEntries;
        // Builds MaximumEntries + 2 lines "*.1", "*.2", and so on, so exactly the last two lines
        // are left unread and form the expected rest, each with its CR LF.
        for (int i = 1; i <= PatternHistory::MaximumEntries + 2; ++i)
            manyEntries += "*." + QByteArray::number(i) + "\r\n";
        QTest::newRow("more entries than are read")
            << manyEntries << PatternHistory::MaximumEntries
            << QByteArray("*." + QByteArray::number(PatternHistory::MaximumEntries + 1) + "\r\n*."
                          + QByteArray::number(PatternHistory::MaximumEntries + 2) + "\r\n");
        // 1,000 lines of 1,048 bytes, their ends included: the limit falls inside line 1,001.
        const QByteArray line = QByteArray(1046, 'p') + "\r\n";
        QTest::newRow("more bytes than are read")
            << QByteArray(line.repeated(1001) + "tail\r\n") << 1000 << QByteArray(line + "tail\r\n");
        // The limit falls between the CR and the LF of a line end.
        const QByteArray straddling = QByteArray(PatternHistory::MaximumBytes - 1, 's') + "\r\nlast\r\n";
        // The CR is byte number MaximumBytes, so the first line counts as read. Its LF, though
        // beyond the limit, is consumed with it and does not start the rest.
        QTest::newRow("a CR LF across the limit") << straddling << 1 << QByteArray("last\r\n");
        // Nothing is left over: the rest stays empty and no error-log line is expected.
        QTest::newRow("within the limits") << QByteArray("a\r\nb") << 2 << QByteArray();
    }
    void longHistoryKeepsItsRest()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, entriesRead);
        QFETCH(QByteArray, rest);
        QTemporaryDir dir;
        // Redirects ProgramFolder so that the error log named by ErrorLog::fileName is written
        // inside this case's temporary folder.
        ProgramFolder::setOverride(dir.path());
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        write(path, file);
        PatternHistory::Rest left;
        const QStringList entries = PatternHistory::load(path, &left);
        QCOMPARE(entries.size(), entriesRead);
        // A log line naming the number of entries read must appear exactly when something was left
        // unread.
        QCOMPARE(contents(dir.filePath(ErrorLog::fileName())).contains(QByteArray("its first " + QByteArray::number(entriesRead) + " entries were read")),
                 !rest.isEmpty());

        // Saves one new entry in front of the loaded ones and hands back the rest from load.
        QVERIFY(PatternHistory::save(path, QStringList{QStringLiteral("*.new")} + entries, left));
        QByteArray saved = "*.new\r\n";
        for (const QString &entry : entries)
            saved += entry.toUtf8() + "\r\n";
        // Expected bytes: for "within the limits", "a\r\nb" loads as a and b and is saved as
        // "*.new\r\na\r\nb\r\n" with no rest, so the missing final line end is added.
        QCOMPARE(contents(path), saved + rest);
        ProgramFolder::setOverride(QString());
    }

    // A FIFO or a device under the history's or the log's name is neither read nor
    // replaced, and never blocks: nobody writes to this FIFO.
    void notARegularFileIsLeftAlone()
    {
        QTemporaryDir dir;
        ProgramFolder::setOverride(dir.path());
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        // A FIFO with no writer: opening it for reading would wait for a writer, so load must
        // notice it is not a regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        PatternHistory::Rest left;
        // load falls back to the default pattern and logs why.
        QCOMPARE(PatternHistory::load(path, &left), QStringList{QStringLiteral("*.*")});
        QVERIFY(contents(dir.filePath(ErrorLog::fileName())).contains("is not a regular file; the pattern history was not read"));
        // save refuses the FIFO whether or not a rest is passed, and the FIFO stays in place.
        QVERIFY(!PatternHistory::save(path, {QStringLiteral("*.doc")}, left));
        QVERIFY(!PatternHistory::save(path, {QStringLiteral("*.doc")}));
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());

        const QString log = dir.filePath(ErrorLog::fileName());
        // The log exists at this point because load wrote to it above.
        QVERIFY(QFile::remove(log));
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0644), 0);
        // With a FIFO under the log's name, append reports failure instead of writing to it.
        QVERIFY(!ErrorLog::append(Failure{1, QStringLiteral("x"), QStringLiteral("y")}));
        ProgramFolder::setOverride(QString());
    }

    // Create starts the file and Append adds to it. Each writeLine ends with CR LF, an empty line
    // becomes a bare CR LF, and the caret is written unchanged.
    void writerEndsLinesWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        TextFileWriter writer;
        QVERIFY(writer.open(path, TextFileWriter::Create));
        QVERIFY(writer.writeLine(QStringLiteral("a^b")));
        QVERIFY(writer.close());
        QVERIFY(writer.open(path, TextFileWriter::Append));
        QVERIFY(writer.writeLine(QString()));
        QVERIFY(writer.close());
        QCOMPARE(contents(path), QByteArray("a^b\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestPatternHistory)
#include "TestPatternHistory.moc"
