/*
 * Qt tests that mount a fresh NTFS image through ntfs-3g and FUSE and check how the program uses
 * the NTFS attribute word and creation time kept as extended attributes. NtfsMount makes and
 * formats the image, mounts it, reports whether a failure comes from the machine (then the suite
 * is skipped), and unmounts in its destructor. The helpers read and write the big-endian word
 * directly, so each slot can set a known word and compare what readFileFacts, fileAttributes, the
 * folder walk and setReadOnly make of it. initTestCase mounts the shared volume, and
 * refusedWriteIsReported mounts a second, read-only one of its own.
 */
#include "support/FuseMount.h"
#include "support/WalkedFiles.h"
#include "metadata/RowValues.h"
#include "platform/attributes/AttributeSource.h"
#include "platform/MountTable.h"
#include "platform/FileChanges.h"
#include "platform/FileFacts.h"
#include "search/FolderWalk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <sys/mount.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

// The extended attribute that holds the attribute word as four big-endian bytes.
constexpr const char *wordName = "system.ntfs_attrib_be";

QString findProgram(const QString &name)
{
    // Searches PATH first, then the usual system program folders for a PATH that lacks them.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                      QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    return found;
}

// An NTFS image in a temporary folder, mounted through ntfs-3g for as long as the object
// lives: the destructor unmounts it whatever happened in between.
class NtfsMount
{
public:
    NtfsMount() = default;
    NtfsMount(const NtfsMount &) = delete;
    NtfsMount &operator=(const NtfsMount &) = delete;
    ~NtfsMount()
    {
        // A plain unmount first; if it fails, such as while the volume is busy, a lazy detach
        // still takes it out of the mount table.
        if (m_mounted && ::umount2(m_root.constData(), 0) != 0)
            ::umount2(m_root.constData(), MNT_DETACH);
    }

    // Mounts a new image; an empty text when it worked, else why not. skip tells whether
    // the reason is this machine's (no FUSE, no rights) rather than a fault.
    QString mount(const QStringList &options, bool &skip)
    {
        // Stays true through the checks for FUSE and the two programs, since missing tools are the
        // machine's, not a fault.
        skip = true;
        if (const QString why = whyNoFuseMount(); !why.isEmpty())
            return why;
        const QString mkntfs = findProgram(QStringLiteral("mkntfs"));
        const QString ntfs3g = findProgram(QStringLiteral("ntfs-3g"));
        if (mkntfs.isEmpty() || ntfs3g.isEmpty())
            return QStringLiteral("ntfs-3g is not installed (scripts/packages.txt, [test])");
        skip = false;
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("volume")))
            return QStringLiteral("no temporary folder");
        const QString image = m_dir.filePath(QStringLiteral("ntfs.img"));
        QFile file(image);
        // A 16 MiB file, sized but not written, is enough for mkntfs.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024))
            return QStringLiteral("cannot make the image");
        file.close();
        QString output;
        if (!run(mkntfs, {QStringLiteral("-F"), QStringLiteral("-q"), QStringLiteral("-f"), image}, output))
            return QStringLiteral("mkntfs failed: ") + output;
        const QString root = m_dir.filePath(QStringLiteral("volume"));
        QStringList arguments;
        // Several options are joined into the single comma-separated list that follows -o.
        if (!options.isEmpty())
            arguments << QStringLiteral("-o") << options.join(QLatin1Char(','));
        arguments << image << root;
        if (!run(ntfs3g, arguments, output)) {
            // Permission errors from ntfs-3g mean the machine does not allow mounting, so the
            // reason counts as a skip again.
            skip = output.contains(QLatin1String("ermission denied"))
                || output.contains(QLatin1String("not permitted"));
            return QStringLiteral("ntfs-3g cannot mount: ") + output;
        }
        m_root = QFile::encodeName(root);
        // Marked mounted before the FUSE check, so the destructor unmounts even when that check
        // fails.
        m_mounted = true;
        struct statfs info;
        // The mount point has to report the FUSE file-system type, so the attribute code is tested
        // on the FUSE path.
        if (::statfs(m_root.constData(), &info) != 0 || quint32(info.f_type) != FileSystemMagic::Fuse)
            return QStringLiteral("the mount is not a FUSE volume");
        return QString();
    }

    QByteArray path(const QByteArray &name) const { return m_root + '/' + name; }
    QString root() const { return QFile::decodeName(m_root); }
    // The ext4 (or other) folder that holds the image and the mount point.
    QString parentFolder() const { return m_dir.path(); }

private:
    static bool run(const QString &program, const QStringList &arguments, QString &output)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // Waits at most 60 seconds; a run that does not finish, crashes or exits non-zero counts
        // as a failure, with the merged output returned as the reason.
        const bool finished = process.waitForFinished(60000);
        output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QByteArray m_root;
    bool m_mounted = false;
};

