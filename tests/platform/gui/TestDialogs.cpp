#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"

#include <QTest>

class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 6);
        QCOMPARE(shown[0].title, QStringLiteral("Quillfen"));   // no title of its own
        QCOMPARE(shown[2].title, QStringLiteral("T"));
        QCOMPARE(shown[3].kind, Dialogs::Kind::SaveFile);
        QCOMPARE(shown[3].defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(shown[4].kind, Dialogs::Kind::Folder);
        QCOMPARE(shown[4].root, QStringLiteral("/tmp"));
        QCOMPARE(shown[5].kind, Dialogs::Kind::Beep);

        Shell::setScripted(true);
        Shell::setNextResult(false);
        QVERIFY(!Shell::open(QStringLiteral("/tmp/help.htm")));
        QVERIFY(Shell::open(QStringLiteral("https://example.invalid/")));
        QCOMPARE(Shell::requests().size(), 2);
        QCOMPARE(Shell::requests()[0].target, QStringLiteral("/tmp/help.htm"));
    }

    // The record once grew by every request of a whole session, scripted or not.
    void recordsNothingUnscripted()
    {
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
