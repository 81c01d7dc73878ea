#include "support/WalkByRules.h"
#include "support/Strings.h"
#include "platform/FileFacts.h"
#include "platform/ProgramFolder.h"
#include "search/FolderWalk.h"
#include "core/Yielder.h"
#include "support/ByteTree.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

struct WalkResult
{
    QStringList paths;   // relative to the walked folder, in the order found
    int fileCount = 0;
    Failure failure;
    WalkProgress progress;
    int handOvers = 0;
    QList<QPair<QByteArray, int>> skipped;   // folders passed over: path bytes, errno
};

// What each hand-over may do: look at the progress, change the tree, set the stop flag.
using HandOver = std::function<void(int handOver, ProgramState &, WalkProgress &)>;

WalkResult walk(const QString &root, const QString &patternText, bool subfolders,
                SearchRequest criteria = SearchRequest(), const HandOver &onHandOver = HandOver(),
                FoundFiles found = FoundFiles())
{
    WalkResult result;
    ProgramState state;
    state.StopRequested = false;
    state.SearchStartTime = QTime::currentTime();
    criteria.folder = root;
    criteria.includeSubfolders = subfolders;
    // The caller splits the pattern box at every comma and keeps what it gets.
    criteria.patterns = patternText.split(QLatin1Char(','));
    // Interval 0: a hand-over at every yield, so that the tests see every one.
    Yielder yielder([&] {
        ++result.handOvers;
        if (onHandOver)
            onHandOver(result.handOvers, state, result.progress);
    }, 0);
    WalkReports reports;
    reports.skipped = [&](QByteArrayView folder, int error) { result.skipped.append({folder.toByteArray(), error}); };
    result.failure = TotalFiles(criteria, found, result.fileCount, state, result.progress, yielder, reports);
    for (int p = 1; p <= found.count(); ++p) {
        const QString path = found.item(QString::number(p));
        const bool below = !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
        result.paths.append(below ? path.mid(root.size() + 1) : path);
    }
    return result;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

void makeFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

void makeFiles(const QString &root, const QStringList &relativePaths)
{
    for (const QString &path : relativePaths) {
        if (path.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + path));
        else
            makeFile(root + QLatin1Char('/') + path);
    }
}