std::optional<quint32> wordOf(const QByteArray &path)
{
    unsigned char value[4];
    // Only an attribute of exactly four bytes is taken; any other size or a read error gives no
    // word.
    if (::getxattr(path.constData(), wordName, value, sizeof value) != 4)
        return std::nullopt;
    // The four bytes are put together with the first one as the most significant.
    return quint32(value[0]) << 24 | quint32(value[1]) << 16 | quint32(value[2]) << 8 | value[3];
}

bool setWord(const QByteArray &path, quint32 word)
{
    // The reverse of wordOf: the most significant byte is written first.
    const unsigned char value[4] = {uchar(word >> 24), uchar(word >> 16), uchar(word >> 8), uchar(word)};
    return ::setxattr(path.constData(), wordName, value, sizeof value, 0) == 0;
}

bool makeFile(const QByteArray &path, quint32 word)
{
    QFile file(QFile::decodeName(path));
    // The comma operator closes the file before the word is set, so the attribute is written after
    // the content.
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && (file.close(), setWord(path, word));
}

QStringList walkAll(const QString &root, SearchRequest request = SearchRequest())
{
    // Any request passed in keeps its other fields; only the patterns are replaced by "*", so
    // every file is a candidate.
    request.patterns = QStringList{QStringLiteral("*")};
    QStringList names = walkedFiles(root, request);
    names.sort();
    return names;
}

} // namespace

// The attribute word of a real NTFS volume (ntfs-3g over FUSE): what the Attributes column
// shows, what the walk drops, what Add and Remove read-only write, and the creation time.
class TestNtfsVolume : public QObject
{
    Q_OBJECT

    std::unique_ptr<NtfsMount> m_volume;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_volume.reset(); }
    void attributes_data();
    void attributes();
    void walkDropsHiddenSystemArchive();
    void readOnlyKeepsTheOtherBits();
    void refusedWriteIsReported();
    void creationTime();
};

