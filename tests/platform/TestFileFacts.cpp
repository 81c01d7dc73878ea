/*
 * Qt tests for the file facts layer: the attribute flags, the name, path, size and dates read for
 * a file, the read-only switch, the existence checks and file deletion. initTestCase builds one
 * shared temporary folder of files, folders and links with known modes and, for plain.txt, known
 * access and modification times. Most slots read that fixture through data-driven rows. Some slots
 * change the working folder and restore it before asserting, and some make their own files.
 * createdTime calls StatAttributes directly with a hand-filled statx record, so the birth-time
 * fallback is tested without depending on the file system.
 */
#include "platform/FileFacts.h"
#include "platform/attributes/StatAttributes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 10 March 2003 14:30:15.250 UTC, the tests' local time zone.
const qint64 knownSeconds = 1047306615;
// A quarter of a second, so the millisecond part of the modification time can be checked exactly
// (ends in 250).
const long knownNanoseconds = 250000000;

} // namespace

class TestFileFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void attributes_data();
    void attributes();
    void facts();
    void factsOfLink();
    void factsByBytes();
    void absoluteSpellings_data();
    void absoluteSpellings();
    void factsFail_data();
    void factsFail();
    void createdTime_data();
    void createdTime();
    void setReadOnly_data();
    void setReadOnly();
    void existence_data();
    void existence();
    void deleteFile();

private:
    // Joins a name to the shared temporary folder; the name may hold slashes and "..", which are
    // passed through as they are.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void makeFile(const QString &name, mode_t mode, const QByteArray &content = QByteArray());
    mode_t modeOf(const QString &name) const;

    QTemporaryDir m_dir;
};

void TestFileFacts::makeFile(const QString &name, mode_t mode, const QByteArray &content)
{
    // Made afresh: an earlier row may have left it read-only, which only root could reopen.
    QFile::remove(path(name));
    // Truncate empties any content left by an earlier call with the same name.
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // chmod after writing sets the exact mode; the mode of a newly opened file would depend on the
    // process umask.
    QCOMPARE(::chmod(QFile::encodeName(path(name)).constData(), mode), 0);
}

mode_t TestFileFacts::modeOf(const QString &name) const
{
    struct stat status;
    // mode_t(-1) on a failed stat cannot be mistaken for any real mode, since real modes are
    // masked to 07777.
    if (::stat(QFile::encodeName(path(name)).constData(), &status) != 0)
        return mode_t(-1);
    return status.st_mode & 07777;
}

void TestFileFacts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 1536 bytes, so the size check does not fall on a round block size.
    makeFile(QStringLiteral("plain.txt"), 0644, QByteArray(1536, 'x'));
    makeFile(QStringLiteral("readonly.txt"), 0444);
    // 0464: the group can write but the owner cannot, which still counts as read-only.
    makeFile(QStringLiteral("group-writable.txt"), 0464);
    makeFile(QStringLiteral(".hidden"), 0644);
    // 0400 gives a dot name that is also read-only, for the combined Hidden | ReadOnly case.
    makeFile(QStringLiteral(".hidden-readonly"), 0400);
    QDir dir(m_dir.path());
    QVERIFY(dir.mkdir(QStringLiteral("folder")));
    QVERIFY(dir.mkdir(QStringLiteral(".hidden-folder")));
    // Absolute link targets, so the links resolve no matter what the current folder is.
    QVERIFY(QFile::link(path(QStringLiteral("folder")), path(QStringLiteral("link-to-folder"))));
    QVERIFY(QFile::link(path(QStringLiteral("plain.txt")), path(QStringLiteral("link-to-file"))));
    // gone.txt is never created, so this link dangles for the whole run.
    QVERIFY(QFile::link(path(QStringLiteral("gone.txt")), path(QStringLiteral("dangling"))));

    // utimensat takes the access time first and the modification time second: access is 60 s later
    // with no fraction, modification has 250 ms.
    const struct timespec times[2] = {{knownSeconds + 60, 0}, {knownSeconds, knownNanoseconds}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path(QStringLiteral("plain.txt"))).constData(),
                         times, 0), 0);
}