void setTimes(const QString &path, const QDateTime &modified, const QDateTime &accessed)
{
    const timespec times[2] = {{time_t(accessed.toSecsSinceEpoch()), 0},
                               {time_t(modified.toSecsSinceEpoch()), 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

class TestFolderWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void patterns_data();
    void patterns();
    void sameAsRulesByPath_data();
    void sameAsRulesByPath();
    void listedEntries();
    void namesKeptAsListed();
    void namesThatAreNotUtf8();
    void dateFilter_data();
    void dateFilter();
    void fileGoneBeforeItsDate();
    void stopAtEveryYield();
    void yieldsAfterEveryEntry();
    void folderLabel();
    void unreadableFolders();
    void emptyPathIsRoot();
    void deepTreePastThePathLimit();
    void listFull();
    void elapsedTime_data();
    void elapsedTime();

private:
    QString root(const QString &tree) const { return m_dir.filePath(tree); }

    QTemporaryDir m_dir;
};

void TestFolderWalk::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Error.log lands here, not beside the test.
    ProgramFolder::setOverride(m_dir.path());
    // One folder per level, one match per pattern per folder: the order found is certain.
    makeFiles(root(QStringLiteral("order")),
              {QStringLiteral("a.doc"), QStringLiteral("b.xls"), QStringLiteral("s/c.doc"),
               QStringLiteral("s/t/d.doc"), QStringLiteral("s/t/ e.xls")});

    // Every kind of entry the rules tell apart, on two levels.
    const QString kinds = root(QStringLiteral("kinds"));
    makeFiles(kinds, {QStringLiteral("plain.doc"), QStringLiteral(".hidden.doc"), QStringLiteral("readonly.doc"),
                      QStringLiteral("noext"), QStringLiteral(" blank.txt"), QStringLiteral("RECYCLE.doc"),
                      QStringLiteral("d.doc/inner.doc"), QStringLiteral("d.doc/.hidden folder/x.txt"),
                      QStringLiteral("readonly folder/y.doc"), QStringLiteral("empty/"),
                      QStringLiteral("xRECYCLEx/z.doc"), QStringLiteral("Recycled/r.doc")});
    QCOMPARE(::chmod(QFile::encodeName(kinds + QStringLiteral("/readonly.doc")).constData(), 0444), 0);
    QCOMPARE(::chmod(QFile::encodeName(kinds + QStringLiteral("/readonly folder")).constData(), 0555), 0);
    QVERIFY(QFile::link(kinds + QStringLiteral("/plain.doc"), kinds + QStringLiteral("/link to file.doc")));
    QVERIFY(QFile::link(kinds + QStringLiteral("/d.doc"), kinds + QStringLiteral("/link to folder.doc")));
    QVERIFY(QFile::link(kinds, kinds + QStringLiteral("/d.doc/loop to parent")));
    QVERIFY(QFile::link(kinds + QStringLiteral("/missing"), kinds + QStringLiteral("/dangling.doc")));
    QCOMPARE(::mkfifo(QFile::encodeName(kinds + QStringLiteral("/fifo.doc")).constData(), 0644), 0);
}

void TestFolderWalk::patterns_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("two patterns, subfolders: each folder's files pattern by pattern, then deeper")
        << "*.doc,*.xls" << true
        << strings("a.doc", "b.xls", "s/c.doc", "s/t/d.doc", "s/t/ e.xls");
    QTest::newRow("subfolders not included")
        << "*.doc,*.xls" << false << strings("a.doc", "b.xls");
    QTest::newRow("blank after the comma: only names beginning with a blank")
        << "*.doc, *.xls" << true << strings("a.doc", "s/c.doc", "s/t/d.doc", "s/t/ e.xls");
    QTest::newRow("pattern given twice: each file twice")
        << "*.doc,*.DOC" << false << strings("a.doc", "a.doc");
    QTest::newRow("doc, then every name")
        << "*.doc,*.*" << false << strings("a.doc", "a.doc", "b.xls");
    QTest::newRow("trailing comma: the empty pattern finds nothing")
        << "*.doc," << true << strings("a.doc", "s/c.doc", "s/t/d.doc");
    QTest::newRow("empty pattern text") << "" << true << QStringList();
    QTest::newRow("star: folders are walked, never listed")
        << "*" << true << strings("a.doc", "b.xls", "s/c.doc", "s/t/d.doc", "s/t/ e.xls");
    QTest::newRow("one name") << "C.DOC" << true << strings("s/c.doc");
}

void TestFolderWalk::patterns()
{
    QFETCH(QString, patterns);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, expected);
    const WalkResult result = walk(root(QStringLiteral("order")), patterns, subfolders);
    QVERIFY(!result.failure.isFailure());
    // Within one pattern of one folder the order is the file system's.
    if (patterns.contains(QLatin1String("*.*")) || patterns == QLatin1String("*"))
        QCOMPARE(sorted(result.paths), sorted(expected));
    else
        QCOMPARE(result.paths, expected);
    QCOMPARE(result.fileCount, int(expected.size()));
    QCOMPARE(result.progress.fileCount, int(expected.size()));
}

void TestFolderWalk::sameAsRulesByPath_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::newRow("star") << "*";
    QTest::newRow("doc") << "*.doc";
    QTest::newRow("star dot star and one character") << "*.*,?";
    QTest::newRow("blank first") << " *";
    QTest::newRow("hidden names") << ".*";
}

void TestFolderWalk::sameAsRulesByPath()
{
    // Guards the shortcuts of the walk (one listing per folder, the kind of entry instead
    // of lookups) against the rules read literally, over links, a loop, a fifo, hidden and
    // read-only files and folders.
    QFETCH(QString, patterns);
    const QString kinds = root(QStringLiteral("kinds"));
    QStringList expected;
    walkByRules(kinds, patterns.split(QLatin1Char(',')), expected);
    for (QString &path : expected)
        path = path.mid(kinds.size() + 1);
    const WalkResult result = walk(kinds, patterns, true);
    QCOMPARE(result.paths, expected);
}

void TestFolderWalk::listedEntries()
{
    // Links and special files are listed as files; links to folders are neither listed nor
    // entered (the loop back to the parent would never end); recycle bins are not entered.
    const WalkResult result = walk(root(QStringLiteral("kinds")), QStringLiteral("*"), true);
    QCOMPARE(sorted(result.paths),
             sorted(strings(" blank.txt", ".hidden.doc", "RECYCLE.doc", "Recycled/r.doc", "d.doc/.hidden folder/x.txt",
                            "d.doc/inner.doc", "dangling.doc", "fifo.doc", "link to file.doc", "noext",
                            "plain.doc", "readonly folder/y.doc", "readonly.doc")));
}

