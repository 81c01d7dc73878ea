// The one loop that writes found files, over any line sink: where it starts and stops,
// what it passes over, and a sink that cannot store a line; with the next files' reads in
// flight, the lines and messages of a one-at-a-time loop, and nothing left running after a
// stop.
#include "support/Threads.h"
#include "export/ExportFileList.h"
#include "export/FieldSink.h"
#include "export/FoundFileLine.h"
#include "export/LineSink.h"
#include "export/WriteFoundFiles.h"
#include "metadata/DocumentReader.h"
#include "metadata/RowValues.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

class MemorySink : public LineSink
{
public:
    explicit MemorySink(int room = -1) : m_room(room) {}
    bool writeLine(const QString &line) override
    {
        if (m_room == 0)
            return false;
        --m_room;
        lines << line;
        return true;
    }
    QString errorString() const override { return QStringLiteral("No space left on device"); }
    QStringList lines;

private:
    int m_room;   // lines still stored; -1 for no end
};

class PathList : public ExportFileList
{
public:
    explicit PathList(const QStringList &paths) : m_paths(paths) {}
    int count() const override { return int(m_paths.size()); }
    QString at(int position) const override { return m_paths.value(position - 1); }

private:
    QStringList m_paths;
};

// Every line and every message, in the order they came.
class EventSteps : public FoundFileSteps
{
public:
    bool stopRequested() override { return stopAfter >= 0 && written_ >= stopAfter; }
    bool skips(const QByteArray &path) override { return path.endsWith(".skip"); }
    void written(int position, const FileRecord &) override
    {
        ++written_;
        events << QStringLiteral("written %1").arg(position);
        mostThreads = qMax(mostThreads, runningThreads());
    }
    void fileNotRead(const QString &path, const QString &reason) override
    {
        events << QStringLiteral("not read: ") + path + QStringLiteral(": ") + reason;
    }

    int stopAfter = -1;
    int written_ = 0;
    int mostThreads = 0;
    QStringList events;
};

class EventSink : public LineSink
{
public:
    explicit EventSink(QStringList &events) : m_events(events) {}
    bool writeLine(const QString &line) override
    {
        m_events << QStringLiteral("line ") + line;
        return true;
    }
    QString errorString() const override { return QString(); }

private:
    QStringList &m_events;
};

// Every column but Accessed: the first read of a file may move its access time.
QList<int> columnsButAccessed()
{
    QList<int> columns;
    for (int n = 1; n <= 41; ++n) {
        if (n != 10)
            columns << n;
    }
    return columns;
}

// The fixtures' documents and images in nested folders, in the order a walk lists them,
// with files that cannot be read among them: gone since the walk, a folder, a FIFO named
// as an image, a document nobody may read, a file the loop passes over.
QStringList mixedTree(const QString &root)
{
    QStringList paths;
    const QString data = QStringLiteral(TEST_DATA_DIR);
    const QList<QPair<QString, QString>> folders{{QStringLiteral("documents"), QStringLiteral("a")},
                                                 {QStringLiteral("images"), QStringLiteral("a/b")},
                                                 {QStringLiteral("documents/pdf"), QStringLiteral("a/b/c")},
                                                 {QStringLiteral("documents/packages"), QStringLiteral("d")}};
    for (const auto &[from, to] : folders) {
        QDir().mkpath(root + QLatin1Char('/') + to);
        QDirIterator files(data + QLatin1Char('/') + from, QDir::Files, QDirIterator::NoIteratorFlags);
        QStringList names;
        while (files.hasNext())
            names << files.next();
        names.sort();
        for (const QString &source : std::as_const(names)) {
            const QString target = root + QLatin1Char('/') + to + QLatin1Char('/') + QFileInfo(source).fileName();
            QFile::copy(source, target);
            paths << target;
        }
    }
    const QString gone = TestFiles::write(root + QStringLiteral("/a/gone.doc"), "x");
    QFile::remove(gone);
    const QString fifo = root + QStringLiteral("/a/b/pipe.jpg");
    ::mkfifo(QFile::encodeName(fifo).constData(), 0644);
    const QString locked = TestFiles::write(root + QStringLiteral("/d/locked.doc"), "x");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const QString skipped = TestFiles::write(root + QStringLiteral("/d/own.skip"), "x");
    // Spread through the list, so that they meet reads in flight on both sides.
    paths.insert(3, gone);
    paths.insert(paths.size() / 3, root + QStringLiteral("/a/b"));
    paths.insert(paths.size() / 2, fifo);
    paths.insert(paths.size() * 2 / 3, locked);
    paths.insert(paths.size() - 5, skipped);
    return paths;
}

// What the loop wrote when it read one file at a time: each file's messages, its line,
// then its written() step.
QStringList oneAtATime(const QStringList &paths, const QList<int> &columns, int stopAfter = -1)
{
    EventSteps steps;
    QStringList events;
    const RecordNeeds needs = RecordNeeds::of(columns);
    for (int position = 1; position <= paths.size(); ++position) {
        const QByteArray path = QFile::encodeName(paths.at(position - 1));
        if (stopAfter >= 0 && steps.written_ >= stopAfter)
            break;
        if (steps.skips(path))
            continue;
        const FileRecord record = readFileRecord(path, needs, &steps);
        steps.events << QStringLiteral("line ") + ExportLines::recordLine(record, columns, 0);
        steps.written(position, record);
    }
    return steps.events;
}

