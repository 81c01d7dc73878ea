/*
 * Writes an INI-style file whose section names join a root and a key path, points Registry at it
 * with setLocation, and checks getKeyValue on each row of values_data. The rows cover names
 * matched without regard to case, other roots, missing roots, keys and values, a trailing "\0",
 * quoting, and a length limit counted in UTF-8 bytes. The file is written once in initTestCase and
 * stays in place for every row. cleanupTestCase then expects an empty location to restore the
 * default path. missingFile swaps in an absent file and puts the previous location back.
 */
#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Key path shared by most rows; the section for it is the first one written.
const QString msinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString localMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void values_data();
    void values();
    void missingFile();

private:
    // Holds registry.ini for the whole run; missingFile names an absent.ini in it.
    QTemporaryDir m_dir;
};

void TestRegistry::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 1023 bytes, the base for values just under and just over the 1024-byte limit.
    const QByteArray x1023(1023, 'x');
    // One letter that takes two UTF-8 bytes, so 512 of them make exactly 1024 bytes.
    const QByteArray eAcute = QString(QChar(0xE9)).toUtf8();
    QByteArray ini;
    // A byte-order mark from an editor must not hide the first key.
    ini += "\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n";
    // A ';' line among the values; "present" reads PATH right after it, so it must not break that
    // line.
    ini += "; values read by the About dialog\r\n";
    ini += "PATH=/usr/bin/sysinfo-tool --all\r\n";
    // The file holds a backslash and a zero, which the "trailing NUL dropped" row expects to be
    // removed.
    ini += "WithNul=/opt/tools\\0\r\n";
    ini += "Backslashes=C:\\Program Files\\Tool\\0\r\n";
    // The file text is C:\\0; the expected result is C:\0, so a doubled backslash becomes one and
    // the 0 stays text.
    ini += "EscapedBackslash=C:\\\\0\r\n";
    // Blanks around '=' go; the quotes go too, but the blanks inside them are kept.
    ini += "Quoted = \"  spaced  \"\r\n";
    ini += "Empty=\r\n";
    ini += "Fits1024=" + x1023 + "x\n";
    // A written "\0" counts as one byte: 1023 plus it is 1024 and fits, while 1024 plus it in the
    // next line is 1025 and fails.
    ini += "Fits1023AndNul=" + x1023 + "\\0\n";
    ini += "Over1024WithNul=" + x1023 + "x\\0\n";
    ini += "Over1024=" + x1023 + "xx\n";
    ini += "Fits1024Multibyte=" + eAcute.repeated(512) + "\n";
    ini += "Over1024Multibyte=" + eAcute.repeated(513) + "\n";
    ini += "\n# lower case, as a hand-written file may have it\n";
    // Names a different key, Shared Tools Location, written in lower case; its value name is
    // matched against "MSINFO".
    ini += "[hkey_local_machine\\software\\microsoft\\shared tools location]\n";
    ini += "msinfo=/opt/msinfo\n";
    // The same key path under a second root, so that roots are kept apart.
    ini += "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n";
    ini += "PATH=/other/root\n";

    QFile file(m_dir.filePath(QStringLiteral("registry.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    Registry::setLocation(file.fileName());
}

void TestRegistry::cleanupTestCase()
{
    Registry::setLocation(QString());
    // An empty location is expected to fall back to the default path.
    QCOMPARE(Registry::location(), QStringLiteral("/etc/quillfen/registry.ini"));
}

void TestRegistry::values_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("text");

    const QString x1023(1023, QLatin1Char('x'));
    QTest::newRow("present") << localMachine << msinfoKey << "PATH" << true << "/usr/bin/sysinfo-tool --all";
    QTest::newRow("names ignore case") << "hkey_local_machine" << "software\\MICROSOFT\\shared tools\\msinfo"
                                       << "path" << true << "/usr/bin/sysinfo-tool --all";
    QTest::newRow("section written in lower case") << localMachine << "SOFTWARE\\Microsoft\\Shared Tools Location"
                                                   << "MSINFO" << true << "/opt/msinfo";
    QTest::newRow("other root") << "HKEY_CURRENT_USER" << msinfoKey << "PATH" << true << "/other/root";
    QTest::newRow("missing root") << "HKEY_USERS" << msinfoKey << "PATH" << false << "";
    QTest::newRow("missing key") << localMachine << "SOFTWARE\\Nothing" << "PATH" << false << "";
    // Shared Tools appears only as the start of longer section names and has no section of its
    // own.
    QTest::newRow("parent key holds no values") << localMachine << "SOFTWARE\\Microsoft\\Shared Tools"
                                                << "PATH" << false << "";
    // MSINFO exists only under the Location key, not under msinfoKey.
    QTest::newRow("missing value") << localMachine << msinfoKey << "MSINFO" << false << "";
    QTest::newRow("trailing NUL dropped") << localMachine << msinfoKey << "WithNul" << true << "/opt/tools";
    QTest::newRow("other backslashes are text") << localMachine << msinfoKey << "Backslashes" << true
                                                << "C:\\Program Files\\Tool";
    QTest::newRow("escaped backslash before 0") << localMachine << msinfoKey << "EscapedBackslash" << true << "C:\\0";
    QTest::newRow("quotes keep blanks") << localMachine << msinfoKey << "Quoted" << true << "  spaced  ";
    QTest::newRow("empty value") << localMachine << msinfoKey << "Empty" << true << "";
    QTest::newRow("1024 bytes") << localMachine << msinfoKey << "Fits1024" << true << x1023 + QLatin1Char('x');
    QTest::newRow("1023 bytes and NUL") << localMachine << msinfoKey << "Fits1023AndNul" << true << x1023;
    QTest::newRow("1024 bytes and NUL: too long") << localMachine << msinfoKey << "Over1024WithNul" << false << "";
    QTest::newRow("1025 bytes: too long") << localMachine << msinfoKey << "Over1024" << false << "";
    QTest::newRow("1024 bytes of two-byte letters") << localMachine << msinfoKey << "Fits1024Multibyte" << true
                                                    << QString(512, QChar(0xE9));
    QTest::newRow("1026 bytes of two-byte letters") << localMachine << msinfoKey << "Over1024Multibyte" << false << "";
}

void TestRegistry::values()
{
    QFETCH(QString, root);
    QFETCH(QString, keyPath);
    QFETCH(QString, valueName);
    QFETCH(bool, found);
    QFETCH(QString, text);

    // The non-empty starting text shows whether getKeyValue overwrites it; on a failure the rows
    // expect it to be emptied.
    QString valueText = QStringLiteral("left over");
    QCOMPARE(Registry::getKeyValue(root, keyPath, valueName, valueText), found);
    QCOMPARE(valueText, text);
}

void TestRegistry::missingFile()
{
    // The location is saved so that it can be restored after pointing at an absent file.
    const QString previous = Registry::location();
    Registry::setLocation(m_dir.filePath(QStringLiteral("absent.ini")));
    QString valueText = QStringLiteral("left over");
    QVERIFY(!Registry::getKeyValue(localMachine, msinfoKey, QStringLiteral("PATH"), valueText));
    QVERIFY(valueText.isEmpty());
    Registry::setLocation(previous);
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "TestRegistry.moc"
