#include "platform/Volumes.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/ResultsGrid.h"
#include "app/gui/FrmMain.h"

#include "support/Strings.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The folder handed over on the command line, as a file manager's "Open With" does.
class TestCommandLineFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    QTemporaryDir m_tree;
    QString m_folder;   // a folder whose name has blanks, holding one file
    QString m_startFolder;

    // What the window starts on: the folder list and the path box, and no search made.
    void verifyStartsOn(FrmMain &window, const QString &folder)
    {
        FrmMainUi &ui = window.ui();
        QCOMPARE(ui.dirSource->path(), folder);
        QCOMPARE(ui.txtSearchPath->text(), folder);
        QCOMPARE(ui.lvwFileList->grid().rows(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        m_folder = m_tree.filePath(QStringLiteral("Annual  reports 2003"));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/sub")));
        QFile file(m_folder + QStringLiteral("/budget.doc"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not empty");
        m_startFolder = QDir::cleanPath(QDir::currentPath());
    }

    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
    }

    void argument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("opensFolder");   // else the window starts where it always does
        QTest::addColumn<QString>("warning");    // the icon path the "/I" warning names, if any
        QTest::newRow("folder with blanks") << strings("FOLDER") << true << "";
        QTest::newRow("file URL, blanks encoded") << strings("URL") << true << "";
        QTest::newRow("path with a dot-dot step") << strings("FOLDER/sub/..") << true << "";
        QTest::newRow("missing folder") << strings("FOLDER/gone") << false << "";
        QTest::newRow("a file") << strings("FOLDER/budget.doc") << false << "";
        QTest::newRow("URL of another scheme") << strings("https://example.org/") << false << "";
        QTest::newRow("icon switch still read") << strings("/I", "/nonexistent/app.ico") << false
                                                << "/nonexistent/app.ico";
        QTest::newRow("lower-case switch, then a folder") << strings("/i", "FOLDER") << false << "FOLDER";
    }
    void argument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, opensFolder);
        QFETCH(QString, warning);
        const QString url = QUrl::fromLocalFile(m_folder).toString(QUrl::FullyEncoded);
        QVERIFY(url.contains(QLatin1String("%20")));
        for (QString &a : arguments)
            a.replace(QLatin1String("FOLDER"), m_folder).replace(QLatin1String("URL"), url);

        FrmMain window(arguments);
        verifyStartsOn(window, opensFolder ? m_folder : m_startFolder);
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        if (warning.isEmpty()) {
            QCOMPARE(shown.size(), 0);
        } else {
            // The switch cuts its path at the first blank, as it always has.
            const QString named = warning.replace(QLatin1String("FOLDER"), m_folder).section(QLatin1Char(' '), 0, 0);
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].text.startsWith(QStringLiteral("Icon File \"") + named + QLatin1Char('"')),
                     qPrintable(shown[0].text));
        }
    }

    // The drive list follows the folder, and the activation that comes after the load
    // (which sets the system drive) keeps it when it lies on that drive.
    void folderKeptThroughActivation()
    {
        if (volumeOf(m_folder).rootPath != QLatin1String("/"))
            QSKIP("the temporary folder is not on the volume mounted at /");
        FrmMain window({m_folder});
        QCOMPARE(window.ui().drvTarget->currentVolume().rootPath, QStringLiteral("/"));
        QCOMPARE(window.ui().drvTarget->currentFolderOf(QStringLiteral("/")), m_folder);
        window.Form_Activate();
        verifyStartsOn(window, m_folder);
    }
};

QTEST_MAIN(TestCommandLineFolder)
#include "TestCommandLineFolder.moc"