void TestFolderWalk::namesKeptAsListed()
{
    // Trimming the blanks off a name made another file's path: " a.doc" was recorded as
    // "a.doc" (listed twice, while " a.doc" never was) and "b.doc " as a missing file.
    const QString folder = root(QStringLiteral("names"));
    makeFiles(folder, {QStringLiteral(" a.doc"), QStringLiteral("a.doc"), QStringLiteral("b.doc "),
                       QString::fromUtf8("\xC3\xA9t\xC3\xA9.doc")});

    const WalkResult result = walk(folder, QStringLiteral("*"), false);
    QCOMPARE(sorted(result.paths), sorted(strings(" a.doc", "a.doc", "b.doc ", QString::fromUtf8("\xC3\xA9t\xC3\xA9.doc"))));
    for (const QString &path : result.paths)
        QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + path), qPrintable(path));
}

void TestFolderWalk::namesThatAreNotUtf8()
{
    // Names that are not UTF-8 (Latin-1 names of older systems) were left out, and a folder
    // so named hid everything below it. Two names that differ only in such bytes decode
    // to the same text; both are found, in the order of their bytes.
    const QByteArray folder = QFile::encodeName(root(QStringLiteral("bytes")));
    const auto cleanup = qScopeGuard([&] { ByteTree::removeTree(folder); });
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    QCOMPARE(::mkdir(QByteArray(folder + "/d\xFF").constData(), 0755), 0);
    for (const char *name : {"/caf\xE9.doc", "/caf\xE8.doc", "/plain.doc", "/d\xFF/inner.doc"})
        QVERIFY(ByteTree::makeFile(folder + name));
    const QString log = m_dir.filePath(QStringLiteral("Error.log"));
    QFile::remove(log);

    FoundFiles found;
    int fileCount = 0;
    ProgramState state;
    state.StopRequested = false;
    SearchRequest request;
    request.folder = QFile::decodeName(folder);
    request.patterns = QStringList{QStringLiteral("*.doc")};
    request.includeSubfolders = true;
    WalkProgress progress;
    Yielder yielder(nullptr);
    QVERIFY(!TotalFiles(request, found, fileCount, state, progress, yielder).isFailure());

    const QList<QByteArray> expected = {folder + "/caf\xE8.doc", folder + "/caf\xE9.doc", folder + "/plain.doc",
                                        folder + "/d\xFF/inner.doc"};
    QCOMPARE(fileCount, int(expected.size()));
    for (int p = 1; p <= found.count(); ++p) {
        QCOMPARE(found.pathBytes(p), expected.at(p - 1));
        QCOMPARE(found.at(p), QString::fromUtf8(expected.at(p - 1)));
        FileFacts facts;
        QVERIFY2(readFileFacts(found.pathBytes(p), facts), found.pathBytes(p).constData());
    }
    QVERIFY(found.at(1).contains(QChar::ReplacementCharacter));
    QCOMPARE(progress.undecodablePaths, 3);

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList records = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(records.size(), 3);
    const QString text = QFile::decodeName(folder);
    const QStringList named = {text + QStringLiteral("/caf\\xE8.doc"), text + QStringLiteral("/caf\\xE9.doc"),
                               text + QStringLiteral("/d\\xFF/inner.doc")};
    for (int i = 0; i < records.size(); ++i) {
        QVERIFY2(records.at(i).endsWith(QStringLiteral("Error No : 1101  Description :File name is not valid UTF-8: ")
                                        + named.at(i) + QStringLiteral(" Source : TotalFiles")),
                 qPrintable(records.at(i)));
    }
}

void TestFolderWalk::dateFilter_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");

    const QStringList march = strings("first.txt", "mid.txt", "tenth.txt", "sub/deep.txt");
    QTest::newRow("modified, bounds reversed, any time of day")
        << 1 << QDate(2003, 3, 10) << QDate(2003, 3, 1) << march;
    QTest::newRow("modified, bounds in order") << 1 << QDate(2003, 3, 1) << QDate(2003, 3, 10) << march;
    QTest::newRow("modified, one day") << 1 << QDate(2003, 3, 10) << QDate(2003, 3, 10) << strings("tenth.txt");
    QTest::newRow("accessed") << 3 << QDate(2010, 6, 15) << QDate(2010, 6, 15)
                              << strings("before.txt", "first.txt", "mid.txt", "tenth.txt", "after.txt", "sub/deep.txt");
    QTest::newRow("accessed, march") << 3 << QDate(2003, 3, 1) << QDate(2003, 3, 10) << QStringList();
    QTest::newRow("created: now") << 2 << QDate::currentDate().addDays(-1) << QDate::currentDate().addDays(1)
                                  << strings("before.txt", "first.txt", "mid.txt", "tenth.txt", "after.txt", "sub/deep.txt");
    QTest::newRow("none: the pickers are ignored") << 0 << QDate(1999, 1, 1) << QDate(1999, 1, 1)
                                                   << strings("before.txt", "first.txt", "mid.txt", "tenth.txt", "after.txt", "sub/deep.txt");
}

