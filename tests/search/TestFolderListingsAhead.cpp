#include "support/Threads.h"
#include "support/Strings.h"
#include "support/Unprivileged.h"
#include "support/WalkByRules.h"
#include "core/Yielder.h"
#include "platform/ProgramFolder.h"
#include "search/FolderWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

// The walk lists the folders it is about to enter ahead of itself, several at once, on
// threads of its own. These cases check that the files it finds, and their order, are
// still those of a walk that lists one folder after another, also when the tree changes
// under it, and that no thread outlives the walk, also when it is stopped.

namespace {

struct WalkResult
{
    QStringList paths;   // relative to the walked folder, in the order found
    int handOvers = 0;
    QList<QPair<QByteArray, int>> skipped;
};

using HandOver = std::function<void(int handOver, ProgramState &)>;

WalkResult walk(const QString &top, const QString &patterns, bool dateFilter = false,
                const HandOver &onHandOver = HandOver())
{
    WalkResult result;
    ProgramState state;
    state.StopRequested = false;
    state.SearchStartTime = QTime::currentTime();
    SearchRequest request;
    request.folder = top;
    request.includeSubfolders = true;
    request.patterns = patterns.split(QLatin1Char(','));
    if (dateFilter) {
        request.dateField = 1;
        request.from = QDate::currentDate().addDays(-1);
        request.to = QDate::currentDate().addDays(1);
    }
    Yielder yielder([&] {
        ++result.handOvers;
        if (onHandOver)
            onHandOver(result.handOvers, state);
    }, 0);
    WalkReports reports;
    reports.skipped = [&](QByteArrayView folder, int error) { result.skipped.append({folder.toByteArray(), error}); };
    FoundFiles found;
    int fileCount = 0;
    WalkProgress progress;
    const Failure failure = TotalFiles(request, found, fileCount, state, progress, yielder, reports);
    if (failure.isFailure())
        qWarning("walk failed: %s", qPrintable(failure.description));
    for (int p = 1; p <= found.count(); ++p)
        result.paths.append(found.at(p).mid(top.size() + 1));
    return result;
}

void makeFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// Folders three levels deep, as a shared drive holds them: 6 top folders, 5 below each,
// 4 below those (156 folders, more than are ever listed ahead at once), with documents,
// pictures and hidden files at every level, links to a file and to a folder, and an empty
// folder.
void makeNestedTree(const QString &top)
{
    for (int a = 0; a < 6; ++a) {
        const QString first = top + QStringLiteral("/Top %1").arg(a);
        makeFile(first + QStringLiteral("/summary.txt"));
        for (int b = 0; b < 5; ++b) {
            const QString second = first + QStringLiteral("/Sub %1").arg(b);
            makeFile(second + QStringLiteral("/notes %1.doc").arg(b));
            for (int c = 0; c < 4; ++c) {
                const QString third = second + QStringLiteral("/leaf %1").arg(c);
                for (const QString &name : {QStringLiteral("report.doc"), QStringLiteral("Photo %1.jpg").arg(c),
                                            QStringLiteral(".hidden.doc"), QStringLiteral("data.TXT")})
                    makeFile(third + QLatin1Char('/') + name);
            }
        }
    }
    QVERIFY(QDir().mkpath(top + QStringLiteral("/Top 5/empty")));
    QVERIFY(QFile::link(top + QStringLiteral("/Top 1"), top + QStringLiteral("/Top 0/link to Top 1")));
    QVERIFY(QFile::link(top + QStringLiteral("/Top 2/summary.txt"), top + QStringLiteral("/Top 2/Sub 1/link.doc")));
}

// True when part holds entries of whole in whole's order (each used at most once).
bool isInOrderWithin(const QStringList &part, const QStringList &whole)
{
    qsizetype at = 0;
    for (const QString &path : part) {
        while (at < whole.size() && whole.at(at) != path)
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

class TestFolderListingsAhead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameAsRulesOnANestedTree_data();
    void sameAsRulesOnANestedTree();
    void treeChangingUnderTheWalk_data();
    void treeChangingUnderTheWalk();
    void noThreadOutlivesTheWalk();

private:
    QTemporaryDir m_dir;
};

void TestFolderListingsAhead::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ProgramFolder::setOverride(m_dir.path());
}

void TestFolderListingsAhead::sameAsRulesOnANestedTree_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::newRow("star") << "*";
    QTest::newRow("documents and texts") << "*.doc,*.txt";
    QTest::newRow("pictures, then every name") << "*.jpg,*";
}

