/*
 * Drives a link import from the main window. Clicking Import (cmdControl[3]) takes a file name
 * from the scripted Dialogs and shows FrmImport; choosing review there lets ImportRun fill the
 * results grid, the labels and the progress bar from the links. init builds a fresh window and
 * file tree for each test, and cleanup removes them. availability writes the enabled or visible
 * state of twelve controls as a bit string, compared with Idle and Reviewing. import uses a
 * zero-time timer to act on the dialog while it is up and then press one of its buttons.
 */
#include "core/Yielder.h"
#include "export/ExportTarget.h"
#include "export/gui/DlgChoosefields.h"
#include "export/gui/ExportCommand.h"
#include "import/LinkFile.h"
#include "import/gui/FrmImport.h"
#include "import/gui/ImportRun.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "search/FoundFiles.h"
#include "search/gui/SearchRun.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"
#include "support/Strings.h"
#include "support/WindowParts.h"
#include "support/WindowTest.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The controls with the review, the search whose Stop ends it too, and the export that
// writes the reviewed links.
struct Parts
{
    // Members are built in declaration order, so w exists before the three commands take
    // references to its ui, state, scope and window.
    WindowParts w;
    SearchRun search{w.ui, w.state, w.scope, &w.window};
    ExportCommand exportCommand{w.ui, w.state, w.scope, &w.window};
    ImportRun run{w.ui, w.state, w.scope, &w.window};
    FrmMainUi &ui() { return w.ui; }
    ProgramState &state() { return w.state; }
    ImportRun &importRun() { return run; }
    QRect geometry() const { return w.window.geometry(); }
};

// Start, Stop, Export, Import, SSearch, SStop, import, Export menu, Previous, Next, grid
// shown, animation shown.
QString availability(Parts &w)
{
    const FrmMainUi &ui = w.ui();
    // The list's order matches the one named above availability, one entry per bit.
    const QList<bool> states = {ui.cmdControl[0]->isEnabled(), ui.cmdControl[1]->isEnabled(),
                                ui.cmdControl[2]->isEnabled(), ui.cmdControl[3]->isEnabled(),
                                ui.SSearch->isEnabled(),        ui.SStop->isEnabled(),
                                ui.import->isEnabled(),         ui.Export->isEnabled(),
                                ui.cmdNavigate[0]->isEnabled(), ui.cmdNavigate[1]->isEnabled(),
                                ui.lvwFileList->isVisible(),    ui.ShockwaveFlash1->isVisible()};
    QString bits;
    for (bool on : states)
        bits += on ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

// Enabled: Start, Export, Import, SSearch, the import and Export menus, and the grid shown; Stop,
// SStop, Previous, Next and the animation off.
const QString Idle = QStringLiteral("101110110010");
// During a review only Stop and SStop are enabled, and the animation is shown in place of the
// grid.
const QString Reviewing = QStringLiteral("010001000001");

} // namespace

class TestImportRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    // Held by pointer so each test gets a new, empty tree from init.
    std::unique_ptr<QTemporaryDir> m_tree;
    std::unique_ptr<Parts> m_w;

    // The default content "x" makes a small file that is not empty.
    QString file(const QString &name, const QByteArray &content = QByteArray("x"))
    {
        return TestFiles::write(m_tree->filePath(name), content);
    }
    QString file(const char *name) { return file(QString::fromLatin1(name)); }
    // Writes the header "Url to File" and then one path per line, each ending in LF.
    QString linkFile(const QStringList &paths)
    {
        // As Linux tools write it: LF line ends.
        return file(QStringLiteral("links.txt"), QString(QStringLiteral("Url to File\n") + paths.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    // Counts the rows of the results grid's model.
    int rows() const { return m_w->ui().lvwFileList->grid().rows(); }

    // Imports the link file, running whileShown while the dialog is up, then clicks one of
    // its buttons (0 reviews, 1 closes).
    void import(const QString &path, int button, const std::function<void(FrmImport &)> &whileShown = {})
    {
        // The next file dialog the window opens returns path, as if the user had chosen it.
        Dialogs::setNextFileName(path);
        bool sawDialog = false;
        // The timer fires only once an event loop runs, which here happens while the shown dialog
        // waits inside the click below. sawDialog records that the dialog was visible at that
        // moment.
        QTimer::singleShot(0, this, [&] {
            FrmImport &dialog = m_w->importRun().dialog();
            sawDialog = dialog.isVisible();
            if (whileShown)
                whileShown(dialog);
            dialog.cmdControl[button]->click();
        });
        // Returns only after the lambda has pressed a button that closes the dialog.
        m_w->ui().cmdControl[3]->click();
        QVERIFY(sawDialog);
        QVERIFY(!m_w->importRun().dialog().isVisible());
    }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        m_tree = std::make_unique<QTemporaryDir>();
        // A 1000 by 600 window gives the dialog a known window to be centred on.
        m_w = std::make_unique<Parts>();
        m_w->w.window.resize(1000, 600);
        m_w->w.show();
    }
    void cleanup()
    {
        // The window parts are destroyed before the tree of files they read.
        m_w.reset();
        m_tree.reset();
    }

    // Five links, the third gone: four rows, the total reaching 5; the found files are empty
    // while the dialog is up and the links once it has closed.
    void reviewOfLinks()
    {
        // The third path is never written, so that link points to a missing file.
        const QStringList paths = {file("a.txt"), file("b.doc"), m_tree->filePath(QStringLiteral("gone.txt")), file("d.txt"),
                                   file("e.jpg")};
        // Stale texts, so the checks below show the review replaces them.
        m_w->ui().lblExporting->setText(QStringLiteral("1-50"));
        m_w->ui().lblTotalFiles->setText(QStringLiteral("old"));
        QString during;
        int highest = 0;
        // Tracks the highest progress value and, at the first value above zero, records the
        // controls' states in the middle of the review.
        connect(m_w->ui().ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
            highest = std::max(highest, value);
            if (during.isEmpty() && value > 0)
                during = availability(*m_w);
        });
        // Kept to show that the review puts a new collection in place.
        const std::shared_ptr<FoundFiles> before = m_w->state().FoundFiles;
        // Each review tells the window, which rebuilds the highlight list (TestFrmMain).
        QSignalSpy reviewed(&m_w->importRun(), &ImportRun::reviewFinished);
        import(linkFile(paths), 0, [&](FrmImport &dialog) {
            // While up, the 750 by 450 dialog is centred on the window and the found files are
            // already empty.
            QCOMPARE(dialog.size(), QSize(750, 450));
            QCOMPARE(dialog.geometry().center(), m_w->geometry().center());
            QCOMPARE(m_w->state().FoundFiles->count(), 0);
            QCOMPARE(dialog.lblTotalLinks->text(), QStringLiteral("Total links :5"));
        });

        // Exactly one dialog was scripted: the open-file dialog, with the single .txt filter.
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).kind, Dialogs::Kind::OpenFile);
        QCOMPARE(shown.at(0).filters, strings("Text File (*.txt)"));

        QCOMPARE(during, Reviewing);
        QCOMPARE(availability(*m_w), Idle);
        // The missing file gives no row, yet the total and the progress count all five links, and
        // the progress is reset to 0 at the end. Rows show names without extension.
        QCOMPARE(rows(), 4);
        QCOMPARE(m_w->ui().lvwFileList->grid().rowText(0), QStringLiteral("a"));
        QCOMPARE(m_w->ui().lvwFileList->grid().rowText(3), QStringLiteral("e"));
        QCOMPARE(m_w->ui().lblTotalFiles->text(), QStringLiteral(" Total Files : 5"));
        QVERIFY(m_w->ui().lblSearchTime->text().startsWith(QStringLiteral(" Total Search Time : 0:00:")));
        QCOMPARE(highest, 5);
        QCOMPARE(m_w->ui().ProgressBar1->value(), 0);
        QCOMPARE(m_w->ui().lblFileName->text(), QStringLiteral("Finished!"));
        QCOMPARE(m_w->ui().lblExporting->text(), QStringLiteral("Files Exported :  0"));
        QCOMPARE(reviewed.count(), 1);
        QVERIFY(m_w->state().FoundFiles != before);
        QCOMPARE(m_w->state().FoundFiles->count(), 5);
        // Key "3" still holds the missing path, so the found files keep every link, rows or not.
        QCOMPARE(m_w->state().FoundFiles->item(QStringLiteral("3")), paths.at(2));

        // A path twice gives one row; a header-only list then empties the grid and the
        // highlight list and leaves the total as it was.
        import(linkFile({paths.at(0), paths.at(0)}), 0);
        // The same path twice gives one row but two links.
        QCOMPARE(rows(), 1);
        QCOMPARE(m_w->state().FoundFiles->count(), 2);
        import(linkFile({}), 0);
        // A header-only list leaves no rows, makes three reviews so far, keeps the total "2" from
        // before and empties the found files.
        QCOMPARE(rows(), 0);
        QCOMPARE(reviewed.count(), 3);
        QCOMPARE(m_w->ui().lblTotalFiles->text(), QStringLiteral(" Total Files : 2"));
        QCOMPARE(m_w->state().FoundFiles->count(), 0);
        QCOMPARE(availability(*m_w), Idle);
    }

    // Closing the dialog takes the links as the found files and keeps the grid's rows.
    void closeTakesTheLinksKeepsTheRows()
    {
        const QString a = file("a.txt");
        import(linkFile({a}), 0);
        QCOMPARE(rows(), 1);
        import(linkFile({a, file("b.txt"), file("c.txt")}), 1);
        QCOMPARE(rows(), 1);
        QCOMPARE(m_w->state().FoundFiles->count(), 3);
        QCOMPARE(availability(*m_w), Idle);
    }

    void cancelChangesOnlyThePageLabelAndSelectAll()
    {
        import(linkFile({file("a.txt")}), 0);
        const std::shared_ptr<FoundFiles> links = m_w->state().FoundFiles;
        m_w->ui().chkSelectall->setChecked(true);
        m_w->ui().lblExporting->setText(QStringLiteral("1-50"));
        Dialogs::clear();
        // An empty file name stands for cancelling the open-file dialog.
        Dialogs::setNextFileName(QString());
        m_w->ui().import->trigger();
        // Only the open-file dialog was shown. Then the exported label and Select All are reset,
        // while the found files, the rows and "Finished!" stay.
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(m_w->ui().lblExporting->text(), QStringLiteral("Files Exported :  0"));
        QVERIFY(!m_w->ui().chkSelectall->isChecked());
        QCOMPARE(m_w->state().FoundFiles, links);
        QCOMPARE(rows(), 1);
        QCOMPARE(m_w->ui().lblFileName->text(), QStringLiteral("Finished!"));
        QCOMPARE(availability(*m_w), Idle);
    }

    void unreadableLinkFileSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        // Three ways reading fails: a missing file, a folder named like a text file, and a file
        // holding NUL and \1 bytes.
        QTest::newRow("missing") << QStringLiteral("no-such.txt");
        QTest::newRow("a folder") << QStringLiteral("folder.txt");
        QTest::newRow("not text") << QStringLiteral("binary.txt");
    }
    void unreadableLinkFileSaysWhy()
    {
        QFETCH(QString, name);
        import(linkFile({file("a.txt")}), 0);
        const std::shared_ptr<FoundFiles> links = m_w->state().FoundFiles;
        // The folder and the binary file are made in every row; only the row's name is read.
        QDir(m_tree->path()).mkdir(QStringLiteral("folder.txt"));
        file(QStringLiteral("binary.txt"), QByteArray("h\n/a\n\0\1", 7));
        const QString path = m_tree->filePath(name);
        FoundFiles probe;
        // The free function's failure gives the description the warning must quote word for word.
        const Failure failure = IMportFile(path, probe);
        QVERIFY(failure.isFailure());

        Dialogs::clear();
        Dialogs::setNextFileName(path);
        m_w->ui().cmdControl[3]->click();
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        // Two dialogs: the open-file dialog, then a warning titled with the program's name.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).kind, Dialogs::Kind::Message);
        QCOMPARE(shown.at(1).title, Dialogs::programTitle());
        QCOMPARE(shown.at(1).icon, QMessageBox::Warning);
        QCOMPARE(shown.at(1).text,
                 QStringLiteral("The link file \"") + path + QStringLiteral("\" cannot be read:\n") + failure.description);
        // The earlier links and row stay, and the import dialog is never shown.
        QCOMPARE(m_w->state().FoundFiles, links);
        QCOMPARE(rows(), 1);
        QVERIFY(!m_w->importRun().dialog().isVisible());
        QCOMPARE(availability(*m_w), Idle);
    }

    // "Export All" after a review writes the links, in their order, not the rows shown.
    void exportAllAfterReviewExportsTheLinks()
    {
        const QString c = file("c.txt");
        const QString a = file("a.txt");
        import(linkFile({c, a, c}), 0);
        // Links c, a, c: the duplicate c gives one row, so the grid shows two.
        QCOMPARE(rows(), 2);
        // Acts on the field chooser once it is the active modal widget: it checks only "Url to
        // File", picks optExport[1], which the comment above calls Export All, and presses OK.
        QTimer::singleShot(0, &m_w->w.window, [] {
            auto *chooser = qobject_cast<DlgChoosefields *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            for (int i = 0; i < chooser->lstchoosefileds->count(); ++i) {
                QListWidgetItem *item = chooser->lstchoosefileds->item(i);
                item->setCheckState(item->text() == QLatin1String("Url to File") ? Qt::Checked : Qt::Unchecked);
            }
            chooser->optExport[1]->setChecked(true);
            chooser->cmdOK->click();
        });
        const QString target = m_tree->filePath(QStringLiteral("urls.txt"));
        Dialogs::setNextFileName(target);
        m_w->ui().cmdControl[2]->click();
        // TextTargetPath gives the path actually written for the chosen name.
        QFile written(TextTargetPath(target));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // CRLF lines: the header, then all three links in their file order, the duplicate
        // included.
        QCOMPARE(QString::fromUtf8(written.readAll()),
                 QStringLiteral("Url to File\r\n") + c + QStringLiteral("\r\n") + a + QStringLiteral("\r\n") + c
                     + QStringLiteral("\r\n"));
    }

    // Stop (heard at a hand-over to the window) ends the review after the link at hand;
    // the end follows as after a whole run.
    void stopEndsTheReview()
    {
        QStringList paths;
        // Twenty links, so the review still has links left when Stop is pressed.
        for (int i = 0; i < 20; ++i)
            paths << file(QStringLiteral("f%1.txt").arg(i));
        int stoppedAt = 0;
        connect(m_w->ui().ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
            // Clicks Stop once, at the first progress above zero while Stop is enabled.
            if (value > 0 && stoppedAt == 0 && m_w->ui().cmdControl[1]->isEnabled()) {
                stoppedAt = value;
                m_w->ui().cmdControl[1]->click();
            }
        });
        // The first row takes longer than the hand-over interval (15 ms on either clock the
        // run may read), so the review hands over after it however fast the machine.
        bool slowed = false;
        // Only the first inserted row waits, until both clocks have moved at least 15,000,000 ns.
        connect(&m_w->ui().lvwFileList->grid(), &QAbstractItemModel::rowsInserted, this, [&slowed] {
            if (slowed)
                return;
            slowed = true;
            const qint64 coarse = Yielder::coarseNowNs(), precise = Yielder::nowNs(CLOCK_MONOTONIC);
            while (Yielder::coarseNowNs() - coarse < 15'000'000 || Yielder::nowNs(CLOCK_MONOTONIC) - precise < 15'000'000)
                QTest::qSleep(1);
        });
        import(linkFile(paths), 0);
        // The review stops after the first link: progress 1 and one row, then the same end as a
        // full run.
        QCOMPARE(stoppedAt, 1);
        QCOMPARE(rows(), stoppedAt);
        QCOMPARE(m_w->ui().lblFileName->text(), QStringLiteral("Finished!"));
        QCOMPARE(availability(*m_w), Idle);
    }
};

QTEST_MAIN(TestImportRun)
#include "TestImportRun.moc"