void TestFolderWalk::dateFilter()
{
    QFETCH(int, field);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    const QString folder = root(QStringLiteral("dates"));
    if (!QFileInfo::exists(folder)) {
        const QDateTime accessed(QDate(2010, 6, 15), QTime(12, 0));
        const QList<QPair<QString, QDateTime>> files = {
            {QStringLiteral("before.txt"), QDateTime(QDate(2003, 2, 28), QTime(23, 59, 59))},
            {QStringLiteral("first.txt"), QDateTime(QDate(2003, 3, 1), QTime(0, 0, 0))},
            {QStringLiteral("mid.txt"), QDateTime(QDate(2003, 3, 5), QTime(12, 0, 0))},
            {QStringLiteral("tenth.txt"), QDateTime(QDate(2003, 3, 10), QTime(23, 59, 59))},
            {QStringLiteral("after.txt"), QDateTime(QDate(2003, 3, 11), QTime(0, 0, 0))},
            {QStringLiteral("sub/deep.txt"), QDateTime(QDate(2003, 3, 2), QTime(8, 0, 0))}};
        for (const auto &file : files) {
            makeFile(folder + QLatin1Char('/') + file.first);
            setTimes(folder + QLatin1Char('/') + file.first, file.second, accessed);
        }
    }
    SearchRequest criteria;
    criteria.dateField = field;
    criteria.from = from;
    criteria.to = to;
    const WalkResult result = walk(folder, QStringLiteral("*.txt"), true, criteria);
    QVERIFY(!result.failure.isFailure());
    QCOMPARE(sorted(result.paths), sorted(expected));
    QCOMPARE(result.fileCount, int(expected.size()));
}

void TestFolderWalk::fileGoneBeforeItsDate()
{
    // A file deleted between the listing of its folder and the reading of its date used to
    // end the whole search with an error; now it is passed over and the walk goes on.
    const QString folder = root(QStringLiteral("vanishing"));
    makeFiles(folder, {QStringLiteral("gone1.txt"), QStringLiteral("gone2.txt"), QStringLiteral("kept.txt"),
                       QStringLiteral("sub/deeper.txt")});
    SearchRequest criteria;
    criteria.dateField = 1;
    criteria.from = QDate::currentDate().addDays(-1);
    criteria.to = QDate::currentDate().addDays(1);
    // Hand-over 1 is the entry into the folder, 2 follows the first entry of the listing.
    const WalkResult result = walk(folder, QStringLiteral("*.txt"), true, criteria,
                                   [&](int handOver, ProgramState &, WalkProgress &) {
        if (handOver == 2) {
            QFile::remove(folder + QStringLiteral("/gone1.txt"));
            QFile::remove(folder + QStringLiteral("/gone2.txt"));
        }
    });
    QVERIFY(!result.failure.isFailure());
    QCOMPARE(result.paths, strings("kept.txt", "sub/deeper.txt"));
    QCOMPARE(result.fileCount, 2);
}

void TestFolderWalk::stopAtEveryYield()
{
    // Stop set at any hand-over: what was found stays, nothing is found after it, and the
    // walk returns before its next yield, so no further folder is entered or announced.
    const QString folder = root(QStringLiteral("kinds"));
    const WalkResult full = walk(folder, QStringLiteral("*.doc,*"), true);
    QVERIFY(full.handOvers > 40);
    for (int stopAt = 1; stopAt <= full.handOvers; ++stopAt) {
        int countAtStop = -1;
        int lastHandOver = 0;
        const WalkResult result = walk(folder, QStringLiteral("*.doc,*"), true, SearchRequest(),
                                       [&](int handOver, ProgramState &state, WalkProgress &progress) {
            lastHandOver = handOver;
            if (handOver == stopAt) {
                state.StopRequested = true;
                progress.folderChanged = false;
                countAtStop = progress.fileCount;
            }
        });
        QCOMPARE(lastHandOver, stopAt);
        QCOMPARE(result.handOvers, stopAt);
        QVERIFY(!result.failure.isFailure());
        QVERIFY(!result.progress.folderChanged);
        QCOMPARE(result.paths, full.paths.mid(0, result.paths.size()));
        QCOMPARE(result.fileCount, countAtStop);
    }
}