void TestFileFacts::attributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("expected");

    using namespace FileAttribute;
    QTest::newRow("plain file is normal") << "plain.txt" << quint32(Normal);
    QTest::newRow("owner cannot write") << "readonly.txt" << quint32(ReadOnly);
    // Only the owner's write bit decides: 0464 still reads as read-only.
    QTest::newRow("only group can write") << "group-writable.txt" << quint32(ReadOnly);
    QTest::newRow("dot name") << ".hidden" << quint32(Hidden);
    QTest::newRow("dot name, read-only") << ".hidden-readonly" << quint32(Hidden | ReadOnly);
    QTest::newRow("folder") << "folder" << quint32(Directory);
    // A trailing slash neither hides the folder nor changes it into a lookup failure.
    QTest::newRow("folder, trailing slash") << "folder/" << quint32(Directory);
    QTest::newRow("dot folder, trailing slash") << ".hidden-folder/" << quint32(Directory | Hidden);
    // A link is never followed: walking into it could loop forever.
    QTest::newRow("link to folder") << "link-to-folder" << quint32(Normal);
    QTest::newRow("link to file") << "link-to-file" << quint32(Normal);
    QTest::newRow("dangling link") << "dangling" << quint32(Normal);
    // A missing entry gives only the LookupFailed flag, not Normal.
    QTest::newRow("missing") << "missing.txt" << quint32(LookupFailed);
    // Going below a regular file fails the lookup like a missing file.
    QTest::newRow("below a file") << "plain.txt/x" << quint32(LookupFailed);
}

void TestFileFacts::attributes()
{
    QFETCH(QString, name);
    QFETCH(quint32, expected);
    QCOMPARE(fileAttributes(path(name)), expected);
}

void TestFileFacts::facts()
{
    FileFacts facts;
    // A relative path with a doubled slash still reports a clean absolute path.
    const QString previous = QDir::currentPath();
    // The working folder is changed only for the call and put back before any assertion, because a
    // failing QVERIFY returns at once and would leave it changed for later slots.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const bool read = readFileFacts(QStringLiteral("folder/..//plain.txt"), facts);
    QDir::setCurrent(previous);
    QVERIFY(read);

    QCOMPARE(facts.name, QStringLiteral("plain.txt"));
    QCOMPARE(facts.path, path(QStringLiteral("plain.txt")));
    QCOMPARE(facts.parentFolder, m_dir.path());
    QCOMPARE(facts.size, qint64(1536));
    QCOMPARE(facts.modified.timeSpec(), Qt::LocalTime);
    // Modification time of knownSeconds plus 250 ms, as set by utimensat in initTestCase.
    QCOMPARE(facts.modified.toMSecsSinceEpoch(), knownSeconds * 1000 + 250);
    // Access time of knownSeconds + 60 with no fraction.
    QCOMPARE(facts.accessed.toMSecsSinceEpoch(), (knownSeconds + 60) * 1000);
    QVERIFY(facts.created.isValid());
    // The creation time has to be a real past moment, with one second of slack for clock rounding.
    QVERIFY(facts.created <= QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(facts.attributes, quint32(FileAttribute::Normal));
    QCOMPARE(facts.typeDescription, QStringLiteral("plain text document"));

    QVERIFY(readFileFacts(path(QStringLiteral(".hidden-readonly")), facts));
    QCOMPARE(facts.attributes, quint32(FileAttribute::Hidden | FileAttribute::ReadOnly));
    // The text after the leading dot is taken as the extension, upper-cased, and given " File"
    // when no type is known.
    QCOMPARE(facts.typeDescription, QStringLiteral("HIDDEN-READONLY File"));
}

void TestFileFacts::factsOfLink()
{
    // The link stands for its target: the target's size and dates under the link's name.
    FileFacts facts;
    // readFileFacts follows the link for size and dates but keeps the link's own name and path.
    QVERIFY(readFileFacts(path(QStringLiteral("link-to-file")), facts));
    QCOMPARE(facts.name, QStringLiteral("link-to-file"));
    QCOMPARE(facts.path, path(QStringLiteral("link-to-file")));
    QCOMPARE(facts.size, qint64(1536));
    QCOMPARE(facts.modified.toMSecsSinceEpoch(), knownSeconds * 1000 + 250);
}

void TestFileFacts::factsByBytes()
{
    // A name that is not UTF-8 is read by its bytes, cleaned and made absolute without
    // losing them; its decoded text names no file at all.
    const QByteArray name = ".caf\xE9.txt";
    const QByteArray full = QFile::encodeName(m_dir.path()) + '/' + name;
    // Created through open() with the byte path, since the name has no exact QString form.
    const int fd = ::open(full.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "12345", 5), ssize_t(5));
    ::close(fd);
    // The file is unlinked on every way out of the slot, including an assertion that fails.
    const auto cleanup = qScopeGuard([&] { ::unlink(full.constData()); });

    FileFacts facts;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // The byte overload is used here; the path is relative with "folder/.." and a doubled slash,
    // and is resolved against the working folder.
    const bool read = readFileFacts(QByteArray("folder/..//" + name), facts);
    QDir::setCurrent(previous);
    QVERIFY(read);
    // nativePath keeps the original bytes, with the path cleaned and made absolute.
    QCOMPARE(facts.nativePath, full);
    QCOMPARE(facts.name, QString::fromUtf8(name));
    // Decoding the invalid byte gives U+FFFD, so the text name differs from the real one.
    QVERIFY(facts.name.contains(QChar::ReplacementCharacter));
    QCOMPARE(facts.path, path(facts.name));
    QCOMPARE(facts.parentFolder, m_dir.path());
    QCOMPARE(facts.size, qint64(5));
    // Hidden because the name starts with a dot; the mode 0644 has the owner's write bit, so
    // ReadOnly is not set.
    QCOMPARE(facts.attributes, quint32(FileAttribute::Hidden));
    QCOMPARE(fileAttributes(full), quint32(FileAttribute::Hidden));

    // The decoded text path names no file, so reading through facts.path fails.
    QVERIFY(!readFileFacts(facts.path, facts));
    QCOMPARE(fileAttributes(path(QString::fromUtf8(name))), quint32(FileAttribute::LookupFailed));
}

