/*
 * Checks the link-import dialog: its title, modality, the icon taken from its owner and its button
 * captions; how reading a link file fills the list box, the two labels and the collection of
 * links; what its two buttons emit; and where its controls sit after a resize. Each test builds
 * its own dialog and writes its link files into one temporary folder through write. The helpers
 * shown and byKey turn the list's model and a FoundFiles collection into string lists, so whole
 * contents can be compared at once.
 */
#include "import/gui/FrmImport.h"
#include "search/FoundFiles.h"
#include "support/Strings.h"
#include "support/TestFiles.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads column 0 of each model row in model order, which is the order the list box displays.
QStringList shown(const QListView *list)
{
    QStringList rows;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        rows << list->model()->index(r, 0).data().toString();
    return rows;
}

// Fetches items by the keys "1" up to count, so the result follows key order, which the tests
// expect to match the link file's line order.
QStringList byKey(const FoundFiles &links)
{
    QStringList paths;
    for (int p = 1; p <= links.count(); ++p)
        paths << links.item(QString::number(p));
    return paths;
}

} // namespace

class TestFrmImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The path TestFiles::write returns is what the tests hand to IMportFile.
    QString write(const QString &name, const QByteArray &content)
    {
        return TestFiles::write(m_dir.filePath(name), content);
    }

private Q_SLOTS:
    // The list box sorts (letter case ignored) while the link list keeps the file's order;
    // a second reading starts afresh and a failed one changes nothing.
    void readsLinksIntoListAndLabels()
    {
        QWidget owner;
        // A red pixmap gives the owner an icon of its own; equal cache keys at the check below
        // show the dialog uses that same icon.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        owner.setWindowIcon(QIcon(pixmap));
        FrmImport dialog(&owner);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Import Txt File"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.windowIcon().cacheKey(), owner.windowIcon().cacheKey());
        QCOMPARE(dialog.cmdControl[0]->text(), QStringLiteral("&Import Text File"));
        QCOMPARE(dialog.cmdControl[1]->text(), QStringLiteral("&Close"));
        QCOMPARE(dialog.GetCollection()->count(), 0);

        // The first line is a header and is not counted. The blank line gives no link, the leading
        // blanks of "  /a/Alpha.doc" are dropped, the last line's bare LF ends it like the CRLFs
        // do, and beta.doc is kept twice: 4 links.
        const QString first = write(QStringLiteral("first.txt"),
                                    "Url to File\r\n/b/Zeta.doc\r\n/a/beta.doc\r\n\r\n  /a/Alpha.doc\r\n/a/beta.doc\n");
        QVERIFY(!dialog.IMportFile(first).isFailure());
        QCOMPARE(dialog.lblFilePath->text(), QStringLiteral("File Path : ") + first);
        QCOMPARE(dialog.lblTotalLinks->text(), QStringLiteral("Total links :4"));
        // The list box shows the links sorted, and the duplicate appears twice.
        QCOMPARE(shown(dialog.lstFilesLink),
                 strings("/a/Alpha.doc", "/a/beta.doc", "/a/beta.doc", "/b/Zeta.doc"));
        const std::shared_ptr<FoundFiles> links = dialog.GetCollection();
        // The collection keeps the links in the file's order, Zeta first.
        QCOMPARE(byKey(*links), strings("/b/Zeta.doc", "/a/beta.doc", "/a/Alpha.doc", "/a/beta.doc"));

        const QString headerOnly = write(QStringLiteral("header.txt"), "Url to File\r\n");
        // A file holding only the header is read successfully and gives no links.
        QVERIFY(!dialog.IMportFile(headerOnly).isFailure());
        QCOMPARE(dialog.lblTotalLinks->text(), QStringLiteral("Total links :0"));
        QCOMPARE(shown(dialog.lstFilesLink), QStringList{});
        // Each reading hands out a new collection, so this one is empty while links still counts
        // 4.
        QCOMPARE(dialog.GetCollection()->count(), 0);
        // The list handed out before stays as it was.
        QCOMPARE(links->count(), 4);

        QVERIFY(!dialog.IMportFile(first).isFailure());
        // A missing file fails, and the collection and label from the reading just before stay at
        // 4.
        QVERIFY(dialog.IMportFile(m_dir.filePath(QStringLiteral("gone.txt"))).isFailure());
        QCOMPARE(dialog.GetCollection()->count(), 4);
        QCOMPARE(dialog.lblTotalLinks->text(), QStringLiteral("Total links :4"));
    }

    void buttons()
    {
        FrmImport dialog(nullptr);
        // The first line "h" is taken as the header, whatever it says, leaving the two links /a
        // and /b.
        QVERIFY(!dialog.IMportFile(write(QStringLiteral("two.txt"), "h\n/a\n/b\n")).isFailure());
        dialog.show();
        QSignalSpy review(&dialog, &FrmImport::reviewRequested);
        QSignalSpy handled(&dialog, &FrmImport::commandHandled);

        // Import emits reviewRequested with the collection as its first argument, disables itself
        // until the next reading (checked at the end), and emits commandHandled.
        dialog.cmdControl[0]->click();
        QCOMPARE(review.size(), 1);
        QCOMPARE(byKey(*review.at(0).at(0).value<std::shared_ptr<FoundFiles>>()), strings("/a", "/b"));
        QVERIFY(!dialog.cmdControl[0]->isEnabled());
        QCOMPARE(handled.size(), 1);

        // Close only hides the dialog: no further review, but commandHandled fires again.
        dialog.cmdControl[1]->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(review.size(), 1);
        QCOMPARE(handled.size(), 2);
        // A new reading offers the review again.
        QVERIFY(!dialog.IMportFile(write(QStringLiteral("two.txt"), "h\n/a\n/b\n")).isFailure());
        QVERIFY(dialog.cmdControl[0]->isEnabled());
    }

    // Design lengths in twips: 900 by 600 pixels is 13500 by 9000.
    void resizeFollowsTheWindow()
    {
        FrmImport dialog(nullptr);
        dialog.resize(900, 600);
        dialog.show();
        // Geometry is compared only once the window is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // At 900 by 600 the frame is 5 px narrower than the window, the list sits 3 px in and 28
        // px down, and the label and both buttons share the row at y 576.
        QCOMPARE(dialog.fraimport->size(), QSize(895, 600));
        QCOMPARE(dialog.lstFilesLink->geometry(), QRect(3, 28, 888, 545));
        QCOMPARE(dialog.lblTotalLinks->y(), 576);
        QCOMPARE(dialog.cmdControl[0]->pos(), QPoint(710, 576));
        QCOMPARE(dialog.cmdControl[1]->pos(), QPoint(796, 576));

        // Too small for the list and the buttons: those steps are left out, the rest done.
        const QRect list = dialog.lstFilesLink->geometry();
        dialog.resize(60, 40);
        // QTRY_COMPARE waits, because the window system may apply the resize later.
        QTRY_COMPARE(dialog.width(), 60);
        // At 60 by 40 the list keeps its earlier geometry, while the frame still follows the
        // window.
        QCOMPARE(dialog.lstFilesLink->geometry(), list);
        QCOMPARE(dialog.fraimport->size(), QSize(55, 40));
    }
};

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(TestFrmImport)
#include "TestFrmImport.moc"
