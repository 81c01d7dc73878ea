/*
 * Drives the Help menu through its actions: each test builds WindowParts, attaches HelpCommands to
 * its ui and window, triggers a QAction found by object name, then reads back what the scripted
 * Shell was asked to open and what Dialogs showed. init clears the help.htm and bug.msg copies
 * from the program folder and removes the registry file, so each row decides which files and which
 * support-page value exist. Two further tests inspect the shipped help page and problem report in
 * the source tree.
 */
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "shell/gui/DlgAbout.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/HelpCommands.h"

#include "support/TestFiles.h"
#include "support/WindowParts.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The Help menu driven through its items: what each item hands to the shell, what the user
// is told when a file is missing or the desktop refuses it, and About.
class TestHelpCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    // Holds the registry file. Like the program folder, it lives as long as the test object,
    // across all tests.
    QTemporaryDir m_settings;

    static QString shipped(const char *name)
    {
        // TEST_DATA_DIR is a string literal joined at compile time, so the path points into the
        // source tree's shipped files.
        return QStringLiteral(TEST_DATA_DIR "/../../resources/beside-program/") + QLatin1String(name);
    }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        QFile::remove(m_programFolder.filePath(QStringLiteral("help.htm")));
        QFile::remove(m_programFolder.filePath(QStringLiteral("bug.msg")));
        // Registry reads this file. It is removed right away, so a case has a SupportPage value
        // only if menuItems writes one.
        Registry::setLocation(m_settings.filePath(QStringLiteral("registry.ini")));
        QFile::remove(Registry::location());
    }
    void cleanupTestCase() { Registry::setLocation(QString()); }

    void menuItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("files");           // shipped files present
        QTest::addColumn<QByteArray>("supportPage");      // the registry's SupportPage value, if any
        QTest::addColumn<bool>("shellAccepts");
        QTest::addColumn<QString>("target");              // what the shell is handed; $P the program folder
        QTest::addColumn<QString>("message");             // $S the installed data folder

        const QStringList both{QStringLiteral("help.htm"), QStringLiteral("bug.msg")};
        const QString browser = QStringLiteral("\n\nSet a default web browser for this desktop and try again.");
        const QString mail = QStringLiteral("\n\nSet a default mail program for this desktop, or open the file in a "
                                            "text editor and copy its text into a new email.");
        const QString reinstall = QStringLiteral("\n\nReinstalling Quillfen puts it back.");
        const QString help = QStringLiteral("mnuHelp"), bug = QStringLiteral("ReportBug"),
                      support = QStringLiteral("IntSuppage");

        QTest::newRow("help page") << help << both << QByteArray() << true << "$P/help.htm" << "";
        QTest::newRow("problem report") << bug << both << QByteArray() << true << "$P/bug.msg" << "";
        QTest::newRow("support page configured")
            << support << both << QByteArray("https://support.example.org/quillfen") << true
            << "https://support.example.org/quillfen" << "";
        // A configured address is opened even when no help page exists.
        QTest::newRow("support page configured, no help page needed")
            << support << QStringList() << QByteArray("https://support.example.org/quillfen") << true
            << "https://support.example.org/quillfen" << "";
        // Without a configured address, the support item opens the help page's support section as
        // a file address.
        QTest::newRow("support section of the help page")
            << support << both << QByteArray() << true << "file://$P/help.htm#support" << "";

        // A missing file opens nothing and names both folders searched, followed by the reinstall
        // hint.
        QTest::newRow("help page missing") << help << QStringList{QStringLiteral("bug.msg")} << QByteArray() << true
                                           << "" << QString(QStringLiteral("The help page help.htm was not found in $P or in $S.") + reinstall);
        QTest::newRow("problem report missing")
            << bug << QStringList{QStringLiteral("help.htm")} << QByteArray() << true << ""
            << QString(QStringLiteral("The problem-report message bug.msg was not found in $P or in $S.") + reinstall);
        QTest::newRow("support section, help page missing")
            << support << QStringList() << QByteArray() << true << ""
            << QString(QStringLiteral("The help page help.htm was not found in $P or in $S.") + reinstall);

        // When the desktop refuses, the message names the target and suggests a default browser
        // for pages or a mail program for the problem report.
        QTest::newRow("help page refused") << help << both << QByteArray() << false << "$P/help.htm"
                                           << QString(QStringLiteral("The help page could not be opened:\n$P/help.htm") + browser);
        QTest::newRow("problem report refused") << bug << both << QByteArray() << false << "$P/bug.msg"
                                                << QString(QStringLiteral("The problem-report message could not be opened:\n$P/bug.msg") + mail);
        QTest::newRow("support page refused")
            << support << both << QByteArray("https://support.example.org/") << false << "https://support.example.org/"
            << QString(QStringLiteral("The support page could not be opened:\nhttps://support.example.org/") + browser);
    }

    void menuItems()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, supportPage);
        QFETCH(bool, shellAccepts);
        QFETCH(QString, target);
        QFETCH(QString, message);

        const QString folder = m_programFolder.path();
        // Expands $P to the program folder and $S to the cleaned share folder beside it. For a
        // program folder /tmp/x/bin, "/tmp/x/bin/../share/…" cleans to "/tmp/x/share/…".
        const auto expand = [&](QString text) {
            return text.replace(QStringLiteral("$P"), folder)
                .replace(QStringLiteral("$S"), QDir::cleanPath(folder + QStringLiteral("/../share/quillfen")));
        };
        for (const QString &name : files)
            TestFiles::write(m_programFolder.filePath(name), "shipped");
        // Writes a registry file only for rows that give a SupportPage value, at the location set
        // in init.
        if (!supportPage.isEmpty())
            TestFiles::write(Registry::location(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillfen]\nSupportPage=" + supportPage);
        Shell::setNextResult(shellAccepts);

        WindowParts parts;
        HelpCommands help(parts.ui, &parts.window);
        QWidget &window = parts.window;
        window.show();
        QAction *action = window.findChild<QAction *>(item);
        QVERIFY(action);
        action->trigger();

        const QList<Shell::Request> requests = Shell::requests();
        // Help items ask the shell to open a target (Kind::Open), unlike System Info, which starts
        // a program.
        QCOMPARE(requests.size(), target.isEmpty() ? 0 : 1);
        if (!target.isEmpty()) {
            QCOMPARE(requests.first().kind, Shell::Kind::Open);
            QCOMPARE(requests.first().target, expand(target));
        }
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(shown.first().text, expand(message));
            QCOMPARE(shown.first().title, QStringLiteral("Quillfen"));
            // These messages carry a warning icon, only an OK button and the program's name as
            // title.
            QCOMPARE(shown.first().icon, QMessageBox::Warning);
            QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // The main window stays shown after every outcome.
        QVERIFY(window.isVisible());
    }

    // The main window's activation after About is TestFrmMain's; here, that the dialog's
    // close is told once, and only after the command has gone on.
    void aboutIsModalAndOkReturnsThroughActivation()
    {
        WindowParts parts;
        HelpCommands help(parts.ui, &parts.window);
        QSignalSpy closed(&help, &HelpCommands::programDialogClosed);
        QWidget &window = parts.window;
        window.show();

        // The About dialog runs modally inside trigger, so a timer polling every 10 ms inside that
        // event loop finds it, records once whether the main window was blocked, and clicks OK.
        // seen stops a second click on later timeouts.
        DlgAbout *seen = nullptr;
        bool windowBlocked = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<DlgAbout *>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = dialog;
            windowBlocked = !window.isActiveWindow() && QApplication::activeModalWidget() != &window;
            QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
        });
        poll.start(10);
        parts.ui.about->trigger();   // returns once the dialog is closed
        poll.stop();

        QVERIFY(seen);
        QVERIFY(windowBlocked);
        // No About dialog remains among the window's children once trigger returns.
        QCOMPARE(window.findChildren<DlgAbout *>().size(), 0);
        // Not yet emitted when trigger returns. QTRY_COMPARE then lets the event loop run until
        // the signal arrives, and a further processEvents confirms it came exactly once.
        QCOMPARE(closed.count(), 0);
        QTRY_COMPARE(closed.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(closed.count(), 1);
    }

    // The support command opens the help page at this section; every link inside the page
    // goes to a section of its own, so that it works without a network.
    void helpPageAnchorsResolve()
    {
        QFile page(shipped("help.htm"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QSet<QString> ids;
        // Collects every double-quoted id attribute in the page.
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\bid=\"([^\"]+)\"")).globalMatch(html))
            ids.insert(m.captured(1));
        QVERIFY(ids.contains(QStringLiteral("support")));
        // The page may load nothing from outside: no src attributes, CSS imports or url()
        // references.
        QVERIFY(!html.contains(QRegularExpression(QStringLiteral("\\bsrc\\s*=|@import|url\\("))));
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\bhref=\"([^\"]*)\"")).globalMatch(html)) {
            const QString href = m.captured(1);
            // Every double-quoted href must be an in-page anchor naming an id collected above.
            QVERIFY2(href.startsWith(QLatin1Char('#')) && ids.contains(href.mid(1)), qPrintable(href));
        }
    }

    // Without a type of its own for .msg, the desktop goes by the content: the message must
    // read as an email so that a mail program, not a text editor, opens it.
    void problemReportIsAnEmailMessage()
    {
        // mimeTypeForFile goes by file name and then by content, so the message's headers must
        // make it read as an email.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(shipped("bug.msg")).name(), QStringLiteral("message/rfc822"));
    }
};

QTEST_MAIN(TestHelpCommands)
#include "TestHelpCommands.moc"
