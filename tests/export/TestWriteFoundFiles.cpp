// The one loop that writes found files, over any line sink: where it starts and stops,
// what it passes over, and a sink that cannot store a line.
#include "export/ExportFileList.h"
#include "export/LineSink.h"
#include "export/WriteFoundFiles.h"

#include <QTemporaryDir>
#include <QTest>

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