void TestFileFacts::absoluteSpellings_data()
{
    // Each spelling of an absolute path gives the clean path: the ones with doubled slashes
    // and "." or ".." components are cleaned; names made of dots are names.
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("clean");
    QTest::newRow("clean") << "/dots/plain" << "/dots/plain";
    // "..." and "..x" are ordinary names, not parent references.
    QTest::newRow("three dots") << "/dots/..." << "/dots/...";
    QTest::newRow("two dots and more") << "/dots/..x" << "/dots/..x";
    QTest::newRow("dot at the end") << "/dots/x." << "/dots/x.";
    QTest::newRow("doubled slash") << "//dots//plain" << "/dots/plain";
    QTest::newRow("dot component") << "/./dots/./plain" << "/dots/plain";
    QTest::newRow("dot-dot component") << "/dots/sub/../plain" << "/dots/plain";
    // Traced: sub, then "x.", then ".." back to sub, then ".." back to dots, then plain, giving
    // /dots/plain.
    QTest::newRow("dot-dot after a dotted name") << "/dots/sub/x./../../plain" << "/dots/plain";
    QTest::newRow("trailing slash") << "/dots/plain/" << "/dots/plain";
}

void TestFileFacts::absoluteSpellings()
{
    QFETCH(QString, spelling);
    QFETCH(QString, clean);
    const QString root = m_dir.path() + QStringLiteral("/spellings");
    // Each row runs against the same tree; mkpath does nothing when the folders are already there.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/dots/sub/x.")));
    for (const char *name : {"plain", "...", "..x", "x."}) {
        QFile file(root + QStringLiteral("/dots/") + QLatin1String(name));
        // exists() is checked first so later rows do not reopen the files; open in write-only mode
        // only creates them empty.
        QVERIFY(file.exists() || file.open(QIODevice::WriteOnly));
    }
    FileFacts facts;
    QVERIFY(readFileFacts(root + spelling, facts));
    QCOMPARE(facts.path, root + clean);
    // The native bytes are the clean path's encoded form, so the QString and byte paths agree.
    QCOMPARE(facts.nativePath, QFile::encodeName(root + clean));
    // name is the last component of the clean path, after its final slash.
    QCOMPARE(facts.name, clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1));
}

void TestFileFacts::factsFail_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.txt";
    QTest::newRow("dangling link") << "dangling";
    // Folders, and links that lead to folders, are not files, so readFileFacts fails for them.
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to folder") << "link-to-folder";
}

void TestFileFacts::factsFail()
{
    QFETCH(QString, name);
    FileFacts facts;
    // Values left from an earlier read must be cleared by a failed read.
    facts.name = QStringLiteral("left over");
    facts.size = 7;
    QVERIFY(!readFileFacts(path(name), facts));
    // Nothing of an earlier file may be taken for this one's.
    QVERIFY(facts.name.isEmpty());
    QCOMPARE(facts.size, qint64(0));
    // An empty path fails as well.
    QVERIFY(!readFileFacts(QString(), facts));
}

