/*
 * Tests the order in which SystemInfo::findTool looks for a system information tool: first the
 * command under the first registry key, then the program file in the folder named by the second
 * key, then known desktop tools on PATH. SystemInfoFolders::layOut builds each case's registry
 * file, PATH folder and tools folder inside a temporary folder. Because the cases change PATH, the
 * suite saves it once at the start and restores it, along with the registry location, at the end.
 */
#include "platform/Registry.h"
#include "shell/SystemInfo.h"

#include "support/Strings.h"
#include "support/SystemInfoFolders.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using SystemInfo::Tool;

// Registers the types with Qt's meta-type system so that they can serve as QTest data columns and
// be read back with QFETCH.
Q_DECLARE_METATYPE(SystemInfo::Tool)
Q_DECLARE_METATYPE(std::optional<SystemInfo::Tool>)

// Each case lays out a registry file, a folder of programs that is the whole PATH, and a
// folder the second key may name. "$D" in the texts stands for the case's temporary folder.
class TestSystemInfo : public QObject
{
    Q_OBJECT

    QByteArray m_savedPath;

private Q_SLOTS:
    void initTestCase() { m_savedPath = qgetenv("PATH"); }
    void cleanupTestCase()
    {
        qputenv("PATH", m_savedPath);
        Registry::setLocation(QString());
    }

    void findTool_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QStringList>("onPath");        // programs in the PATH folder
        QTest::addColumn<QStringList>("inFolder");      // files in $D/tools
        QTest::addColumn<std::optional<Tool>>("expected");

        const QByteArray first = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n";
        const QByteArray second = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n";
        const QStringList desktop = strings("kinfocenter", "hardinfo");
        const QStringList msinfo = strings("MSINFO32.EXE");
        // Wraps a program and its arguments as an expected result. "$D" inside the program is
        // replaced with the real folder in findTool.
        const auto tool = [](const char *program, QStringList arguments = {}) {
            return std::optional<Tool>(Tool{QString::fromUtf8(program), arguments});
        };

        // The quoted argument stays one argument, with its blank kept.
        QTest::newRow("first key: command split into program and arguments")
            << first + "PATH=/usr/bin/sysinfo --page \"all devices\"\n" << QStringList() << QStringList()
            << tool("/usr/bin/sysinfo", strings("--page", "all devices"));
        QTest::newRow("first key wins over the second and over PATH")
            << first + "PATH=sysinfo\n" + second + "MSINFO=$D/tools\n" << desktop << msinfo << tool("sysinfo");
        // A blank command under the first key still yields a Tool, with an empty program. The
        // key's presence ends the search, so the PATH tools are not tried.
        QTest::newRow("first key blank: nothing startable, and no fallback")
            << first + "PATH=\"  \"\n" << desktop << QStringList() << tool("");
        QTest::newRow("second key: the folder's MSINFO32.EXE")
            << second + "MSINFO=$D/tools\n" << desktop << msinfo << tool("$D/tools/MSINFO32.EXE");
        QTest::newRow("second key with a trailing slash")
            << second + "MSINFO=$D/tools/\n" << QStringList() << msinfo << tool("$D/tools/MSINFO32.EXE");
        QTest::newRow("second key: folder without the file, and no fallback")
            << second + "MSINFO=$D/tools\n" << desktop << strings("other") << tool("");
        // The file name must match exactly; a lower-case copy does not count.
        QTest::newRow("second key: the name differs in case")
            << second + "MSINFO=$D/tools\n" << QStringList() << strings("msinfo32.exe") << tool("");
        // An empty folder value is not taken as the working folder, and it still ends the search.
        QTest::newRow("second key empty: not the working folder")
            << second + "MSINFO=\n" << QStringList() << QStringList() << tool("");
        // kinfocenter is listed first but hardinfo is expected, so findTool's own preference order
        // decides, not the order of the names in the row.
        QTest::newRow("no key: the first desktop tool on PATH")
            << QByteArray() << desktop << QStringList() << tool("$D/bin/hardinfo");
        // A key other than the two known ones is ignored. Of the two tools present, the control
        // panel is chosen and gets its own argument.
        QTest::newRow("no key: GNOME's panel with its argument")
            << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nPATH=x\n")
            << strings("xfce4-about", "gnome-control-center") << QStringList()
            << tool("$D/bin/gnome-control-center", strings("info-overview"));
        // Only when no key and no tool exist does findTool return no Tool at all.
        QTest::newRow("nothing at all") << QByteArray() << QStringList() << QStringList() << std::optional<Tool>();
    }

    void findTool()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QStringList, onPath);
        QFETCH(QStringList, inFolder);
        QFETCH(std::optional<Tool>, expected);

        QTemporaryDir dir;
        QVERIFY(SystemInfoFolders::layOut(dir, registry, onPath, inFolder));

        const std::optional<Tool> found = SystemInfo::findTool();
        // Presence must match first. Program and arguments are only compared when a Tool is
        // expected, with "$D" expanded to this case's folder.
        QCOMPARE(found.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(found->program, QString(expected->program).replace(QStringLiteral("$D"), dir.path()));
            QCOMPARE(found->arguments, expected->arguments);
        }
    }

    // A plain file of the right name is not a program on PATH.
    void desktopToolMustBeExecutable()
    {
        // The registry points at a file that does not exist, and PATH holds only this folder, so
        // the only candidate is the non-executable file below.
        QTemporaryDir dir;
        Registry::setLocation(dir.filePath(QStringLiteral("absent.ini")));
        TestFiles::write(dir.filePath(QStringLiteral("hardinfo")), "not a program");
        qputenv("PATH", QFile::encodeName(dir.path()));
        QVERIFY(!SystemInfo::findTool().has_value());
    }
};

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "TestSystemInfo.moc"
