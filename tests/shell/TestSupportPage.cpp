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

    void address_data()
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
        QTest::newRow("empty value: the help page") << key + "SupportPage=\n"
                                                    << "file:///opt/q%C3%BCillfen/help.htm#support";
        QTest::newRow("no value: the help page") << QByteArray("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nSupportPage=x\n")
                                                 << "file:///opt/q%C3%BCillfen/help.htm#support";
    }

    void address()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        Registry::setLocation(TestFiles::write(dir.filePath(QStringLiteral("registry.ini")), registry));
        QCOMPARE(SupportPage::address(QString::fromUtf8("/opt/q\xc3\xbcillfen/help.htm")), expected);
    }
};

QTEST_GUILESS_MAIN(TestSupportPage)
#include "TestSupportPage.moc"