void TestFileFacts::createdTime_data()
{
    QTest::addColumn<bool>("birthRecorded");
    QTest::addColumn<qint64>("expectedMsecs");
    // stx_btime of 1000 s and 5,000,000 ns gives 1,000,005 ms.
    QTest::newRow("birth time recorded") << true << qint64(1000) * 1000 + 5;
    // Without STATX_BTIME in the mask the status-change time of 2000 s is used, giving 2,000,000
    // ms; mtime (3000 s) is set so that choosing it would show.
    QTest::newRow("no birth time: status change") << false << qint64(2000) * 1000;
}

void TestFileFacts::createdTime()
{
    QFETCH(bool, birthRecorded);
    QFETCH(qint64, expectedMsecs);
    struct statx status = {};
    // STATX_BTIME is added to the mask only in the first row, so only that row reports a recorded
    // birth time.
    status.stx_mask = STATX_BASIC_STATS | (birthRecorded ? STATX_BTIME : 0);
    status.stx_btime.tv_sec = 1000;
    status.stx_btime.tv_nsec = 5000000;
    status.stx_ctime.tv_sec = 2000;
    status.stx_mtime.tv_sec = 3000;
    const QDateTime created = StatAttributes::createdTime(status);
    QCOMPARE(created.timeSpec(), Qt::LocalTime);
    QCOMPARE(created.toMSecsSinceEpoch(), expectedMsecs);
}

void TestFileFacts::setReadOnly_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("after");

    // 0666 with every write bit cleared gives 0444.
    QTest::newRow("on removes every write bit") << 0666 << true << 0444;
    // Execute bits stay: 0775 becomes 0555.
    QTest::newRow("on keeps execute bits") << 0775 << true << 0555;
    QTest::newRow("on, already read-only") << 0440 << true << 0440;
    // Only the owner's write bit is added: 0444 becomes 0644.
    QTest::newRow("off adds the owner's write bit only") << 0444 << false << 0644;
    // 0500 gets the owner's write bit and nothing else: 0700.
    QTest::newRow("off keeps others as they are") << 0500 << false << 0700;
    QTest::newRow("off, already writable") << 0640 << false << 0640;
}

void TestFileFacts::setReadOnly()
{
    QFETCH(int, before);
    QFETCH(bool, readOnly);
    QFETCH(int, after);

    const QString name = QStringLiteral("toggle.txt");
    makeFile(name, mode_t(before));
    // The leading :: reaches the free function; inside this member function an unqualified
    // setReadOnly would find the test slot of that name.
    QVERIFY(::setReadOnly(path(name), readOnly));
    QCOMPARE(int(modeOf(name)), after);
    // What was written reads back through the attribute lookup.
    QCOMPARE(bool(fileAttributes(path(name)) & FileAttribute::ReadOnly), readOnly);
    // A missing file makes the call return false.
    QVERIFY(!::setReadOnly(path(QStringLiteral("missing.txt")), readOnly));
}

void TestFileFacts::existence_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("folder");

    QTest::newRow("file") << "plain.txt" << true << false;
    QTest::newRow("folder") << "folder" << false << true;
    // fileExists follows a link to a file.
    QTest::newRow("link to file") << "link-to-file" << true << false;
    // The walk drops a candidate only when a real folder stands there.
    QTest::newRow("link to folder") << "link-to-folder" << false << false;
    QTest::newRow("dangling link") << "dangling" << false << false;
    QTest::newRow("missing") << "missing.txt" << false << false;
    QTest::newRow("empty path") << "" << false << false;
}

void TestFileFacts::existence()
{
    QFETCH(QString, name);
    QFETCH(bool, file);
    QFETCH(bool, folder);
    // An empty name is passed as an empty QString, so the row asks about an empty path and not
    // about the temporary folder.
    const QString full = name.isEmpty() ? QString() : path(name);
    QCOMPARE(fileExists(full), file);
    QCOMPARE(folderExists(full), folder);
}

void TestFileFacts::deleteFile()
{
    const QString name = QStringLiteral("doomed.txt");
    // 0444 shows that a read-only file can still be deleted.
    makeFile(name, 0444);
    // :: calls the free deleteFile, not this slot of the same name.
    QVERIFY(::deleteFile(path(name)));
    QVERIFY(!QFileInfo::exists(path(name)));
    QVERIFY(!::deleteFile(path(name)));
    // Deleting a folder is refused and leaves the folder in place.
    QVERIFY(!::deleteFile(path(QStringLiteral("folder"))));
    QVERIFY(folderExists(path(QStringLiteral("folder"))));
}

QTEST_GUILESS_MAIN(TestFileFacts)
#include "TestFileFacts.moc"
