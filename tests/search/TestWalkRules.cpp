/*
 * Checks the walk's decision helpers with data-driven QtTest rows: which directory entries survive
 * the attribute and name tests, which folder names count as recycle bins, how text is put in
 * proper case, how NUL padding is cut off, and whether a file's chosen date falls in a day range.
 * Each pair of slots follows the QtTest pattern: the _data slot adds one named row per case, and
 * the same-named slot fetches the columns and compares one call's result with the expected value.
 */
#include "platform/FileFacts.h"
#include "search/FolderWalk.h"
#include "search/WalkRules.h"

#include <QTest>

class TestWalkRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptEntries_data();
    void keptEntries();
    void recycleBins_data();
    void recycleBins();
    void properCase_data();
    void properCase();
    void stripsNulls_data();
    void stripsNulls();
    void dateFilter_data();
    void dateFilter();
};

void TestWalkRules::keptEntries_data()
{
    // The pattern pass's two attribute tests, including DOS attribute values that Linux
    // file systems do not give yet.
    QTest::addColumn<QString>("name");
    // byPath holds the attributes looked up from the full path and feeds only isCandidate;
    // enumerated holds the ones the folder listing reported and feeds only the
    // hidden-system-archive test.
    QTest::addColumn<quint32>("byPath");
    QTest::addColumn<quint32>("enumerated");
    QTest::addColumn<bool>("kept");

    using namespace FileAttribute;
    // The rows below show an entry is dropped only when its enumerated attributes are exactly this
    // set: adding read-only or compressed, or leaving out archive, keeps it.
    const quint32 hsa = Hidden | System | Archive;
    QTest::newRow("plain file") << "a.doc" << quint32(Normal) << quint32(Normal) << true;
    QTest::newRow("read-only file") << "a.doc" << quint32(ReadOnly) << quint32(ReadOnly) << true;
    // A folder is dropped unless it also carries the read-only bit, while a failed lookup is kept
    // rather than skipped.
    QTest::newRow("plain folder") << "sub" << quint32(Directory) << quint32(Directory) << false;
    QTest::newRow("read-only folder is a candidate") << "sub" << quint32(Directory | ReadOnly) << quint32(Directory | ReadOnly) << true;
    QTest::newRow("failed lookup") << "gone" << quint32(LookupFailed) << quint32(LookupFailed) << true;
    QTest::newRow("hidden system archive") << "a.doc" << hsa << hsa << false;
    QTest::newRow("hidden system archive read-only") << "a.doc" << (hsa | ReadOnly) << (hsa | ReadOnly) << true;
    QTest::newRow("hidden system, no archive") << "a.doc" << quint32(Hidden | System) << quint32(Hidden | System) << true;
    QTest::newRow("hidden system archive compressed") << "a.doc" << (hsa | Compressed) << (hsa | Compressed) << true;
    QTest::newRow("only the enumerated bits drop") << "a.doc" << hsa << quint32(Normal) << true;
    QTest::newRow("enumerated 38 drops") << "a.doc" << quint32(Normal) << hsa << false;
    // Only "." and ".." are dropped by name, whatever their attributes; three dots is an ordinary
    // name.
    QTest::newRow("dot") << "." << quint32(Normal) << quint32(Normal) << false;
    QTest::newRow("dot dot") << ".." << quint32(LookupFailed) << quint32(LookupFailed) << false;
    QTest::newRow("three dots") << "..." << quint32(Normal) << quint32(Normal) << true;
}

void TestWalkRules::keptEntries()
{
    QFETCH(QString, name);
    QFETCH(quint32, byPath);
    QFETCH(quint32, enumerated);
    QFETCH(bool, kept);
    // An entry is kept only when both passes let it through: the candidate test on the path
    // attributes and the negated hidden-system-archive test on the enumerated ones.
    QCOMPARE(WalkRules::isCandidate(name, byPath) && !WalkRules::isHiddenSystemArchive(enumerated), kept);
}

void TestWalkRules::recycleBins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("skipped");
    // The test is case-sensitive and finds the capital-letter text anywhere in the name, so
    // "oldRECYCLEd" is skipped while "Recycled" and "recycler" are not.
    QTest::newRow("RECYCLER") << "RECYCLER" << true;
    QTest::newRow("$RECYCLE.BIN") << "$RECYCLE.BIN" << true;
    QTest::newRow("anywhere in the name") << "oldRECYCLEd" << true;
    QTest::newRow("Recycled") << "Recycled" << false;
    QTest::newRow("lower case") << "recycler" << false;
}

void TestWalkRules::recycleBins()
{
    QFETCH(QString, name);
    QFETCH(bool, skipped);
    QCOMPARE(WalkRules::isRecycleBinName(name), skipped);
}

