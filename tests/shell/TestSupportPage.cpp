/*
 * Checks how SupportPage reads the support-page address from the registry file and how it builds
 * the help page's support-section address. Each row writes a registry file into a temporary folder
 * and points Registry at it; cleanupTestCase puts back the default location.
 */
#include "platform/Registry.h"
#include "shell/SupportPage.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestSupportPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { Registry::setLocation(QString()); }

    // The rows cover the key and value rules: the value name matches in any case, quotes and outer
    // blanks are trimmed, and a bare host gets http. An absolute local path becomes a
    // percent-encoded file address, and a blank value or a value under another key gives an empty
    // address.
    void configuredAddress_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QString>("expected");

        const QByteArray key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillfen]\n";
        QTest::newRow("configured address") << key + "SupportPage=https://support.example.org/quillfen?lang=en\n"
                                            << "https://support.example.org/quillfen?lang=en";
        QTest::newRow("value name ignores case, blanks trimmed") << key + "supportpage=\" https://example.org/q \"\n"
                                                                 << "https://example.org/q";
        QTest::newRow("bare host gets a scheme") << key + "SupportPage=example.org/help\n" << "http://example.org/help";
        QTest::newRow("local page with a blank") << key + "SupportPage=/srv/help desk/index.html\n"
                                                 << "file:///srv/help%20desk/index.html";
        QTest::newRow("blank value: none") << key + "SupportPage=\"  \"\n" << "";
        QTest::newRow("other key: none") << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nSupportPage=x\n") << "";
    }

    void configuredAddress()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        Registry::setLocation(TestFiles::write(dir.filePath(QStringLiteral("registry.ini")), registry));
        QCOMPARE(SupportPage::configuredAddress(), expected);
    }

    // The path is encoded as UTF-8 with percent escapes, blanks become %20, and the fragment
    // #support is appended.
    void helpSectionIsAnEncodedFileAddress()
    {
        QCOMPARE(SupportPage::helpSection(QString::fromUtf8("/opt/q\xc3\xbcill fen/help.htm")),
                 QStringLiteral("file:///opt/q%C3%BCill%20fen/help.htm#support"));
    }
};

QTEST_GUILESS_MAIN(TestSupportPage)
#include "TestSupportPage.moc"
