/*
 * Tests the scripted mode of Dialogs and Shell, in which message boxes, file and folder choices
 * and shell requests are answered from queued values and recorded instead of shown. It also tests
 * two rules that stand on their own: the folder browser's root check and the close notice of a
 * program dialog. Scripted state is global, so each case sets or clears it first, and takeShown
 * empties the record it returns. The program-dialog cases rely on the notice arriving through the
 * event loop, so they compare right after closing and then wait with QTRY_COMPARE.
 */
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

#include <memory>

class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A plain text prefix would accept the sibling /data/a2 and the path climbing out with .., so
    // these rows require a match by whole path components with .. taken into account; a root of /
    // covers everything and an empty path nothing.
    void folderBrowserOffersOnlyTheRootAndBelow_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the root itself") << "/data/a" << "/data/a" << true;
        QTest::newRow("below") << "/data/a/b/c" << "/data/a" << true;
        QTest::newRow("trailing slash") << "/data/a/b/" << "/data/a/" << true;
        QTest::newRow("a sibling sharing the prefix") << "/data/a2" << "/data/a" << false;
        QTest::newRow("above") << "/data" << "/data/a" << false;
        QTest::newRow("climbing out with ..") << "/data/a/../b" << "/data/a" << false;
        QTest::newRow("everything below /") << "/etc" << "/" << true;
        QTest::newRow("empty") << "" << "/data" << false;
    }
    void folderBrowserOffersOnlyTheRootAndBelow()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QFETCH(bool, offered);
        QCOMPARE(Dialogs::isAtOrBelow(path, root), offered);
    }

    void scriptedAnswersAndRecords()
    {
        Dialogs::setScripted(true);
        // clear empties the record, so the six entries counted below come only from these calls.
        Dialogs::clear();
        // Without a queued answer the default button answers, else the first button.
        QCOMPARE(Dialogs::message(nullptr, QMessageBox::Question, QString(), QStringLiteral("Go?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
                 QMessageBox::No);
        QCOMPARE(Dialogs::message(nullptr, QMessageBox::Question, QString(), QStringLiteral("Go?"),
                                  QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::Yes);
        Dialogs::setNextAnswer(QMessageBox::No);
        QCOMPARE(Dialogs::message(nullptr, QMessageBox::Question, QStringLiteral("T"), QStringLiteral("Go?"),
                                  QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);
        Dialogs::setNextFileName(QStringLiteral("/tmp/Result.txt"));
        QCOMPARE(Dialogs::saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("Result"),
                                       {QStringLiteral("Text File (*.txt)")}, QStringLiteral("txt")),
                 QStringLiteral("/tmp/Result.txt"));
        QCOMPARE(Dialogs::browseFolder(nullptr, QStringLiteral("Select Search Path"), QStringLiteral("/tmp")),
                 QString());   // nothing queued: cancelled
        Dialogs::beep();

        // One entry per call, in order: three messages, the save choice, the folder choice and the
        // beep.
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 6);
        QCOMPARE(shown[0].title, QStringLiteral("Quillfen"));   // no title of its own
        QCOMPARE(shown[2].title, QStringLiteral("T"));
        QCOMPARE(shown[3].kind, Dialogs::Kind::SaveFile);
        QCOMPARE(shown[3].defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(shown[4].kind, Dialogs::Kind::Folder);
        QCOMPARE(shown[4].root, QStringLiteral("/tmp"));
        QCOMPARE(shown[5].kind, Dialogs::Kind::Beep);

        // Shell keeps its own scripted flag and record; the queued false answers only the first
        // open, so the second one returns true.
        Shell::setScripted(true);
        Shell::setNextResult(false);
        QVERIFY(!Shell::open(QStringLiteral("/tmp/help.htm")));
        QVERIFY(Shell::open(QStringLiteral("https://example.invalid/")));
        QCOMPARE(Shell::requests().size(), 2);
        QCOMPARE(Shell::requests()[0].target, QStringLiteral("/tmp/help.htm"));
    }

    // However a program's own dialog closes, its owner hears it once, and only after the
    // command that showed it has gone on.
    void programDialogClosed_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"accept", "reject", "done", "close", "hide"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void programDialogClosed()
    {
        QFETCH(QString, how);
        // Every way of ending the dialog's visibility, including a bare hide and done with a
        // custom code, must count as closing.
        const auto close = [&how](QDialog &d) {
            if (how == QLatin1String("accept"))
                d.accept();
            else if (how == QLatin1String("reject"))
                d.reject();
            else if (how == QLatin1String("done"))
                d.done(2);
            else if (how == QLatin1String("close"))
                d.close();
            else
                d.hide();
        };
        QWidget owner;
        int calls = 0;
        auto *dialog = new QDialog(&owner);
        Dialogs::markAsProgramDialog(dialog, [&calls] { ++calls; });
        dialog->show();
        // Running the event loop after show lets any queued notice arrive, so a zero here shows
        // that showing alone sends none.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);   // showing is no closing
        close(*dialog);
        // Still zero right after closing: the notice is queued, not called from inside accept,
        // reject, done, close or hide.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);

        // A dialog kept between uses is heard each time it closes.
        dialog->show();
        close(*dialog);
        QTRY_COMPARE(calls, 2);
        // One more pass of the event loop proves the second close was heard exactly once.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 2);
    }

    // What the dialog holds, and a dialog that is not marked, tell nothing; a dialog
    // destroyed right after it closes (one on the stack) still tells; an owner gone first
    // hears nothing.
    void programDialogLifetimes()
    {
        auto owner = std::make_unique<QWidget>();
        int calls = 0;
        {
            // plain is never marked, and part is a child widget whose hide must not count as the
            // marked dialog closing.
            QDialog plain(owner.get());
            plain.show();
            plain.hide();
            QDialog marked(owner.get());
            Dialogs::markAsProgramDialog(&marked, [&calls] { ++calls; });
            auto *part = new QLabel(QStringLiteral("part"), &marked);
            marked.show();
            part->hide();
            QCoreApplication::processEvents();
            QCOMPARE(calls, 0);
            // Both dialogs are destroyed at the closing brace right after accept, before any event
            // runs; the wait below shows the queued notice still arrives.
            marked.accept();
        }
        QTRY_COMPARE(calls, 1);

        // Without a parent the application carries the call.
        {
            // With no parent there is no owner widget, yet the notice still comes.
            QDialog alone;
            Dialogs::markAsProgramDialog(&alone, [&calls] { ++calls; });
            alone.show();
            alone.reject();
        }
        QTRY_COMPARE(calls, 2);

        auto *dialog = new QDialog(owner.get());
        Dialogs::markAsProgramDialog(dialog, [&calls] { ++calls; });
        dialog->show();
        dialog->hide();
        // The owner and its child dialog are destroyed before the loop runs, so the notice from
        // the hide is dropped: after two passes the count stays at 2.
        owner.reset();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 2);
    }

    // The record once grew by every request of a whole session, scripted or not.
    void recordsNothingUnscripted()
    {
        // With scripting off the calls act for real: startProgram of a path that does not exist
        // returns false, and neither record may grow.
        Dialogs::setScripted(false);
        Shell::setScripted(false);
        Dialogs::clear();
        Shell::clear();
        Dialogs::beep();
        QVERIFY(!Shell::startProgram(QStringLiteral("/nonexistent/quillfen-no-such-program")));
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(Shell::requests().isEmpty());
    }
};

QTEST_MAIN(TestDialogs)
#include "TestDialogs.moc"