void TestWalkRules::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A word starts at the first character or after a blank, its first letter raised and the rest
    // lowered; a slash starts no word, so "OLD" becomes "Old" while a segment after a slash keeps
    // its lower-case start.
    QTest::newRow("words after blanks") << "/home/ann/my OLD docs" << "/home/ann/my Old Docs";
    QTest::newRow("first character") << "abc DEF" << "Abc Def";
    QTest::newRow("slashes do not start words") << "/a/b" << "/a/b";
    // Blanks are neither collapsed nor trimmed.
    QTest::newRow("double blank") << "a  b " << "A  B ";
    // The mapping must reach letters beyond ASCII, including ones stored as UTF-16 surrogate
    // pairs, which are changed as whole characters.
    QTest::newRow("accented") << QString::fromUtf8("/x/\xC3\xA9T\xC3\x89 \xC3\xA9" "cole") << QString::fromUtf8("/x/\xC3\xA9t\xC3\xA9 \xC3\x89" "cole");
    QTest::newRow("astral letter") << QString::fromUtf8("x \xF0\x90\x90\xA8\xF0\x90\x90\x80") << QString::fromUtf8("X \xF0\x90\x90\x80\xF0\x90\x90\xA8");
    QTest::newRow("empty") << "" << "";
}

void TestWalkRules::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WalkRules::properCase(text), expected);
}

void TestWalkRules::stripsNulls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A fixed-size buffer padded with 255 NULs after the name comes back as the name alone.
    QTest::newRow("padded buffer") << QStringLiteral("a.doc") + QString(255, QChar(u'\0')) << "a.doc";
    // The explicit length keeps the embedded NULs; everything from the first NUL on is dropped,
    // the later "cd" included.
    QTest::newRow("cut at the first") << QString::fromUtf16(u"ab\0cd\0", 6) << "ab";
    QTest::newRow("no nul") << "a.doc" << "a.doc";
    QTest::newRow("only nul") << QString(1, QChar(u'\0')) << "";
    QTest::newRow("empty") << "" << "";
}

void TestWalkRules::stripsNulls()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // StripsNulls both returns the cut text and shortens its argument in place, so the second
    // comparison checks the variable itself.
    QCOMPARE(StripsNulls(text), expected);
    QCOMPARE(text, expected);
}

void TestWalkRules::dateFilter_data()
{
    // field picks which date is tested: 1 modified, 2 created, 3 accessed; 0 and -1 never match.
    QTest::addColumn<int>("field");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("matches");

    // The file: modified 10 March 2003 at 23:59:59, created 1 March 2003 at midnight,
    // accessed 15 June 2010.
    const QDate first(2003, 3, 1);
    const QDate tenth(2003, 3, 10);
    // The days may come in either order: 1 to 10 March and 10 to 1 March both hold the
    // modification on the 10th.
    QTest::newRow("modified, range") << 1 << first << tenth << true;
    QTest::newRow("modified, range reversed") << 1 << tenth << first << true;
    // The to-day runs to its last second, so 23:59:59 on 10 March is inside a range ending on the
    // 10th; the from-day starts at midnight, as the created row shows.
    QTest::newRow("modified, last second of the day") << 1 << tenth << tenth << true;
    QTest::newRow("modified, day before") << 1 << first << QDate(2003, 3, 9) << false;
    // Reversed, this is 11 to 30 March, which misses the 10th.
    QTest::newRow("modified, day after, reversed") << 1 << QDate(2003, 3, 30) << QDate(2003, 3, 11) << false;
    QTest::newRow("created, midnight") << 2 << first << first << true;
    // The created date, 1 March, is tested here, so the modification on the 10th does not count.
    QTest::newRow("created, not modified") << 2 << tenth << tenth << false;
    QTest::newRow("accessed") << 3 << QDate(2010, 6, 15) << QDate(2010, 6, 1) << true;
    QTest::newRow("accessed, not modified") << 3 << first << tenth << false;
    QTest::newRow("none") << 0 << first << tenth << false;
    QTest::newRow("no selection") << -1 << first << tenth << false;
}

void TestWalkRules::dateFilter()
{
    QFETCH(int, field);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, matches);
    FileFacts file;
    file.modified = QDateTime(QDate(2003, 3, 10), QTime(23, 59, 59));
    file.created = QDateTime(QDate(2003, 3, 1), QTime(0, 0));
    file.accessed = QDateTime(QDate(2010, 6, 15), QTime(12, 0));
    SearchRequest criteria;
    criteria.dateField = field;
    criteria.from = from;
    criteria.to = to;
    QCOMPARE(MatchesDateFilter(file, criteria), matches);
}

QTEST_GUILESS_MAIN(TestWalkRules)
#include "TestWalkRules.moc"
