/*
 * Qt tests for the byte-path file operations: removing a file, switching it read-only, telling
 * whether a path is missing, and turning a native path into a file URI. Each slot gets a fresh
 * temporary folder from init() and loses it in cleanup(), so no state passes between slots. Files
 * are made and named as raw bytes so that names which are not valid UTF-8 reach the code under
 * test unchanged. Failures are checked through FileChangeResult, whose reason() is empty on
 * success and carries the system's error text otherwise.
 */
#include "platform/FileChanges.h"
#include "platform/FileFacts.h"
#include "platform/FileUri.h"
#include "support/ByteTree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

class TestFileChanges : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Joins the temporary folder's encoded path and the name as bytes, so a name that is not UTF-8
    // is never decoded on the way.
    QByteArray path(const QByteArray &name) const { return QFile::encodeName(m_dir->path()) + '/' + name; }
    // Creates the file with the given permission bits and stops the whole run if it cannot, since
    // every later check would be meaningless without it.
    QByteArray make(const QByteArray &name, mode_t mode = 0644) const
    {
        const QByteArray p = path(name);
        if (!ByteTree::makeFile(p, mode))
            qFatal("cannot create %s", p.constData());
        return p;
    }
    // Keeps only the permission, setuid, setgid and sticky bits; a path that cannot be stat'ed
    // reads as 0 rather than failing.
    static mode_t modeOf(const QByteArray &p)
    {
        struct stat status;
        return ::stat(p.constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

private Q_SLOTS:
    // A new folder per slot, so a read-only file or a leftover name from one slot cannot affect
    // the next.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        // The tree is removed through its byte path while m_dir still exists; only then is the
        // QTemporaryDir itself dropped.
        ByteTree::removeTree(QFile::encodeName(m_dir->path()));
        m_dir.reset();
    }

    // A name that is not UTF-8 is reached by its bytes; a read-only file is deleted too.
    void removesByBytesReadOnlyOrNot()
    {
        // Mode 0444 makes the file read-only for its owner as well, which removeFile must not be
        // stopped by.
        const QByteArray latin1 = make("caf\xe9.txt", 0444);
        const FileChangeResult removed = removeFile(latin1);
        QVERIFY(removed.ok());
        QCOMPARE(removed.reason(), QString());
        QVERIFY(!entryExists(latin1));

        // Removing the same path twice fails, and the reason is the C library's text for ENOENT.
        const FileChangeResult again = removeFile(latin1);
        QVERIFY(!again.ok());
        QCOMPARE(again.reason(), QStringLiteral("No such file or directory"));
        // An empty path and a path with an embedded NUL byte both fail instead of reaching a
        // shorter path.
        QCOMPARE(removeFile(QByteArray()).ok(), false);
        QCOMPARE(removeFile(QByteArray(path("x") + QByteArray(1, '\0') + "y")).ok(), false);
    }

    void readOnlyByBytes()
    {
        // 0664 has the owner's write bit, so the file starts out not read-only.
        const QByteArray file = make("\xff\xfe.doc", 0664);
        QCOMPARE(fileAttributes(file) & FileAttribute::ReadOnly, 0u);

        // Turning read-only on clears every write bit: 0664 becomes 0444.
        QVERIFY(setReadOnly(file, true).ok());
        QCOMPARE(modeOf(file), mode_t(0444));
        QCOMPARE(fileAttributes(file) & FileAttribute::ReadOnly, quint32(FileAttribute::ReadOnly));

        // Off gives back the owner's write permission only.
        QVERIFY(setReadOnly(file, false).ok());
        // The group write bit cleared above is not restored, so 0444 becomes 0644, not 0664.
        QCOMPARE(modeOf(file), mode_t(0644));

        // A missing file is reported with the system's ENOENT text rather than as success.
        const FileChangeResult missing = setReadOnly(path("gone.txt"), true);
        QCOMPARE(missing.reason(), QStringLiteral("No such file or directory"));
    }

    void missingFiles()
    {
        const QByteArray file = make("here.txt");
        QVERIFY(!fileIsMissing(file));
        QVERIFY(fileIsMissing(path("gone.txt")));
        QVERIFY(fileIsMissing(path("gone/below.txt")));
        // A path that goes through a regular file as if it were a folder counts as missing, not as
        // an error.
        QVERIFY(fileIsMissing(file + "/below.txt"));   // a file on the way is not a folder
        // The link's target is a relative name that does not exist in the folder, so the link
        // dangles.
        QVERIFY(::symlink("gone.txt", path("dangling").constData()) == 0);
        // fileIsMissing goes by the link's target, while entryExists sees the link entry itself; a
        // dangling link is both missing and present.
        QVERIFY(fileIsMissing(path("dangling")));
        QVERIFY(entryExists(path("dangling")));
    }

    void fileUris_data()
    {
        QTest::addColumn<QByteArray>("nativePath");
        QTest::addColumn<QByteArray>("uri");
        // Letters, digits and the characters '-', '_', '.' and '~' stay as they are.
        QTest::newRow("plain") << QByteArray("/home/user/a-b_c.~1.txt") << QByteArray("file:///home/user/a-b_c.~1.txt");
        // A space and the percent sign itself are escaped, so a literal "%25" in a name cannot be
        // misread.
        QTest::newRow("blank and percent") << QByteArray("/a b/100%") << QByteArray("file:///a%20b/100%25");
        QTest::newRow("utf-8") << QByteArray("/caf\xc3\xa9") << QByteArray("file:///caf%C3%A9");
        // A byte that is not valid UTF-8 is escaped as that single byte, with upper-case hex
        // digits.
        QTest::newRow("not utf-8") << QByteArray("/caf\xe9") << QByteArray("file:///caf%E9");
        // '#' and '?' would start a fragment or a query, so they are escaped too.
        QTest::newRow("reserved") << QByteArray("/a#b?c") << QByteArray("file:///a%23b%3Fc");
    }
    void fileUris()
    {
        QFETCH(QByteArray, nativePath);
        // QTEST compares the result with this row's "uri" column.
        QTEST(fileUri(nativePath), "uri");
    }
};

QTEST_GUILESS_MAIN(TestFileChanges)
#include "TestFileChanges.moc"