// Stops once it has seen stopAfter files written; passes over paths ending in skipSuffix.
class CountingSteps : public FoundFileSteps
{
public:
    bool stopRequested() override { return stopAfter >= 0 && int(writtenAt.size()) >= stopAfter; }
    void yield() override { ++yields; }
    bool skips(const QByteArray &path) override { return !skipSuffix.isEmpty() && path.endsWith(skipSuffix); }
    void written(int position, const FileRecord &record) override
    {
        writtenAt << position;
        writtenPaths << record.path;
    }

    int stopAfter = -1;
    QByteArray skipSuffix;
    int yields = 0;
    QList<int> writtenAt;
    QStringList writtenPaths;
};

} // namespace

class TestWriteFoundFiles : public QObject
{
    Q_OBJECT

    const QList<int> m_nameAndUrl{2, 6};   // read nothing: the paths alone give them
    PathList m_list{{QStringLiteral("/d/a.txt"), QStringLiteral("/d/b.txt"), QStringLiteral("/d/own.out"),
                     QStringLiteral("/d/c.txt")}};

private Q_SLOTS:
    void writesFromAPositionInListOrder()
    {
        MemorySink sink;
        CountingSteps steps;
        steps.skipSuffix = ".out";
        const FoundFilesWritten written = writeFoundFiles(m_list, 2, m_nameAndUrl, 0, sink, steps);
        QCOMPARE(written.next, 5);
        QVERIFY(!written.stopped);
        QVERIFY(!written.sinkFailed);
        QCOMPARE(sink.lines, (QStringList{QStringLiteral("b.txt^/d/b.txt"), QStringLiteral("c.txt^/d/c.txt")}));
        QCOMPARE(steps.writtenAt, (QList<int>{2, 4}));
        QCOMPARE(steps.writtenPaths, (QStringList{QStringLiteral("/d/b.txt"), QStringLiteral("/d/c.txt")}));
        QCOMPARE(steps.yields, 3);   // before every file, the one passed over too
    }

    void stopsBeforeTheNextFile()
    {
        MemorySink sink;
        CountingSteps steps;
        steps.stopAfter = 2;
        const FoundFilesWritten written = writeFoundFiles(m_list, 1, m_nameAndUrl, 0, sink, steps);
        QVERIFY(written.stopped);
        QCOMPARE(written.next, 3);   // where a later call goes on
        QCOMPARE(sink.lines.size(), 2);

        // Nothing left: a call past the end writes nothing and is not a stop.
        CountingSteps again;
        const FoundFilesWritten none = writeFoundFiles(m_list, 5, m_nameAndUrl, 0, sink, again);
        QCOMPARE(none.next, 5);
        QVERIFY(!none.stopped);
        QCOMPARE(again.yields, 0);
    }

    // The line that could not be stored is not counted as written, and nothing after it is
    // tried.
    void aSinkThatFailsEndsTheLoopAtItsLine()
    {
        MemorySink sink(1);
        CountingSteps steps;
        const FoundFilesWritten written = writeFoundFiles(m_list, 1, m_nameAndUrl, 0, sink, steps);
        QVERIFY(written.sinkFailed);
        QCOMPARE(written.next, 2);
        QCOMPARE(steps.writtenAt, QList<int>{1});
    }

    // Several sinks get every line in order; the first that fails stops the line and is
    // named for the message, and the sinks after it never see that line.
    // With reads in flight, the lines, the messages of files that cannot be read and the
    // steps come in the order and with the texts of a loop that reads one file at a time.
    void readsInFlightKeepTheOrderOfOneAtATime()
    {
        if (Unprivileged::isRoot()) {
            QUILLFEN_VERIFY_UNPRIVILEGED();
            return;
        }
        QTemporaryDir dir;
        const QStringList paths = mixedTree(dir.path());
        QVERIFY(paths.size() > 3 * 32);   // several windows of reads
        const QList<int> columns = columnsButAccessed();
        const QStringList expected = oneAtATime(paths, columns);
        QVERIFY(expected.filter(QStringLiteral("not read: ")).size() >= 5);

        const int threadsBefore = runningThreads();
        EventSteps steps;
        EventSink sink(steps.events);
        const FoundFilesWritten written = writeFoundFiles(PathList(paths), 1, columns, 0, sink, steps);
        QCOMPARE(written.next, int(paths.size()) + 1);
        QVERIFY(!written.stopped);
        QCOMPARE(steps.events, expected);
        QVERIFY2(steps.mostThreads > threadsBefore, "no file was read ahead");
        QTRY_COMPARE_WITH_TIMEOUT(runningThreads(), threadsBefore, ThreadsGoneMs);
    }