void TestFolderListingsAhead::sameAsRulesOnANestedTree()
{
    // Folders listed ahead and out of turn are still taken in walk order: the same files
    // in the same order as the rules read one folder after another, with folders that
    // cannot be opened passed over (and told of) where the walk meets them.
    if (Unprivileged::isRoot())
        QUILLFEN_VERIFY_UNPRIVILEGED();
    QFETCH(QString, patterns);
    QTemporaryDir dir;
    const QString top = dir.filePath(QStringLiteral("tree"));
    makeNestedTree(top);
    const QStringList closed = {top + QStringLiteral("/Top 3/Sub 2"), top + QStringLiteral("/Top 0/Sub 4/leaf 0")};
    for (const QString &folder : closed)
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0), 0);

    QStringList expected;
    walkByRules(top, patterns.split(QLatin1Char(',')), expected);
    for (QString &path : expected)
        path = path.mid(top.size() + 1);
    const WalkResult result = walk(top, patterns);
    for (const QString &folder : closed)
        ::chmod(QFile::encodeName(folder).constData(), 0755);

    QVERIFY(expected.size() > 300);
    QCOMPARE(result.paths, expected);
    QList<QPair<QByteArray, int>> skipped;
    if (::geteuid() != 0) {
        // Told in walk order: Top 0 comes before Top 3.
        skipped = {{QFile::encodeName(closed[1]), EACCES}, {QFile::encodeName(closed[0]), EACCES}};
    }
    QCOMPARE(result.skipped, skipped);
}

void TestFolderListingsAhead::treeChangingUnderTheWalk_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("dateFilter");
    for (const int percent : {1, 10, 35, 70}) {
        QTest::newRow(qPrintable(QStringLiteral("%1%, all files").arg(percent))) << percent << false;
        QTest::newRow(qPrintable(QStringLiteral("%1%, date filter").arg(percent))) << percent << true;
    }
}

void TestFolderListingsAhead::treeChangingUnderTheWalk()
{
    // Files and folders removed, and a folder replaced by a file, part way through the
    // walk (a fraction of its hand-overs in). A folder listed ahead may still show what
    // was there when it was listed, but nothing is found twice or out of order, nothing
    // that stayed is missed, and a folder gone is not told as unreadable.
    QFETCH(int, percent);
    QFETCH(bool, dateFilter);
    const QString patterns = QStringLiteral("*.doc,*.txt,*");
    QTemporaryDir dir;
    const QString top = dir.filePath(QStringLiteral("tree"));
    makeNestedTree(top);
    const WalkResult full = walk(top, patterns, dateFilter);
    QVERIFY(full.paths.size() > 300);
    QVERIFY(full.skipped.isEmpty());

    const QStringList goneFolders = {QStringLiteral("Top 4/"), QStringLiteral("Top 2/Sub 3/leaf 1/"),
                                     QStringLiteral("Top 0/Sub 0/leaf 3/")};
    const QStringList goneFiles = {QStringLiteral("Top 1/Sub 2/leaf 3/report.doc"),
                                   QStringLiteral("Top 5/Sub 0/notes 0.doc"), QStringLiteral("Top 0/summary.txt")};
    const int changeAt = std::max(2, full.handOvers * percent / 100);
    const WalkResult changed = walk(top, patterns, dateFilter, [&](int handOver, ProgramState &) {
        if (handOver != changeAt)
            return;
        for (const QString &folder : goneFolders)
            QDir(top + QLatin1Char('/') + folder).removeRecursively();
        for (const QString &file : goneFiles)
            QFile::remove(top + QLatin1Char('/') + file);
        makeFile(top + QStringLiteral("/Top 2/Sub 3/leaf 1"));
    });

    // The file that took the folder's place is new; it may be found or not.
    QStringList found = changed.paths;
    found.removeAll(QStringLiteral("Top 2/Sub 3/leaf 1"));
    QVERIFY(isInOrderWithin(found, full.paths));
    for (const QString &path : full.paths) {
        const bool mayBeGone = goneFiles.contains(path)
            || std::any_of(goneFolders.begin(), goneFolders.end(), [&](const QString &f) { return path.startsWith(f); });
        QVERIFY2(mayBeGone || changed.paths.contains(path), qPrintable(path));
    }
    QVERIFY(changed.skipped.isEmpty());
}

void TestFolderListingsAhead::noThreadOutlivesTheWalk()
{
    // The threads that list ahead run only during the walk: stopped at any point (before
    // they start, with folders being listed, near the end) or run to its end, the walk
    // returns with none left, and what it found is the start of the full walk's list.
    QTemporaryDir dir;
    const QString top = dir.filePath(QStringLiteral("tree"));
    makeNestedTree(top);
    const int before = runningThreads();
    int most = before;
    const WalkResult full = walk(top, QStringLiteral("*"), false, [&](int, ProgramState &) {
        most = std::max(most, runningThreads());
    });
    QTRY_COMPARE(runningThreads(), before);
    // Else this case would prove nothing.
    QVERIFY(most > before);

    for (const int stopAt : {1, 3, 20, 150, full.handOvers / 2, full.handOvers - 1}) {
        const WalkResult stopped = walk(top, QStringLiteral("*"), false, [&](int handOver, ProgramState &state) {
            if (handOver == stopAt)
                state.StopRequested = true;
        });
        QCOMPARE(stopped.handOvers, stopAt);
        QCOMPARE(stopped.paths, full.paths.mid(0, stopped.paths.size()));
        QTRY_COMPARE(runningThreads(), before);
    }
}

QTEST_GUILESS_MAIN(TestFolderListingsAhead)
#include "TestFolderListingsAhead.moc"
