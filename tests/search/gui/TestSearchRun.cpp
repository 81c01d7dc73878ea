/*
 * Drives the search run through the window's controls with QtTest, on a temporary folder of
 * generated files, checking paging, stop handling, command availability, the path and pattern
 * boxes and the date pickers. Each slot gets a fresh file tree in init; openWindow then builds the
 * controls, run state, run scope, a SearchRun and a SearchCriteria together, and the test clicks
 * buttons or sends focus events and reads back labels, grid rows and the run's cursor. Message
 * boxes are answered with Dialogs::setNextAnswer and inspected with Dialogs::takeShown. cleanup
 * drops the window before the tree.
 */
#include "metadata/ResultColumns.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/ResultsGrid.h"
#include "search/FoundFiles.h"
#include "search/gui/SearchCriteria.h"
#include "search/gui/SearchRun.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/RunScope.h"

#include "platform/GridModel.h"
#include "support/WindowParts.h"
#include "support/WindowTest.h"

#include <QAbstractItemView>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>

// The availability of the commands, in the order of the table: Start, Stop, Export, Import,
// SSearch, SStop, import, Export menu, Previous, Next, data limit, criteria, grid shown,
// animation shown.
struct Availability
{
    // One character per control, '1' when enabled or shown and '0' otherwise, so a whole state
    // compares as one string.
    QString bits;
    static Availability of(const FrmMainUi &ui)
    {
        // The last two entries test visibility rather than enablement: the results grid and the
        // animation control.
        const QList<bool> states = {ui.cmdControl[0]->isEnabled(), ui.cmdControl[1]->isEnabled(),
                                    ui.cmdControl[2]->isEnabled(), ui.cmdControl[3]->isEnabled(),
                                    ui.SSearch->isEnabled(), ui.SStop->isEnabled(), ui.import->isEnabled(),
                                    ui.Export->isEnabled(), ui.cmdNavigate[0]->isEnabled(),
                                    ui.cmdNavigate[1]->isEnabled(), ui.cboLimit->isEnabled(),
                                    ui.cboSearchCriteria->isEnabled(), ui.lvwFileList->isVisible(),
                                    ui.ShockwaveFlash1->isVisible()};
        Availability a;
        for (bool on : states)
            a.bits += on ? QLatin1Char('1') : QLatin1Char('0');
        return a;
    }
};

class TestSearchRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    std::unique_ptr<QTemporaryDir> m_tree;
    // The controls with the search's two handlers: the run, and the criteria it reads.
    struct Parts
    {
        // w must stay first: members are built in declaration order, and run and criteria are
        // constructed from references to w's controls, state, scope and window.
        WindowParts w;
        SearchRun run{w.ui, w.state, w.scope, &w.window};
        SearchCriteria criteria{w.ui, &w.window};
        FrmMainUi &ui() { return w.ui; }
        ProgramState &state() { return w.state; }
        SearchRun &searchRun() { return run; }
    };
    std::unique_ptr<Parts> m_w;

    // Creates empty files f0001.txt up to the count, in the tree's root or the given folder; the
    // four-digit padding keeps name order equal to number order, as the row checks expect. A
    // failed open ends only this helper, but QVERIFY still fails the slot.
    void makeFiles(int count, const QString &folder = QString())
    {
        const QString dir = folder.isEmpty() ? m_tree->path() : folder;
        for (int i = 1; i <= count; ++i) {
            QFile f(QStringLiteral("%1/f%2.txt").arg(dir).arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    // The controls showing the tree's folder, idle, with this page size and pattern.
    void openWindow(const QString &limit = QStringLiteral("50"), const QString &patterns = QStringLiteral("*.*"))
    {
        // Replacing m_w destroys any window an earlier call in the same slot made, so a second
        // call starts from a new, idle window.
        m_w = std::make_unique<Parts>();
        m_w->w.show();
        WindowTest::nameFolder(m_w->ui(), m_tree->path(), limit, patterns);
    }
    // The exporting label shows the current page as first-last, for example "51-100".
    QString range() const { return m_w->ui().lblExporting->text(); }
    int rows() const { return m_w->ui().lvwFileList->grid().rows(); }
    bool previous() const { return m_w->ui().cmdNavigate[0]->isEnabled(); }
    bool next() const { return m_w->ui().cmdNavigate[1]->isEnabled(); }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        // Each slot searches a new, empty tree, so files made by one slot never appear in
        // another's results.
        m_tree = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        // The window goes before the tree it shows, the reverse of the order they were built in.
        m_w.reset();
        m_tree.reset();
    }

    void workedExample()
    {
        makeFiles(120);
        openWindow();
        // 120 files at 50 per page give pages 1-50, 51-100 and 101-120; after the first page
        // NextPosition names the next file to show, 51, and PageRows is still 0.
        QTest::mouseClick(m_w->ui().cmdControl[0], Qt::LeftButton);
        SearchRun &run = m_w->searchRun();
        QCOMPARE(m_w->state().FoundFiles->count(), 120);
        QCOMPARE(rows(), 50);
        QCOMPARE(range(), QStringLiteral("1-50"));
        QCOMPARE(run.cursor().NextPosition, 51);
        QCOMPARE(run.cursor().PageRows, 0);
        QVERIFY(!previous());
        QVERIFY(next());
        QCOMPARE(m_w->ui().lvwFileList->grid().rowText(0), QStringLiteral("f0001"));
        QCOMPARE(m_w->ui().lblTotalFiles->text(), QStringLiteral("Total Files : 120"));
        // Only the prefix is checked, since the seconds depend on how long the walk took.
        QVERIFY(m_w->ui().lblSearchTime->text().startsWith(QStringLiteral(" Total Search Time : 0:00:")));

        QTest::mouseClick(m_w->ui().cmdNavigate[1], Qt::LeftButton);
        QCOMPARE(range(), QStringLiteral("51-100"));
        QCOMPARE(m_w->ui().lvwFileList->grid().rowText(0), QStringLiteral("f0051"));
        QVERIFY(previous());

        // The last page is short: 120 - 100 = 20 rows, PageRows records those 20 and Next goes
        // off.
        QTest::mouseClick(m_w->ui().cmdNavigate[1], Qt::LeftButton);
        QCOMPARE(range(), QStringLiteral("101-120"));
        QCOMPARE(rows(), 20);
        QCOMPARE(run.cursor().PageRows, 20);
        QVERIFY(!next());

        // Going back from 101-120 restores PageStart 51 and NextPosition 101, the cursor as it
        // stood when 51-100 was first shown.
        QTest::mouseClick(m_w->ui().cmdNavigate[0], Qt::LeftButton);
        QCOMPARE(run.cursor().PageStart, 51);
        QCOMPARE(run.cursor().NextPosition, 101);
        QCOMPARE(range(), QStringLiteral("51-100"));
        QCOMPARE(rows(), 50);
        QCOMPARE(m_w->ui().lvwFileList->grid().rowText(0), QStringLiteral("f0051"));

        QTest::mouseClick(m_w->ui().cmdNavigate[0], Qt::LeftButton);
        QCOMPARE(run.cursor().PageStart, 1);
        QCOMPARE(run.cursor().NextPosition, 51);
        QCOMPARE(range(), QStringLiteral("1-50"));
        QVERIFY(!previous());
        QVERIFY(next());

        // The data limit changed after the search does not change the paging.
        m_w->ui().cboLimit->setCurrentText(QStringLiteral("100"));
        // Next still steps by the 50 in force when the search ran, giving 51-100 rather than
        // 51-120.
        QTest::mouseClick(m_w->ui().cmdNavigate[1], Qt::LeftButton);
        QCOMPARE(range(), QStringLiteral("51-100"));
    }

    void lastPageEdges_data()
    {
        // One past and exactly at two full pages: 101 files leave a one-row third page, 100 leave
        // none, so Next must be off after 51-100.
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("secondRange");
        QTest::addColumn<bool>("nextAfterSecond");
        QTest::newRow("101 files") << 101 << "51-100" << true;
        QTest::newRow("100 files") << 100 << "51-100" << false;
    }
    void lastPageEdges()
    {
        QFETCH(int, files);
        QFETCH(QString, secondRange);
        QFETCH(bool, nextAfterSecond);
        makeFiles(files);
        openWindow();
        m_w->ui().cmdControl[0]->click();
        m_w->ui().cmdNavigate[1]->click();
        QCOMPARE(range(), secondRange);
        // Either way the cursor points past the second page at 101; only the file count decides
        // whether Next stays on.
        QCOMPARE(m_w->searchRun().cursor().NextPosition, 101);
        QCOMPARE(next(), nextAfterSecond);
        if (nextAfterSecond) {
            m_w->ui().cmdNavigate[1]->click();
            // A one-file page shows its range as "101-101", not as a lone number.
            QCOMPARE(range(), QStringLiteral("101-101"));
            QCOMPARE(rows(), 1);
            QCOMPARE(m_w->searchRun().cursor().PageRows, 1);
            QVERIFY(!next());
        } else {
            m_w->ui().cmdNavigate[0]->click();
            QCOMPARE(range(), QStringLiteral("1-50"));
        }
    }

    void stoppedSearchAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No);
    }
    void stoppedSearchAsks()
    {
        QFETCH(int, answer);
        makeFiles(30);
        openWindow();
        // Stop is clicked at the run's first hand-over to the window.
        QTimer::singleShot(0, this, [this] { m_w->ui().cmdControl[1]->click(); });
        // The answer to the coming question is set before the click that raises it.
        Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
        m_w->ui().cmdControl[0]->click();
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Do You Want To See Search Result."));
        QCOMPARE(shown[0].title, QStringLiteral("Quillfen"));
        QCOMPARE(shown[0].icon, QMessageBox::Question);
        QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // How many files were found before the stop depends on timing, so the checks need only one
        // and compare the rows with that count capped at the page size of 50.
        const int found = m_w->state().FoundFiles->count();
        QVERIFY(found >= 1);
        if (answer == QMessageBox::Yes) {
            QCOMPARE(rows(), qMin(found, 50));
        } else {
            QCOMPARE(rows(), 0);
            QVERIFY(!previous());
            QVERIFY(next());
            QVERIFY(m_w->ui().lvwFileList->isVisible());
            m_w->ui().cmdNavigate[1]->click();   // no second question
            QCOMPARE(Dialogs::takeShown().size(), 0);
            QCOMPARE(rows(), qMin(found, 50));
        }
        // The stop request is cleared again once the run has ended, for both answers.
        QCOMPARE(m_w->state().StopRequested, false);
    }

    void pagingBeforeAnySearch()
    {
        openWindow();
        // Next and Previous with no search behind them show an empty, visible grid and switch both
        // buttons off, though both start enabled, as the start-up availability string shows.
        m_w->ui().cmdNavigate[1]->click();
        QCOMPARE(rows(), 0);
        QVERIFY(m_w->ui().lvwFileList->isVisible());
        QVERIFY(!previous());
        QVERIFY(!next());
        // A new window, so Previous is tried from the same untouched state Next was.
        openWindow();
        m_w->ui().cmdNavigate[0]->click();
        QCOMPARE(rows(), 0);
        QVERIFY(!previous());
        QVERIFY(!next());
    }

    void searchFindingNothing()
    {
        // The tree is empty and the pattern matches nothing anyway; an empty result ends with
        // "Finished!" and, unlike a stopped search, asks no question.
        openWindow(QStringLiteral("50"), QStringLiteral("*.nothing"));
        m_w->ui().cmdControl[0]->click();
        QCOMPARE(rows(), 0);
        QVERIFY(m_w->ui().lvwFileList->isVisible());
        QVERIFY(!previous());
        QVERIFY(!next());
        QCOMPARE(m_w->ui().lblFileName->text(), QStringLiteral("Finished!"));
        QCOMPARE(Dialogs::takeShown().size(), 0);
    }

    // The run needs no main window: the designed controls on any window, the run state
    // and a run scope are all it works with.
    void fileDeletedBeforeItsPage()
    {
        makeFiles(60);
        QMainWindow window;
        FrmMainUi ui;
        ui.setupUi(&window);
        AddColumnHeaders(ui.lvwFileList->grid());
        ProgramState state;
        RunScope scope(ui, state);
        // Built from the same parts WindowParts holds, with no SearchCriteria beside it.
        SearchRun run(ui, state, scope, &window);
        QSignalSpy finished(&run, &SearchRun::searchFinished);
        ui.txtSearchPath->setText(m_tree->path());
        ui.cboLimit->setCurrentText(QStringLiteral("50"));
        ui.cboSearchCriteria->setEditText(QStringLiteral("*.*"));

        // Start returns only after the whole search, so the finished signal has fired once and the
        // first page is in the grid by the next line.
        run.Start();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(ui.lvwFileList->grid().rows(), 50);
        // f0055 goes after the walk listed it but before its page is built; the second page then
        // shows the 9 remaining rows, while the label still reads 51-60 from the cursor positions.
        QVERIFY(QFile::remove(m_tree->filePath(QStringLiteral("f0055.txt"))));
        run.Next();
        QCOMPARE(ui.lvwFileList->grid().rows(), 9);
        QCOMPARE(ui.lblExporting->text(), QStringLiteral("51-60"));
        QCOMPARE(finished.count(), 1);   // a page turned is no new search
    }

    // A name that is not UTF-8 used to be dropped by the walk; now its row is built from the
    // bytes it was found by, its image facts included, and shown with U+FFFD.
    void nameThatIsNotUtf8GetsItsRow()
    {
        QFile sample(QStringLiteral(TEST_DATA_DIR "/images/jpeg-640x480.jpg"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray picture = sample.readAll();
        // The name is assembled as raw bytes with a byte that is not valid UTF-8, and so bypasses
        // QString.
        const QByteArray path = QFile::encodeName(m_tree->path()) + "/caf\xE9.jpg";
        // POSIX open takes the bytes unchanged; O_EXCL makes the check fail rather than reuse a
        // file already there.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, picture.constData(), size_t(picture.size())), ssize_t(picture.size()));
        ::close(fd);
        openWindow();
        QTest::mouseClick(m_w->ui().cmdControl[0], Qt::LeftButton);
        QCOMPARE(rows(), 1);
        const GridModel &grid = m_w->ui().lvwFileList->grid();
        QCOMPARE(grid.cellText(0, ResultColumns::Name), QStringLiteral("caf\uFFFD.jpg"));
        QCOMPARE(grid.cellText(0, ResultColumns::Width), QStringLiteral("640"));
        // The file is removed through the same bytes it was created with.
        QVERIFY(::unlink(path.constData()) == 0);
    }

    void availabilityStateByState()
    {
        makeFiles(3);
        openWindow();
        // At start-up the grid is hidden and the animation shown; Stop, SStop and the Export
        // button are off, the rest on.
        QCOMPARE(Availability::of(m_w->ui()).bits, QStringLiteral("10011011111101"));   // after start-up
        QSignalSpy finished(&m_w->searchRun(), &SearchRun::searchFinished);
        QString during;
        // The timer fires while the click is still being handled, once the run lets the event loop
        // run, and records the state mid-search.
        QTimer::singleShot(0, this, [&] { during = Availability::of(m_w->ui()).bits; });
        m_w->ui().cmdControl[0]->click();
        // During the search (or its first page): Start off, Stop on, everything else locked.
        QVERIFY2(during == QStringLiteral("01000100000001") || during == QStringLiteral("01000000000001"),
                 qPrintable(during));
        // After 3 files: Export on, Previous and Next off because one page holds all, the grid
        // shown and the animation hidden.
        QCOMPARE(Availability::of(m_w->ui()).bits, QStringLiteral("10111011001110"));   // after a search
        QCOMPARE(m_w->state().StopRequested, false);
        QCOMPARE(m_w->ui().ShockwaveFlash1->isPlaying(), false);
        // The window rebuilds the highlight list on it (TestFrmMain checks the list).
        QCOMPARE(finished.count(), 1);
    }

    void menuCommandsRunTheSameSearch()
    {
        makeFiles(3);
        openWindow();
        // The menu action runs the same search as the Start button and leaves the menu pair idle
        // afterwards.
        m_w->ui().SSearch->trigger();
        QCOMPARE(rows(), 3);
        QVERIFY(m_w->ui().SSearch->isEnabled());
        QVERIFY(!m_w->ui().SStop->isEnabled());
    }

    void automaticSearch()
    {
        makeFiles(2);
        QDir(m_tree->path()).mkdir(QStringLiteral("sub"));
        makeFiles(4, m_tree->filePath(QStringLiteral("sub")));
        openWindow();
        // Choosing a folder in the folder list copies it into the path box and, with subfolders
        // left out, searches it at once: the 4 files of sub, not the 2 above it.
        m_w->ui().dirSource->setPath(m_tree->filePath(QStringLiteral("sub")));
        QCOMPARE(m_w->ui().txtSearchPath->text(), m_tree->filePath(QStringLiteral("sub")));
        QCOMPARE(rows(), 4);
        QCOMPARE(range(), QStringLiteral("1-4"));
        QVERIFY(m_w->ui().cmdControl[0]->isEnabled());

        // With subfolders included only the path box follows.
        m_w->ui().chkRecursive->setChecked(true);
        m_w->ui().dirSource->setPath(m_tree->path());
        QCOMPARE(m_w->ui().txtSearchPath->text(), m_tree->path());
        // Still the earlier 4 rows: no new search ran, or the 6 files of both folders would show.
        QCOMPARE(rows(), 4);
    }

    void typedPathRefused()
    {
        openWindow();
        QLineEdit *box = m_w->ui().txtSearchPath;
        // The focus events go straight to the box, so it sees a visit and a departure without the
        // window being active.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        box->setText(QStringLiteral("/no/such/folder"));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
        // Leaving with a missing folder raises one warning naming the typed path, puts the last
        // accepted path back with the caret at its end and leaves the folder list as it was.
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, QMessageBox::Warning);
        QCOMPARE(shown[0].title, QStringLiteral("Quillfen"));
        QVERIFY2(shown[0].text.contains(QStringLiteral("/no/such/folder")), qPrintable(shown[0].text));
        QCOMPARE(box->text(), m_tree->path());
        QCOMPARE(box->cursorPosition(), box->text().size());
        QCOMPARE(m_w->ui().dirSource->path(), m_tree->path());
    }

    // The same refusal as the user meets it: the focus leaves the box for another control,
    // the warning shows, and the focus comes back with the caret after the last character
    // and nothing selected, so the next key adds to the path instead of wiping it.
    void typedPathRefusedKeepsTheCaretAtTheEnd()
    {
        openWindow();
        QApplication::setActiveWindow(&m_w->w.window);
        QVERIFY(QTest::qWaitForWindowActive(&m_w->w.window));
        QLineEdit *box = m_w->ui().txtSearchPath;
        // The focus starts elsewhere so the tab into the box is a real visit.
        m_w->ui().cboSearchCriteria->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), m_tree->path());   // a visit selects the path...
        QTest::keyClicks(box, QStringLiteral("/no/such/folder"));   // ...so typing replaces it
        m_w->ui().cboSearchCriteria->setFocus(Qt::TabFocusReason);

        QCOMPARE(Dialogs::takeShown().size(), 1);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->text(), m_tree->path());
        QCOMPARE(box->hasSelectedText(), false);
        QCOMPARE(box->cursorPosition(), box->text().size());
        QTest::keyClick(box, Qt::Key_Slash);
        QCOMPARE(box->text(), m_tree->path() + QLatin1Char('/'));

        // The window regaining the focus, as it does when the real message box closes, is
        // no new visit either.
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &in);
        QCOMPARE(box->hasSelectedText(), false);
    }

    // Typing in the pattern box keeps exactly the typed text: the history only scrolls.
    void patternBoxDoesNotCompleteTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a pattern list going on") << "*.doc,";
        QTest::newRow("the start of a pattern") << "*.";
        QTest::newRow("another case") << "*.D";
    }
    void patternBoxDoesNotCompleteTheTypedText()
    {
        QFETCH(QString, typed);
        openWindow();
        QComboBox *box = m_w->ui().cboSearchCriteria;
        // Each typed text is a prefix, in some letter case, of an entry here, so any completion
        // would show as changed or selected text.
        box->clear();
        box->addItems({QStringLiteral("*.doc,*.xls"), QStringLiteral("*.*"), QStringLiteral("*.doc")});
        box->setEditText(QString());
        QApplication::setActiveWindow(&m_w->w.window);
        QVERIFY(QTest::qWaitForWindowActive(&m_w->w.window));
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(box->lineEdit(), typed);
        QCOMPARE(box->currentText(), typed);
        QCOMPARE(box->lineEdit()->hasSelectedText(), false);
    }

    void patternHistory()
    {
        openWindow();
        QComboBox *box = m_w->ui().cboSearchCriteria;
        box->clear();
        box->addItems({QStringLiteral("*.xls"), QStringLiteral("*.doc"), QStringLiteral("*.tif")});
        auto typeAndLeave = [box](const QString &text) {
            box->setEditText(text);
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(box, &out);
        };
        // "*.DOC" differs from "*.doc" only in case and is not added; " *.doc" differs by its
        // leading blank and is appended; a text of blanks alone is not added.
        typeAndLeave(QStringLiteral("*.DOC"));
        QCOMPARE(box->count(), 3);
        typeAndLeave(QStringLiteral(" *.doc"));
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->itemText(3), QStringLiteral(" *.doc"));
        typeAndLeave(QStringLiteral("   "));
        QCOMPARE(box->count(), 4);

        box->setEditText(QStringLiteral("TIF"));
        QCOMPARE(box->currentText(), QStringLiteral("TIF"));   // the text is left as typed

        // Typing scrolls the open history list to the first entry holding the text, in any
        // case; a text no entry holds leaves the list where it is.
        for (int i = 0; i < 30; ++i)
            box->addItem(QStringLiteral("*.e%1").arg(i, 2, 10, QLatin1Char('0')));
        box->showPopup();
        QAbstractItemView *view = box->view();
        // The entry under a point just inside the view's top-left corner is the first visible one.
        auto topRow = [view] { return view->indexAt(QPoint(2, 2)).row(); };
        // "E12" is first held by "*.e12" at index 4 + 12 = 16, which becomes the top row; later,
        // "*.e0" is first held by "*.e00" at index 4.
        box->setEditText(QStringLiteral("E12"));
        QCOMPARE(topRow(), 16);
        box->setEditText(QStringLiteral("nothing like it"));
        QCOMPARE(topRow(), 16);
        box->setEditText(QStringLiteral("*.e0"));
        QCOMPARE(topRow(), 4);
        box->hidePopup();
    }

    void dateFieldEnablesPickers()
    {
        openWindow();
        m_w->ui().cboDateFields->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so
        // the signal is emitted by hand to reach the handler.
        Q_EMIT m_w->ui().cboDateFields->activated(2);
        QVERIFY(m_w->ui().dtpFrom->isEnabled() && m_w->ui().dtpTo->isEnabled());
        m_w->ui().dtpFrom->setDate(QDate(2003, 3, 10));
        m_w->ui().cboDateFields->setCurrentIndex(0);
        Q_EMIT m_w->ui().cboDateFields->activated(0);
        QVERIFY(!m_w->ui().dtpFrom->isEnabled() && !m_w->ui().dtpTo->isEnabled());
        // Disabling the pickers keeps the date already set in them.
        QCOMPARE(m_w->ui().dtpFrom->date(), QDate(2003, 3, 10));
    }
};

QTEST_MAIN(TestSearchRun)
#include "TestSearchRun.moc"
