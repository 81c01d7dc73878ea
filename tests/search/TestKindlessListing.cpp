// A file server's listing often names the entries without their kind, and then the walk
// looks every entry up. Through a FUSE view whose listings do exactly that, and which lets
// the kernel keep no name (so every lookup is a request of the server), the walk finds
// what it finds on the local tree, in the same order, and asks about each plain file once:
// the first lookup tells a plain file, which no later question about it needs asked again.
#include "support/FuseMount.h"
#include "support/WalkedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/vfs.h>

#include <map>

namespace {

constexpr long FuseMagic = 0x65735546;

void makeFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("content");
}

// The view of a source folder, mounted for as long as the object lives.
class KindlessView
{
public:
    ~KindlessView() { unmount(); }

    // An empty text when the view is mounted, else why not (this machine's reason: the
    // test is skipped).
    QString mount(const QString &source)
    {
        if (const QString why = whyNoFuseMount(); !why.isEmpty())
            return why;
        // Debian's own interpreter, which python3-fusepy is installed for (another python3
        // may come first in PATH).
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStandardPaths::findExecutable(QStringLiteral("python3"));
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import fusepy")});
        if (python.isEmpty() || !probe.waitForFinished(30000) || probe.exitCode() != 0)
            return QStringLiteral("python3-fusepy is not installed (scripts/packages.txt, [test])");
        m_root = m_dir.filePath(QStringLiteral("view"));
        QDir().mkpath(m_root);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(python, {QStringLiteral(TEST_DATA_DIR "/servers/kindless_fs.py"), source, m_root, logPath()});
        for (int i = 0; i < 100; ++i) {
            struct statfs info;
            if (::statfs(QFile::encodeName(m_root).constData(), &info) == 0 && info.f_type == FuseMagic)
                return QString();
            if (m_server.waitForFinished(100))
                return QStringLiteral("the view did not mount: ") + QString::fromLocal8Bit(m_server.readAll());
        }
        return QStringLiteral("the view did not mount in 10 s");
    }

    // Unmounts the view; the server then writes its log and ends.
    void unmount()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        const QByteArray root = QFile::encodeName(m_root);
        if (::umount2(root.constData(), 0) != 0)
            ::umount2(root.constData(), MNT_DETACH);
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(10000);
    }

    QString root() const { return m_root; }
    // How often each path below the view's root was looked up.
    std::map<QString, int> lookups() const
    {
        std::map<QString, int> counts;
        QFile log(logPath());
        if (log.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : log.readAll().split('\n')) {
                if (!line.isEmpty())
                    ++counts[QString::fromUtf8(line).mid(1)];
            }
        }
        return counts;
    }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("lookups.txt")); }

    QTemporaryDir m_dir;
    QString m_root;
    QProcess m_server;
};

} // namespace

class TestKindlessListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameWalkOneLookupPerFile()
    {
        QTemporaryDir source;
        QVERIFY(source.isValid());
        const QString top = source.path();
        const QStringList files = {QStringLiteral("a.doc"), QStringLiteral("b.txt"), QStringLiteral(".hidden.jpg"),
                                   QStringLiteral("sub/c.xls"), QStringLiteral("sub/deeper/d.tif"),
                                   QStringLiteral("zed/e.pdf")};
        for (const QString &file : files)
            makeFile(top + QLatin1Char('/') + file);
        // The link's target is looked up again through the link: it is not among the counted.
        makeFile(top + QStringLiteral("/target.doc"));
        QVERIFY(QFile::link(top + QStringLiteral("/target.doc"), top + QStringLiteral("/to-file.doc")));
        QVERIFY(QFile::link(top + QStringLiteral("/sub"), top + QStringLiteral("/to-folder.d")));
        QVERIFY(QFile::link(top + QStringLiteral("/gone.doc"), top + QStringLiteral("/dangling.doc")));

        KindlessView view;
        const QString failure = view.mount(top);
        if (!failure.isEmpty())
            QSKIP(qPrintable(failure));
        const QStringList throughView = walkedFiles(view.root());
        view.unmount();
        const QStringList local = walkedFiles(top);
        QVERIFY(local.contains(QStringLiteral("sub/deeper/d.tif")));
        QCOMPARE(throughView, local);

        const std::map<QString, int> lookups = view.lookups();
        QVERIFY(!lookups.empty());
        for (const QString &file : files)
            QCOMPARE(std::make_pair(file, lookups.count(file) ? lookups.at(file) : 0), std::make_pair(file, 1));
    }
};

QTEST_GUILESS_MAIN(TestKindlessListing)
#include "TestKindlessListing.moc"
