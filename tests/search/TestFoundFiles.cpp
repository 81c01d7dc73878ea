/*
 * Tests FoundFiles, a list of paths addressed by 1-based positions. Each path goes in through
 * append or appendBytes and comes back by position through at, pathBytes or item, where item takes
 * the position as decimal text. The cases cover out-of-range positions, byte round trips, compact
 * storage, independent copies, the capacity limit and clear.
 */
#include "search/FoundFiles.h"

#include <QTest>

class TestFoundFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positionsAndKeys();
    void keyTexts_data();
    void keyTexts();
    void manyPathsCompact();
    void copiesAreIndependent();
    void full();
    void clear();
};

void TestFoundFiles::positionsAndKeys()
{
    // Paths of every kind the walk meets, and one longer than a storage chunk between
    // short ones, so that its neighbours must still come back whole.
    const QStringList paths = {
        QStringLiteral("/a/b.doc"),
        QString(),
        QString::fromUtf8("/r\xC3\xA9sum\xC3\xA9/\xE6\x96\x87\xE6\x9B\xB8 \xF0\x9F\x98\x80.txt"),
        QStringLiteral("/x/") + QString(300 * 1024, QLatin1Char('n')),
        QStringLiteral("/ lead/trail "),
        QStringLiteral("/a/b.doc"),
    };
    FoundFiles found;
    QCOMPARE(found.count(), 0);
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(found.append(paths.at(i)), i + 1);
    QCOMPARE(found.count(), int(paths.size()));
    for (int p = 1; p <= paths.size(); ++p) {
        QVERIFY(found.contains(p));
        QCOMPARE(found.at(p), paths.at(p - 1));
        QCOMPARE(found.item(QString::number(p)), paths.at(p - 1));
    }
    // Zero, negatives, one past the count and MaximumCount are all outside the list, and at gives
    // a null string for them, not merely an empty one.
    for (int outside : {0, -1, int(paths.size()) + 1, FoundFiles::MaximumCount}) {
        QVERIFY(!found.contains(outside));
        QVERIFY(found.at(outside).isNull());
    }
    // The two byte parts are joined with nothing between them, as the next line's
    // "/folder/name.txt" shows.
    QCOMPARE(found.appendBytes("/folder/", "name.txt"), int(paths.size()) + 1);
    QCOMPARE(found.at(found.count()), QStringLiteral("/folder/name.txt"));

    // Bytes that are not UTF-8 come back as they went in; only the text shows U+FFFD.
    QCOMPARE(found.appendBytes("/caf\xE9/", "\xFF.doc"), int(paths.size()) + 2);
    // The 0xE9 and 0xFF bytes each decode to one replacement character, hence the count of 2 two
    // lines below.
    QCOMPARE(found.pathBytes(found.count()), QByteArray("/caf\xE9/\xFF.doc"));
    QCOMPARE(found.at(found.count()), QString::fromUtf8("/caf\xE9/\xFF.doc"));
    QCOMPARE(found.at(found.count()).count(QChar::ReplacementCharacter), 2);
    QCOMPARE(found.pathBytes(1), QByteArray("/a/b.doc"));
    QVERIFY(found.pathBytes(found.count() + 1).isNull());
}

void TestFoundFiles::keyTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("position");
    QTest::newRow("first") << "1" << 1;
    QTest::newRow("last") << "3" << 3;
    QTest::newRow("beyond the list") << "4" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zero") << "01" << 0;
    QTest::newRow("leading blank") << " 1" << 0;
    QTest::newRow("trailing blank") << "1 " << 0;
    QTest::newRow("sign") << "+1" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("word") << "one" << 0;
    QTest::newRow("other digits") << QString::fromUtf8("\xD9\xA1") << 0;
    // 4294967297 is 2^32 + 1, so a key cut to 32 bits would wrap to 1; the expected 0 shows it is
    // refused.
    QTest::newRow("past 32 bits") << "4294967297" << 0;
    // 2147483648 is one past the largest int position.
    QTest::newRow("past the positions") << "2147483648" << 0;
}

