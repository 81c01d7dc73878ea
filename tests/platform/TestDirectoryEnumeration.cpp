/*
 * Tests DirectoryEnumeration, which opens a folder with a name pattern and hands back entries
 * (name, attribute bits, size) through repeated next() calls. initTestCase fills one temporary
 * directory shared by every test: files of chosen sizes, a dot file, a subfolder and a symlink to
 * it. namesOf runs a full enumeration and sorts the names, so expectations never depend on
 * directory order. The tests cover pattern matching, agreement of per-entry bits with
 * fileAttributes read by path, folders that cannot be opened, and entries deleted during a walk.
 */
#include "support/DirectoryEnumeration.h"
#include "support/Strings.h"
#include "platform/FileFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDirectoryEnumeration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void matches_data();
    void matches();
    void entryFacts();
    void unopenable_data();
    void unopenable();
    void vanishedEntry();

private:
    static QStringList namesOf(const QString &folder, const QString &pattern, bool *opened = nullptr);
    void makeFile(const QString &name, qint64 size);

    QTemporaryDir m_dir;
};

void TestDirectoryEnumeration::makeFile(const QString &name, qint64 size)
{
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes size bytes so entryFacts can check reported sizes; the file is flushed and closed
    // when QFile goes out of scope.
    file.write(QByteArray(size, 'x'));
}

QStringList TestDirectoryEnumeration::namesOf(const QString &folder, const QString &pattern,
                                              bool *opened)
{
    DirectoryEnumeration enumeration;
    const bool ok = enumeration.open(folder, pattern);
    // The open result is optional; only unopenable passes a pointer to check it.
    if (opened)
        *opened = ok;
    QStringList names;
    DirectoryEnumeration::Entry entry;
    while (enumeration.next(entry))
        names.append(entry.name);
    // Sorted because the order in which entries come back from the folder is not fixed.
    names.sort();
    return names;
}

void TestDirectoryEnumeration::initTestCase()
{
    QVERIFY(m_dir.isValid());
    makeFile(QStringLiteral("a.doc"), 10);
    makeFile(QStringLiteral("B.DOC"), 0);
    makeFile(QStringLiteral("b.xls"), 300);
    makeFile(QStringLiteral("notes"), 1);
    makeFile(QStringLiteral(" spaced.doc"), 2);
    makeFile(QStringLiteral(".hidden.doc"), 3);
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    // The link points at a folder, yet entryFacts expects Normal for it, not Directory.
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("sub")), m_dir.filePath(QStringLiteral("link-to-sub"))));
}

void TestDirectoryEnumeration::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");

    // "." and ".." are listed because "*" matches dot entries too.
    const QStringList everything = strings(" spaced.doc", ".", "..", ".hidden.doc", "B.DOC", "a.doc",
                                           "b.xls", "link-to-sub", "notes", "sub");
    // B.DOC matches "*.doc", so matching ignores case, and the leading dot of ".hidden.doc" is
    // matched like any character.
    QTest::newRow("extension, any case") << "*.doc" << strings(" spaced.doc", ".hidden.doc", "B.DOC", "a.doc");
    QTest::newRow("star: every entry, dot entries too") << "*" << everything;
    // "*.*" also matches names without any dot, such as "notes" and "sub".
    QTest::newRow("star dot star: also names without a dot") << "*.*" << everything;
    QTest::newRow("leading blank") << " *.doc" << strings(" spaced.doc");
    QTest::newRow("one name") << "A.DOC" << strings("a.doc");
    QTest::newRow("no match") << "*.pdf" << QStringList();
    // An empty pattern matches no entry at all.
    QTest::newRow("empty pattern") << "" << QStringList();
}

void TestDirectoryEnumeration::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    expected.sort();
    QCOMPARE(namesOf(m_dir.path(), pattern), expected);
    // The same pattern with a trailing slash on the folder must give the same names.
    QCOMPARE(namesOf(m_dir.path() + QLatin1Char('/'), pattern), expected);
}

void TestDirectoryEnumeration::entryFacts()
{
    // The walk compares the bits reported here with those read by path: they must agree.
    DirectoryEnumeration enumeration;
    QVERIFY(enumeration.open(m_dir.path(), QStringLiteral("*")));
    QHash<QString, DirectoryEnumeration::Entry> entries;
    DirectoryEnumeration::Entry entry;
    while (enumeration.next(entry)) {
        // "." and ".." are left out of the by-path comparison but still counted below.
        if (entry.name != QLatin1String(".") && entry.name != QLatin1String(".."))
            QCOMPARE(entry.attributes, fileAttributes(m_dir.filePath(entry.name)));
        entries.insert(entry.name, entry);
    }
    // Ten: the eight created entries plus "." and "..".
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.value(QStringLiteral("sub")).attributes, quint32(FileAttribute::Directory));
    QCOMPARE(entries.value(QStringLiteral("sub")).size, qint64(0));
    QCOMPARE(entries.value(QStringLiteral("link-to-sub")).attributes, quint32(FileAttribute::Normal));
    // A name starting with a dot gets the Hidden bit.
    QCOMPARE(entries.value(QStringLiteral(".hidden.doc")).attributes, quint32(FileAttribute::Hidden));
    QCOMPARE(entries.value(QStringLiteral("b.xls")).size, qint64(300));
    QCOMPARE(entries.value(QStringLiteral("a.doc")).size, qint64(10));
}

void TestDirectoryEnumeration::unopenable_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("a file") << "a.doc";
    QTest::newRow("empty path") << "";
}

void TestDirectoryEnumeration::unopenable()
{
    QFETCH(QString, folder);
    bool opened = true;
    // An empty path stays empty, since filePath("") would name the temporary directory itself.
    const QString full = folder.isEmpty() ? QString() : m_dir.filePath(folder);
    // opened starts true, so this proves namesOf set it false, and next() then yields no entry.
    QCOMPARE(namesOf(full, QStringLiteral("*"), &opened), QStringList());
    QVERIFY(!opened);
}

void TestDirectoryEnumeration::vanishedEntry()
{
    // An entry deleted after the folder was listed is still reported, as a failed lookup,
    // which the walk knows how to treat.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"one.txt", "two.txt", "three.txt"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    DirectoryEnumeration enumeration;
    QVERIFY(enumeration.open(dir.path(), QStringLiteral("*.txt")));
    DirectoryEnumeration::Entry entry;
    QVERIFY(enumeration.next(entry));
    // The first entry is read before any deletion and so reports its real attributes.
    QCOMPARE(entry.attributes, quint32(FileAttribute::Normal));
    for (const char *name : {"one.txt", "two.txt", "three.txt"})
        QFile::remove(dir.filePath(QLatin1String(name)));
    int vanished = 0;
    while (enumeration.next(entry)) {
        // The remaining names, now gone from disk, come back flagged LookupFailed instead of being
        // skipped.
        QCOMPARE(entry.attributes, quint32(FileAttribute::LookupFailed));
        ++vanished;
    }
    // Two: three files minus the one already returned before the deletion.
    QCOMPARE(vanished, 2);
}

QTEST_GUILESS_MAIN(TestDirectoryEnumeration)
#include "TestDirectoryEnumeration.moc"