    // A list written in parts while it grows (the command line at the walk's hand-overs),
    // its reads kept from part to part: each part writes what is read and returns, the last
    // waits for the rest; lines and messages as when read one at a time.
    void aGrowingListWrittenInParts()
    {
        if (Unprivileged::isRoot()) {
            QUILLFEN_VERIFY_UNPRIVILEGED();
            return;
        }
        QTemporaryDir dir;
        const QStringList all = mixedTree(dir.path());
        const QList<int> columns = columnsButAccessed();
        const QStringList expected = oneAtATime(all, columns);

        QStringList shown;
        class GrowingList : public ExportFileList
        {
        public:
            explicit GrowingList(const QStringList &paths) : m_paths(paths) {}
            int count() const override { return int(m_paths.size()); }
            QString at(int position) const override { return m_paths.value(position - 1); }

        private:
            const QStringList &m_paths;
        } list(shown);
        EventSteps steps;
        EventSink lines(steps.events);
        CaretFields sink(lines);
        FoundFileReads reads(list, 1, columns, [&steps](const QByteArray &path) { return steps.skips(path); });
        int next = 1;
        for (qsizetype part = 0; part < all.size(); part += 7) {
            shown += all.mid(part, 7);
            const FoundFilesWritten written = writeFoundFiles(reads, next, columns, 0, sink, steps, false);
            QVERIFY(!written.stopped);
            QVERIFY(written.next >= next);
            next = written.next;
        }
        const FoundFilesWritten last = writeFoundFiles(reads, next, columns, 0, sink, steps, true);
        QCOMPARE(last.next, int(all.size()) + 1);
        QCOMPARE(steps.events, expected);
    }

    // A record takes the facts of a document or an image from the descriptor its reader
    // reads: its line is the one the facts and readers give when each looks the path up,
    // for every fixture and for the files that cannot be read.
    void openedOnceReadsWhatThePathReads()
    {
        if (Unprivileged::isRoot()) {
            QUILLFEN_VERIFY_UNPRIVILEGED();
            return;
        }
        QTemporaryDir dir;
        const QList<int> columns = columnsButAccessed();
        for (const QString &text : mixedTree(dir.path())) {
            const QByteArray path = QFile::encodeName(text);
            FileRecord byPath;
            byPath.nativePath = path;
            byPath.path = text;
            byPath.hasFacts = readFileFacts(path, byPath.facts);
            if (byPath.hasFacts) {
                byPath.path = byPath.facts.path;
                const QString type = RowValues::typeWord(byPath.facts.name);
                byPath.hasDocument = RowValues::isDocumentType(type);
                if (byPath.hasDocument) {
                    DocumentRead read = readDocument(path);
                    byPath.document = read.info;
                    byPath.documentProblem = read.problem;
                }
                byPath.imageAsked = RowValues::isImageType(type);
                if (byPath.imageAsked)
                    byPath.image = GetImageInfo(path);
            }
            const FileRecord record = readFileRecord(path, RecordNeeds::everything());
            QCOMPARE(ExportLines::recordLine(record, columns, 0), ExportLines::recordLine(byPath, columns, 0));
            QCOMPARE(record.documentProblem, byPath.documentProblem);
            QCOMPARE(record.image.failure.description, byPath.image.failure.description);
        }
    }

    // A stop between files, with the next files' reads in flight: every line written is
    // whole and in order, the loop says where it stopped, and no reader is left running.
    void stopWithReadsInFlight()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < 200; ++i) {
            paths << dir.filePath(QStringLiteral("%1.doc").arg(i, 3, 10, QLatin1Char('0')));
            QFile::copy(QStringLiteral(TEST_DATA_DIR "/documents/lo-writer.doc"), paths.last());
        }
        const QList<int> columns = columnsButAccessed();
        const int threadsBefore = runningThreads();
        EventSteps steps;
        steps.stopAfter = 37;
        EventSink sink(steps.events);
        const FoundFilesWritten written = writeFoundFiles(PathList(paths), 1, columns, 0, sink, steps);
        QVERIFY(written.stopped);
        QCOMPARE(written.next, 38);
        QTRY_COMPARE_WITH_TIMEOUT(runningThreads(), threadsBefore, ThreadsGoneMs);
        QCOMPARE(steps.events, oneAtATime(paths, columns, 37));
    }

    void sinksTogether()
    {
        MemorySink first, second(1), third;
        LineSinks sinks;
        sinks.add(first, QStringLiteral("the output"));
        sinks.add(second, QStringLiteral("the workbook"));
        sinks.add(third, QStringLiteral("the copy"));
        QVERIFY(sinks.writeLine(QStringLiteral("one")));
        QCOMPARE(sinks.failedName(), QString());
        QVERIFY(!sinks.writeLine(QStringLiteral("two")));
        QCOMPARE(sinks.failedName(), QStringLiteral("the workbook"));
        QCOMPARE(sinks.errorString(), QStringLiteral("No space left on device"));
        QCOMPARE(first.lines, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        QCOMPARE(third.lines, QStringList{QStringLiteral("one")});
    }
};

QTEST_GUILESS_MAIN(TestWriteFoundFiles)
#include "TestWriteFoundFiles.moc"