void TestNtfsVolume::initTestCase()
{
    m_volume = std::make_unique<NtfsMount>();
    bool skip = false;
    // No options: a normal read-write mount.
    const QString failure = m_volume->mount({}, skip);
    // A failure caused by the machine skips the whole suite; any other failure fails it with the
    // reason.
    if (!failure.isEmpty() && skip)
        QSKIP(qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestNtfsVolume::attributes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QString>("letters");

    QTest::newRow("archive") << QByteArray("archive.doc") << 0x20u << QStringLiteral(" A");
    // Letters come in the order A, S, H, R: 0x27 has all four.
    QTest::newRow("read-only hidden system archive") << QByteArray("rhsa.doc") << 0x27u << QStringLiteral(" A S H R");
    QTest::newRow("hidden system") << QByteArray("hs.doc") << 0x06u << QStringLiteral(" S H");
    // A zero word shows no letters, while the attribute value becomes Normal.
    QTest::newRow("none") << QByteArray("none.doc") << 0x00u << QString();
    // The name no longer hides a file here: only the word does.
    QTest::newRow("dot name, archive") << QByteArray(".dot.doc") << 0x20u << QStringLiteral(" A");
    // The hidden bit alone marks the file hidden, with no dot in the name.
    QTest::newRow("hidden, no dot") << QByteArray("hidden.doc") << 0x02u << QStringLiteral(" H");
}

void TestNtfsVolume::attributes()
{
    QFETCH(QByteArray, name);
    QFETCH(quint32, word);
    QFETCH(QString, letters);
    const QByteArray path = m_volume->path(name);
    QVERIFY(makeFile(path, word));
    // A word of zero is reported as the Normal flag; any other word is reported as it is.
    const quint32 expected = word ? word : quint32(FileAttribute::Normal);

    FileFacts facts;
    QVERIFY(readFileFacts(path, facts));
    QCOMPARE(facts.attributes, expected);
    QCOMPARE(RowValues::attributeLetters(facts.attributes), letters);
    QCOMPARE(fileAttributes(path), expected);
}

void TestNtfsVolume::walkDropsHiddenSystemArchive()
{
    const QByteArray folder = m_volume->path("walk");
    QVERIFY(QDir().mkpath(QFile::decodeName(folder + "/sub")));
    // The folder's word has hidden and system; its files are still walked.
    QVERIFY(setWord(folder + "/sub", 0x16));   // a hidden system folder is still walked
    const struct {
        const char *name;
        quint32 word;
    } files[] = {{"plain.txt", 0x20}, {"hsa.txt", 0x26}, {"hsar.txt", 0x27}, {"hs.txt", 0x06},
                 {".hidden-by-name.txt", 0x20}, {"sub/hsa.txt", 0x26}, {"sub/ha.txt", 0x22}};
    for (const auto &file : files)
        QVERIFY(makeFile(folder + '/' + file.name, file.word));

    // Sorted as walkAll sorts, with the dot name first.
    const QStringList kept{QStringLiteral(".hidden-by-name.txt"), QStringLiteral("hs.txt"), QStringLiteral("hsar.txt"),
                           QStringLiteral("plain.txt"), QStringLiteral("sub/ha.txt")};
    QCOMPARE(walkAll(QFile::decodeName(folder)), kept);

    // Walked from the folder that holds the mount point: the volume changes below it.
    QStringList fromAbove;
    for (const QString &name : kept)
        fromAbove.append(QStringLiteral("volume/walk/") + name);
    // "ntfs.img" sorts before every "volume/" entry, so it goes at the front.
    fromAbove.prepend(QStringLiteral("ntfs.img"));
    // The filter keeps only the image and the walk folder's entries, leaving out files that other
    // slots put on the volume.
    QCOMPARE(walkAll(m_volume->parentFolder()).filter(QRegularExpression(QStringLiteral("^ntfs.img$|^volume/walk/"))),
             fromAbove);
}

void TestNtfsVolume::readOnlyKeepsTheOtherBits()
{
    const QByteArray path = m_volume->path("readonly.doc");
    QVERIFY(makeFile(path, 0x2026));   // hidden, system, archive, not content indexed

    QVERIFY(setReadOnly(path, true).ok());
    // Only the read-only bit is added: 0x2026 becomes 0x2027 and the other bits stay.
    QCOMPARE(wordOf(path), std::optional<quint32>(0x2027));
    // Setting it again leaves the word as it is and still reports success.
    QVERIFY(setReadOnly(path, true).ok());   // already so: nothing changes
    QCOMPARE(wordOf(path), std::optional<quint32>(0x2027));
    FileFacts facts;
    QVERIFY(readFileFacts(path, facts));
    QCOMPARE(RowValues::attributeLetters(facts.attributes), QStringLiteral(" A S H R"));

    QVERIFY(setReadOnly(path, false).ok());
    // Turning it off clears just that bit, back to 0x2026.
    QCOMPARE(wordOf(path), std::optional<quint32>(0x2026));
    QVERIFY(readFileFacts(path, facts));
    QCOMPARE(RowValues::attributeLetters(facts.attributes), QStringLiteral(" A S H"));
}

void TestNtfsVolume::refusedWriteIsReported()
{
    NtfsMount readOnlyVolume;
    bool skip = false;
    // A mount with the "ro" option, where every attribute write is refused; skip is not consulted
    // here.
    const QString failure = readOnlyVolume.mount({QStringLiteral("ro")}, skip);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The root folder is the one entry a new volume has to offer.
    const QByteArray root = QFile::encodeName(readOnlyVolume.root());
    // A new volume has no other entry to write to, so the write is tried on its root folder.
    const FileChangeResult result = setReadOnly(root, true);
    QVERIFY(!result.ok());
    // The refusal is reported with a reason, and the word on disk keeps its read-only bit clear.
    QVERIFY(!result.reason().isEmpty());
    QVERIFY(!(*wordOf(root) & FileAttribute::ReadOnly));
}

void TestNtfsVolume::creationTime()
{
    const QByteArray path = m_volume->path("created.doc");
    QVERIFY(makeFile(path, 0x20));
    // 10 March 2003 12:34:56 UTC in NTFS ticks, big-endian.
    const QByteArray ticks = QByteArray::fromHex("01c2e70174c75800");
    // The creation time is written as eight bytes to its own extended attribute, beside the
    // attribute word.
    QCOMPARE(::setxattr(path.constData(), "system.ntfs_crtime_be", ticks.constData(), 8, 0), 0);
    FileFacts facts;
    QVERIFY(readFileFacts(path, facts));
    // Compared in UTC, so the test does not depend on the local time zone.
    QCOMPARE(facts.created.toUTC(), QDateTime(QDate(2003, 3, 10), QTime(12, 34, 56), Qt::UTC));

    // The walk's date filter goes by the same time.
    SearchRequest created;
    created.dateField = 2;
    // The range starts and ends on that one day; the other files on the volume are created when
    // the tests run, so only created.doc falls inside it.
    created.from = created.to = QDate(2003, 3, 10);
    QCOMPARE(walkAll(m_volume->root(), created), QStringList{QStringLiteral("created.doc")});
}

QTEST_GUILESS_MAIN(TestNtfsVolume)
#include "TestNtfsVolume.moc"