void TestFoundFiles::keyTexts()
{
    QFETCH(QString, key);
    QFETCH(int, position);
    FoundFiles found;
    for (const char *path : {"/one", "/two", "/three"})
        found.append(QString::fromLatin1(path));
    QCOMPARE(found.item(key), position ? found.at(position) : QString());
    // Comparing with QString() does not tell null from empty, so rejected keys are also checked to
    // give a null string.
    if (position == 0)
        QVERIFY(found.item(key).isNull());
}

void TestFoundFiles::manyPathsCompact()
{
    // 100,000 paths of mixed lengths over many storage chunks: every one comes back, and
    // the whole list costs at most 1.3 times the paths' UTF-8 bytes.
    FoundFiles found;
    qsizetype pathBytes = 0;
    auto pathOf = [](int i) -> QString {
        // The folder number cycles over 97 values and 0 to 22 copies of é (2 UTF-8 bytes each) are
        // added, so lengths vary; i = 25 gives "/home/user/Documents 25/éé" followed by
        // "report_25.doc".
        return QStringLiteral("/home/user/Documents %1/").arg(i % 97)
            + QString(i % 23, QChar(0xE9)) + QStringLiteral("report_%1.doc").arg(i);
    };
    for (int i = 1; i <= 100000; ++i) {
        const QString path = pathOf(i);
        // The UTF-8 size of every path is the baseline for the 1.3 memory ratio.
        pathBytes += path.toUtf8().size();
        QCOMPARE(found.append(path), i);
    }
    for (int i = 1; i <= 100000; ++i) {
        // Stops at the first wrong position and reports it with the text that came back.
        if (found.at(i) != pathOf(i))
            QFAIL(qPrintable(QStringLiteral("position %1 gives %2").arg(i).arg(found.at(i))));
    }
    const double ratio = double(found.memoryBytes()) / double(pathBytes);
    QVERIFY2(ratio <= 1.3, qPrintable(QStringLiteral("%1 bytes for %2 path bytes")
                                          .arg(found.memoryBytes()).arg(pathBytes)));
}

void TestFoundFiles::copiesAreIndependent()
{
    FoundFiles first;
    first.append(QStringLiteral("/a"));
    first.append(QStringLiteral("/b"));
    // After the copy, each list appends its own third path at position 3 while both keep the two
    // earlier entries.
    FoundFiles second = first;
    QCOMPARE(second.append(QStringLiteral("/c")), 3);
    QCOMPARE(first.append(QStringLiteral("/x")), 3);
    QCOMPARE(first.at(3), QStringLiteral("/x"));
    QCOMPARE(second.at(3), QStringLiteral("/c"));
    QCOMPARE(first.at(2), QStringLiteral("/b"));
    QCOMPARE(second.at(2), QStringLiteral("/b"));
}

void TestFoundFiles::full()
{
    // A full list refuses further paths and keeps every entry it has.
    FoundFiles found(2);
    // The constructor's argument caps the count, here at 2.
    QCOMPARE(found.append(QStringLiteral("/a")), 1);
    QCOMPARE(found.append(QStringLiteral("/b")), 2);
    // A full list answers 0 instead of a position.
    QCOMPARE(found.append(QStringLiteral("/c")), 0);
    QCOMPARE(found.appendBytes("/", "d"), 0);
    QCOMPARE(found.count(), 2);
    QCOMPARE(found.at(2), QStringLiteral("/b"));
    QVERIFY(!found.contains(3));
    // Without an argument the cap is MaximumCount.
    QCOMPARE(FoundFiles().maximumCount(), FoundFiles::MaximumCount);
}

void TestFoundFiles::clear()
{
    FoundFiles found;
    for (int i = 0; i < 50000; ++i)
        found.append(QStringLiteral("/some/path/%1").arg(i));
    const qsizetype filled = found.memoryBytes();
    found.clear();
    QCOMPARE(found.count(), 0);
    QVERIFY(found.at(1).isNull());
    // Memory must fall below 1% of the filled size, so clear has to release storage, not just
    // reset the count.
    QVERIFY(found.memoryBytes() < filled / 100);
    // Positions start again at 1 after clear.
    QCOMPARE(found.append(QStringLiteral("/new")), 1);
    QCOMPARE(found.item(QStringLiteral("1")), QStringLiteral("/new"));
}

QTEST_GUILESS_MAIN(TestFoundFiles)
#include "TestFoundFiles.moc"
