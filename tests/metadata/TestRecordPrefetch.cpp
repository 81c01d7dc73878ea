// The reads kept in flight: records come back in the source's order whatever order the
// readers finish in, the source is never asked more than a window ahead, a cancel leaves
// no reader running, and a record of the path alone starts no thread.
#include "support/Threads.h"
#include "metadata/RecordPrefetch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A source over paths, counting how far it was asked.
struct Counted
{
    QList<QByteArray> paths;
    int asked = 0;
    RecordPrefetch::Source source()
    {
        return [this]() -> std::optional<RecordPrefetch::Entry> {
            if (asked >= paths.size())
                return std::nullopt;
            ++asked;
            return RecordPrefetch::Entry{asked, paths.at(asked - 1)};
        };
    }
};

} // namespace

class TestRecordPrefetch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<QByteArray> m_paths;

private Q_SLOTS:
    void initTestCase()
    {
        // Documents, images and missing files mixed, so that readers finish out of order.
        const QStringList fixtures{QStringLiteral("documents/big-sectors.ppt"), QStringLiteral("images/jpeg-exif.jpg"),
                                   QString(), QStringLiteral("images/tiff-3pages.tif"),
                                   QStringLiteral("documents/lo-writer.doc")};
        for (int i = 0; i < 150; ++i) {
            const QString &fixture = fixtures.at(i % fixtures.size());
            const QString target = m_dir.filePath(QStringLiteral("%1-").arg(i) + (fixture.isEmpty() ? QStringLiteral("gone.doc") : QFileInfo(fixture).fileName()));
            if (!fixture.isEmpty())
                QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + fixture, target));
            m_paths << QFile::encodeName(target);
        }
    }

    void takesInSourceOrderWithinTheWindow()
    {
        Counted counted{m_paths};
        const int threadsBefore = runningThreads();
        {
            RecordPrefetch reads(counted.source(), RecordNeeds::everything(), true);
            for (int i = 1; i <= m_paths.size(); ++i) {
                const std::optional<RecordPrefetch::Taken> taken = reads.take();
                QVERIFY(taken);
                QCOMPARE(taken->entry.position, i);
                QCOMPARE(taken->record.nativePath, m_paths.at(i - 1));
                const bool gone = m_paths.at(i - 1).endsWith("gone.doc");
                QCOMPARE(taken->record.hasFacts, !gone);
                QCOMPARE(taken->problems.size(), gone ? 1 : 0);
                // Only the window's records are ever held.
                QVERIFY2(counted.asked <= i + RecordPrefetch::Window, qPrintable(QString::number(counted.asked)));
                QVERIFY(runningThreads() <= threadsBefore + RecordPrefetch::Readers);
            }
            QVERIFY(!reads.take());
            QVERIFY(reads.ready(std::chrono::milliseconds(0)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(runningThreads(), threadsBefore, ThreadsGoneMs);
    }

    // Cancelled with reads in flight and records not taken: every reader has ended when it
    // returns, nothing more is given, and the source is not asked again.
    void cancelEndsEveryReader()
    {
        Counted counted{m_paths};
        const int threadsBefore = runningThreads();
        RecordPrefetch reads(counted.source(), RecordNeeds::everything(), false);
        QVERIFY(reads.take());
        QVERIFY(runningThreads() > threadsBefore);
        reads.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(runningThreads(), threadsBefore, ThreadsGoneMs);
        const int asked = counted.asked;
        QVERIFY(!reads.take());
        QCOMPARE(counted.asked, asked);
    }

    // Columns that the path alone gives read nothing, so nothing is read ahead: each entry
    // is asked for when it is taken, and no thread starts.
    void thePathAloneStartsNoThread()
    {
        Counted counted{m_paths};
        const int threadsBefore = runningThreads();
        RecordPrefetch reads(counted.source(), RecordNeeds::of({2, 6}), true);
        for (int i = 1; i <= 3; ++i) {
            const std::optional<RecordPrefetch::Taken> taken = reads.take();
            QVERIFY(taken);
            QCOMPARE(taken->entry.position, i);
            QVERIFY(!taken->record.hasFacts);
            QCOMPARE(counted.asked, i);
        }
        QTRY_COMPARE_WITH_TIMEOUT(runningThreads(), threadsBefore, ThreadsGoneMs);
    }
};

QTEST_GUILESS_MAIN(TestRecordPrefetch)
#include "TestRecordPrefetch.moc"