void TestFolderWalk::yieldsAfterEveryEntry()
{
    // One yield entering the folder, one after each of its entries (".", "..", three
    // files) in the subfolder pass, and one after each entry each pattern looks at,
    // whether it matches or not.
    const QString folder = root(QStringLiteral("yields"));
    makeFiles(folder, {QStringLiteral("x.doc"), QStringLiteral("y.doc"), QStringLiteral("z.txt")});
    QCOMPARE(walk(folder, QStringLiteral("*.doc"), false).handOvers, 1 + 5 + 5);
    QCOMPARE(walk(folder, QStringLiteral("*.doc,*"), false).handOvers, 1 + 5 + 5 + 5);

    // Patterns that match nothing still hand over, and a Stop set in a hand-over ends
    // the walk before the next entry.
    const WalkResult none = walk(folder, QStringLiteral("*.zzz,*.yyy"), false);
    QCOMPARE(none.handOvers, 1 + 5 + 5 + 5);
    QCOMPARE(none.fileCount, 0);
    const WalkResult stopped = walk(folder, QStringLiteral("*.zzz,*.yyy"), false, SearchRequest(),
                                    [](int handOver, ProgramState &state, WalkProgress &) {
                                        if (handOver == 1 + 5 + 2)
                                            state.StopRequested = true;
                                    });
    QCOMPARE(stopped.handOvers, 1 + 5 + 2);
}

void TestFolderWalk::folderLabel()
{
    const QString folder = root(QStringLiteral("Label"));
    makeFiles(folder, {QStringLiteral("my OLD docs/a.txt")});
    QVERIFY(!folder.contains(QLatin1Char(' ')));
    QStringList labels;
    const WalkResult result = walk(folder, QStringLiteral("*"), true, SearchRequest(),
                                   [&](int, ProgramState &, WalkProgress &progress) {
        if (progress.folderChanged)
            labels.append(progress.currentFolder);
        progress.folderChanged = false;
    });
    QCOMPARE(labels, QStringList(folder.toLower() + QStringLiteral("/my Old Docs")));
}

void TestFolderWalk::unreadableFolders()
{
    // A folder that cannot be read contributes nothing and the walk goes on: one that
    // vanishes after its parent was listed, one whose permissions keep it closed (not for
    // root, whom permissions do not stop), and a chosen folder that does not exist. Under
    // root the case runs once more as a user whom they stop.
    if (Unprivileged::isRoot())
        QUILLFEN_VERIFY_UNPRIVILEGED();
    const QString folder = root(QStringLiteral("unreadable"));
    makeFiles(folder, {QStringLiteral("a.txt"), QStringLiteral("gone/b.txt"), QStringLiteral("closed/c.txt"),
                       QStringLiteral("open/d.txt")});
    const QByteArray closed = QFile::encodeName(folder + QStringLiteral("/closed"));
    QCOMPARE(::chmod(closed.constData(), 0), 0);
    const WalkResult result = walk(folder, QStringLiteral("*.txt"), true, SearchRequest(),
                                   [&](int handOver, ProgramState &, WalkProgress &) {
        if (handOver == 2)
            QDir(folder + QStringLiteral("/gone")).removeRecursively();
    });
    ::chmod(closed.constData(), 0755);
    QVERIFY(!result.failure.isFailure());
    QStringList expected = strings("a.txt", "open/d.txt");
    // The closed folder is told as passed over; the vanished one is not, nothing was lost.
    QList<QPair<QByteArray, int>> skipped{{closed, EACCES}};
    if (::geteuid() == 0) {
        expected.append(QStringLiteral("closed/c.txt"));
        skipped.clear();
    }
    QCOMPARE(sorted(result.paths), sorted(expected));
    QCOMPARE(result.skipped, skipped);

    const WalkResult missing = walk(folder + QStringLiteral("/missing"), QStringLiteral("*"), true);
    QVERIFY(!missing.failure.isFailure());
    QVERIFY(missing.paths.isEmpty());
}

