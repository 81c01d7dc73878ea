/*
 * Tests DlgAbout: where each element sits relative to its designed place in twips, the dialog's
 * fixed frame and fonts, that captions fit without overlapping, the default OK button, and what
 * System Info starts or reports. Dialogs and Shell are put in scripted mode once, so each test can
 * read back the messages shown through takeShown and the starts asked for through requests; init
 * clears both records before every test. Shell::setNextResult sets whether the next start
 * succeeds. PATH and the registry location are restored at the end because
 * SystemInfoFolders::layOut changes them for the System Info cases.
 */
#include "platform/Registry.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "platform/gui/Twips.h"
#include "shell/gui/DlgAbout.h"

#include "support/Strings.h"
#include "support/SystemInfoFolders.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestDlgAbout : public QObject
{
    Q_OBJECT

    QByteArray m_savedPath;

private Q_SLOTS:
    void initTestCase()
    {
        m_savedPath = qgetenv("PATH");
        Dialogs::setScripted(true);
        Shell::setScripted(true);
    }
    void init()
    {
        Dialogs::clear();
        Shell::clear();
    }
    void cleanupTestCase()
    {
        qputenv("PATH", m_savedPath);
        Registry::setLocation(QString());
    }

    void elements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("design");   // left, top, width, height in twips, in the frame
        QTest::addColumn<QString>("text");
        // Each row is named after the widget's object name and carries its designed rectangle in
        // twips and its expected text.
        const auto row = [](const char *name, int l, int t, int w, int h, const char *text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h) << QString::fromUtf8(text);
        };
        // The icon label has no text, so the label branch compares it with an empty string.
        row("picIcon", 270, 420, 720, 720, "");
        row("lblProduct", 1245, 390, 5295, 285, "Quillfen 1.0 Build 9");
        row("lblRights", 1245, 810, 5295, 405, "Copyright \u00A9 2026 the Quillfen developers. All rights reserved.");
        row("lblSupport", 1245, 1410, 5295, 285, "Support: Help menu, Report Quillfen Bug");
        row("lblWebSite", 1245, 1860, 5295, 285, "Web site: Help menu, Internet Support Page");
        row("lblWarning", 360, 3060, 4605, 885,
            "Warning: this program is protected by copyright law. Unauthorised reproduction or distribution of "
            "this program, or of any part of it, will be prosecuted.");
        // The ampersand marks the mnemonic and is part of the button's text.
        row("cmdOk", 5220, 3090, 1395, 375, "&OK");
        row("cmdSysInfo", 5220, 3510, 1395, 375, "System Info...");
    }

    // Each element at its designed place; a caption wider in the desktop's font grows (a
    // button to the left, keeping the column's right edge) but never shrinks.
    void elements()
    {
        QFETCH(QString, name);
        QFETCH(QRect, design);
        QFETCH(QString, text);
        DlgAbout dialog;
        // Looks the widget up by object name. It must be a direct child of fraAbout, because the
        // designed coordinates are relative to that frame.
        auto *w = dialog.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), dialog.fraAbout);
        // Each of the four values is converted on its own, so the designed right edge comes from
        // the converted left plus the converted width.
        const QRect designed(Twips::toPixels(design.x()), Twips::toPixels(design.y()), Twips::toPixels(design.width()),
                             Twips::toPixels(design.height()));
        // The top never moves. Width and height may only grow from the design.
        QCOMPARE(w->y(), designed.y());
        QVERIFY(w->width() >= designed.width() && w->height() >= designed.height());
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            // QRect::right is left + width - 1, so a button that widens moves its left edge to
            // keep this value.
            QCOMPARE(button->geometry().right(), designed.right());
            QCOMPARE(button->text(), text);
        } else {
            QCOMPARE(w->x(), designed.x());
            QCOMPARE(static_cast<QLabel *>(w)->text(), text);
        }
    }

    // The minimum and maximum sizes are equal, so the dialog cannot be resized, and it offers no
    // minimise or maximise buttons.
    void dialogFrameAndFont()
    {
        DlgAbout dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
        QCOMPARE(dialog.size(), QSize(462, 282));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(dialog.fraAbout->geometry(), QRect(4, 0, 453, 277));
        QCOMPARE(dialog.fraAbout->font().pointSizeF(), 8.25);
        // When the designed font family is not installed, the frame falls back to the
        // application's font family.
        if (QFontDatabase::hasFamily(QStringLiteral("Verdana")))
            QCOMPARE(dialog.fraAbout->font().family(), QStringLiteral("Verdana"));
        else
            QCOMPARE(dialog.fraAbout->font().family(), QApplication::font().family());
        QVERIFY(dialog.lblProduct->font().bold());
        QVERIFY(!dialog.lblRights->font().bold());
        QVERIFY(!dialog.picIcon->pixmap().isNull());
        QVERIFY(dialog.picIcon->hasScaledContents());
        // The separator starts left of the frame's edge and is one pixel high. Its window colour
        // is taken from the dialog's Base colour.
        QCOMPARE(dialog.linSeparator->geometry(), QRect(-4, 184, 476, 1));
        QCOMPARE(dialog.linSeparator->palette().color(QPalette::Window), dialog.palette().color(QPalette::Base));
    }

    // With the fonts at hand every caption shows whole, inside the frame, overlapping no other.
    void captionsShowWholeWithoutOverlap()
    {
        DlgAbout dialog;
        // Shown so that the geometry checked below is the laid-out one.
        dialog.show();
        const QList<QWidget *> parts{dialog.lblProduct, dialog.lblRights, dialog.lblSupport, dialog.lblWebSite,
                                     dialog.lblWarning, dialog.cmdOk,     dialog.cmdSysInfo, dialog.picIcon};
        for (QWidget *w : parts) {
            const auto *l = qobject_cast<QLabel *>(w);
            // A word-wrapping label must have enough height for its text at its current width.
            // Other parts must fit their size hint in both directions. The icon is left out of
            // that check because it scales its pixmap to its own size.
            if (l && l->wordWrap())
                QVERIFY2(l->heightForWidth(l->width()) <= l->height(), qPrintable(w->objectName()));
            else if (w != dialog.picIcon)
                QVERIFY2(w->sizeHint().width() <= w->width() && w->sizeHint().height() <= w->height(),
                         qPrintable(w->objectName()));
            QVERIFY2(dialog.fraAbout->rect().contains(w->geometry()), qPrintable(w->objectName()));
            // Every pair is checked in both orders, and a part is only skipped against itself.
            for (QWidget *other : parts)
                QVERIFY2(other == w || !w->geometry().intersects(other->geometry()),
                         qPrintable(w->objectName() + QLatin1Char('/') + other->objectName()));
        }
    }

    void okIsTheDefaultButton()
    {
        DlgAbout dialog;
        QVERIFY(dialog.cmdOk->isDefault());
        QVERIFY(!dialog.cmdSysInfo->isDefault());
        dialog.show();
        // Waits until the window is on screen, so the key press reaches it.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Return activates the default button, which accepts the dialog and hides it.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    void systemInfo_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QStringList>("inFolder");
        // starts is the result the scripted Shell gives the next start; unavailable means the
        // unavailable message is expected.
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("program");        // started, "$D" the case's folder; empty: none
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("unavailable");

        const QByteArray first = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/usr/bin/sysinfo --all\n";
        const QByteArray second = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=$D/tools\n";
        const QStringList msinfo = strings("MSINFO32.EXE");
        QTest::newRow("first key") << first << QStringList() << QStringList() << true << "/usr/bin/sysinfo"
                                   << strings("--all") << false;
        QTest::newRow("second key, file present") << second << QStringList() << msinfo << true
                                                  << "$D/tools/MSINFO32.EXE" << QStringList() << false;
        // The second key names a folder without the program file, so nothing is started even
        // though kinfocenter is on PATH, and the message appears.
        QTest::newRow("second key, folder without the file") << second << strings("kinfocenter") << QStringList()
                                                             << true << "" << QStringList() << true;
        // With no key and no tool, findTool returns nothing. As with an empty program, no start is
        // asked for and the message is shown.
        QTest::newRow("nothing at all") << QByteArray() << QStringList() << QStringList() << true << ""
                                        << QStringList() << true;
        QTest::newRow("desktop tool on PATH") << QByteArray() << strings("kinfocenter") << QStringList() << true
                                              << "$D/bin/kinfocenter" << QStringList() << false;
        // A start is asked for but Shell reports failure, so the message follows the request.
        QTest::newRow("tool fails to start") << first << QStringList() << QStringList() << false << "/usr/bin/sysinfo"
                                             << strings("--all") << true;
    }

    void systemInfo()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QStringList, onPath);
        QFETCH(QStringList, inFolder);
        QFETCH(bool, starts);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, unavailable);

        QTemporaryDir dir;
        QVERIFY(SystemInfoFolders::layOut(dir, registry, onPath, inFolder));
        // Must be set before the click, because the click both starts the tool and reads this
        // result.
        Shell::setNextResult(starts);

        DlgAbout dialog;
        dialog.show();
        QTest::mouseClick(dialog.cmdSysInfo, Qt::LeftButton);

        const QList<Shell::Request> requests = Shell::requests();
        // One Start request when a program is expected, none otherwise.
        QCOMPARE(requests.size(), program.isEmpty() ? 0 : 1);
        if (!program.isEmpty()) {
            QCOMPARE(requests.first().kind, Shell::Kind::Start);
            QCOMPARE(requests.first().target, program.replace(QStringLiteral("$D"), dir.path()));
            QCOMPARE(requests.first().arguments, arguments);
        }
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        // The message has no icon, only an OK button, and the program's name as its title; compare
        // the warning icon on the Help menu's messages.
        QCOMPARE(shown.size(), unavailable ? 1 : 0);
        if (unavailable) {
            QCOMPARE(shown.first().text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(shown.first().title, QStringLiteral("Quillfen"));
            QCOMPARE(shown.first().icon, QMessageBox::NoIcon);
            QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY(dialog.isVisible());   // the dialog stays open either way
    }
};

QTEST_MAIN(TestDlgAbout)
#include "TestDlgAbout.moc"