void TestFolderWalk::deepTreePastThePathLimit()
{
    // Folders nested past the system's path limit, made relative to each parent, with a
    // file at every level: the walk finds the files whose folders it can open and tells
    // of the first folder it could not, instead of passing over it in silence.
    const QString top = root(QStringLiteral("deep"));
    QVERIFY(QDir().mkpath(top));
    const QByteArray name(200, 'd');
    const int levels = ByteTree::makeDeepTree(QFile::encodeName(top), name, "f.txt", PATH_MAX + 400);
    QVERIFY(levels > 0);

    const WalkResult result = walk(top, QStringLiteral("*.txt"), true);
    QVERIFY(!result.failure.isFailure());
    QCOMPARE(result.skipped.size(), 1);
    QCOMPARE(result.skipped[0].second, ENAMETOOLONG);
    QVERIFY(result.skipped[0].first.size() >= PATH_MAX);
    QVERIFY(result.skipped[0].first.startsWith(QByteArray(QFile::encodeName(top) + '/' + name)));
    // Every level whose folder could be opened gave its file.
    const int opened = int((PATH_MAX - 1 - QFile::encodeName(top).size()) / (name.size() + 1)) + 1;
    QCOMPARE(result.paths.size(), opened);
    QVERIFY(result.paths.size() < levels);
    // rm -r copes with the depth; QDir's removal goes by whole paths.
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), top}), 0);
}

void TestFolderWalk::emptyPathIsRoot()
{
    // Stopped as soon as the walk turns to the first folder below "/".
    QString label;
    const WalkResult result = walk(QString(), QStringLiteral("*"), true, SearchRequest(),
                                   [&](int, ProgramState &state, WalkProgress &progress) {
        if (progress.folderChanged) {
            label = progress.currentFolder;
            state.StopRequested = true;
        }
    });
    QVERIFY(!result.failure.isFailure());
    QVERIFY2(label.startsWith(QLatin1Char('/')) && label.lastIndexOf(QLatin1Char('/')) == 0, qPrintable(label));
    for (const QString &path : result.paths) {
        QVERIFY2(path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")), qPrintable(path));
        QCOMPARE(path.lastIndexOf(QLatin1Char('/')), 0);
    }
}

void TestFolderWalk::listFull()
{
    // A full list ends the walk with the one failure left, and keeps what it holds.
    const WalkResult result = walk(root(QStringLiteral("order")), QStringLiteral("*.doc"), true,
                                   SearchRequest(), HandOver(), FoundFiles(2));
    QCOMPARE(result.failure.number, 6);
    QCOMPARE(result.failure.description, QStringLiteral("Overflow"));
    QCOMPARE(result.failure.source, QStringLiteral("TotalFiles"));
    QCOMPARE(result.paths, strings("a.doc", "s/c.doc"));
    QCOMPARE(result.fileCount, 2);
    QCOMPARE(result.progress.fileCount, 2);
}

void TestFolderWalk::elapsedTime_data()
{
    QTest::addColumn<int>("startedSecondsAgo");
    QTest::newRow("just now") << 0;
    QTest::newRow("two minutes") << 125;
    // Lies ahead of the clock (so began yesterday) at every time of day but the last minutes.
    QTest::newRow("started yesterday") << 86000;
}

void TestFolderWalk::elapsedTime()
{
    // The time of day of the start: one that lies ahead of the clock began yesterday.
    QFETCH(int, startedSecondsAgo);
    ProgramState state;
    state.StopRequested = false;
    state.SearchStartTime = QTime::currentTime().addSecs(-startedSecondsAgo);
    FoundFiles found;
    WalkProgress progress;
    int fileCount = 0;
    Yielder yielder(nullptr);
    SearchRequest request;
    request.folder = root(QStringLiteral("order"));
    request.patterns = QStringList{QStringLiteral("*.doc")};
    TotalFiles(request, found, fileCount, state, progress, yielder);
    QVERIFY(progress.countChanged);
    QCOMPARE(progress.fileCount, 1);
    QVERIFY2(progress.elapsedSeconds >= startedSecondsAgo && progress.elapsedSeconds <= startedSecondsAgo + 5,
             qPrintable(QString::number(progress.elapsedSeconds)));
    QCOMPARE(state.SearchElapsedSeconds, progress.elapsedSeconds);
}

QTEST_GUILESS_MAIN(TestFolderWalk)
#include "TestFolderWalk.moc"
