/*
 * Tests the main window as a whole: the captions, tips and states of its controls, its lists and
 * menus, the grid at start-up, the "/I" icon switch, the search-history file, the close guard
 * during a run, the resets after a dialog, and the links between search, review and refresh.
 * Before each test, init scripts the program folder and deletes the history file, so every test
 * builds its own FrmMain from the same start. Message boxes are scripted: a test sets the next
 * answer with Dialogs::setNextAnswer and later collects what was shown with Dialogs::takeShown.
 * Some tests call Form_Activate directly, because several settings only take their final values
 * once the window is active.
 */
#include "app/gui/FrmMain.h"
#include "import/gui/FrmImport.h"
#include "import/gui/ImportRun.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemIconList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/GridImageListGuard.h"

#include "support/Strings.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test slot builds its own window. m_programFolder is the folder handed to
// WindowTest::scriptProgram, and the history file these tests read and write lives there.
class TestFrmMain : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;

    // The history file of search criteria. init deletes it, so a window starts without one unless
    // a test writes it first.
    QString historyPath() const { return m_programFolder.filePath(QStringLiteral("SearchData.dat")); }
    QByteArray history() const
    {
        // The open is not checked. On a file that does not exist, readAll returns an empty array,
        // so closeGuard checks QFile::exists separately from the contents.
        QFile f(historyPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private Q_SLOTS:
    void init()
    {
        // Runs before every test function. Deleting the history here keeps one test's saved
        // criteria from reaching the next.
        WindowTest::scriptProgram(m_programFolder);
        QFile::remove(historyPath());
    }

    void controls_data()
    {
        // Each row gives the state after show and Form_Activate: the shown text (label text,
        // button text, group title or date text), the tool tip, and the enabled and visible flags.
        // The flags default to true.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        // The row's name doubles as its data tag, so a failure names the control.
        auto row = [](const char *name, const char *caption, const char *tip, bool enabled = true, bool visible = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << QString::fromLatin1(tip) << enabled << visible;
        };
        // Captions are compared exactly, with their blanks and '&' mnemonics, such as the trailing
        // blank in "S&tart " and the run of blanks in lblDateSearch.
        row("lblSearchPath", "Search &Path :", "");
        row("cmdSelectPath", "...", "Select Search path...");
        row("lblDataLimit", "Data Limit", "");
        row("cmdClear", "&Clear Result Screen", "");
        row("FraSelectPath", "Select Search Path", "");
        row("chkRecursive", "&Include SubFolders", "Check For search in subfolders also");
        row("SilderBar", "", "Double Clik to Expand Search Result Window And Mouse down and move for change distance between window");
        row("fraSearchResult", "Search Result", "");
        // The grid stays hidden until a search fills it.
        row("lvwFileList", "", "", true, false);
        row("ShockwaveFlash1", "", "");
        row("lblTotalFiles", " Total Files : 0", "");
        row("lblSearchTime", "", "");
        row("lblExporting", "Total Files Exported :  0", "");
        row("FraSearch", "Search Criteria", "");
        row("chkSelectall", "Select &All", "To Select All Rows in the ListBox");
        row("lblhlight", "&Highlight", "");
        row("cboExt", "", "To select single file extension  group");
        row("lblDateSearch", "Between                                           And", "");
        // Both date pickers stay disabled while the date field is "None".
        // activationResetsAfterADialog shows that choosing a field enables them.
        row("dtpFrom", "03/23/2003", "", false);
        row("dtpTo", "03/23/2003", "", false);
        row("lblFileName", "", "");
        row("cmdControl0", "S&tart ", "Start Search");
        // Stop and Export start disabled, and Start and Import enabled, which matches
        // RunScope::setRunCommands(false).
        row("cmdControl1", "St&op ", "Stop Search", false);
        row("cmdControl2", "&Export", "Export Meta Data", false);
        row("cmdControl3", "&Import", "Import Text File");
        row("cmdNavigate0", "&Previous", "");
        row("cmdNavigate1", "&Next", "");
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        // No command-line arguments, so the window neither opens a folder nor reads an icon
        // switch.
        FrmMain window({});
        window.show();
        window.Form_Activate();

        QWidget *w = nullptr;
        // The button groups are found by name and by their "index" property, not by findChild
        // alone, since several buttons share one object name.
        if (name.startsWith(QLatin1String("cmdControl")) || name.startsWith(QLatin1String("cmdNavigate"))) {
            // Groups of like buttons share one name and are told apart by their index.
            const QString group = name.left(name.size() - 1);
            const int index = name.right(1).toInt();
            // If two buttons carried the same index, the last one found would win. The comparison
            // below then checks that the result is the one held in the ui array.
            for (QPushButton *b : window.findChildren<QPushButton *>(group)) {
                if (b->property("index").toInt() == index)
                    w = b;
            }
            QCOMPARE(w, group == QLatin1String("cmdControl") ? static_cast<QWidget *>(window.ui().cmdControl[index])
                                                              : static_cast<QWidget *>(window.ui().cmdNavigate[index]));
        } else {
            w = window.findChild<QWidget *>(name);
        }
        QVERIFY2(w, qPrintable(name));

        // The text is read by widget type. Combo boxes, the grid, the splitter bar and the
        // animation match none of the casts and give an empty string, so their caption column must
        // be empty.
        QString text;
        // QLabel is tried before QAbstractButton. Check boxes are QAbstractButtons, so their text
        // is read in the second branch.
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        else if (auto *d = qobject_cast<QDateEdit *>(w))
            text = d->text();
        QCOMPARE(text, caption);
        QCOMPARE(w->toolTip(), toolTip);
        QCOMPARE(w->isEnabled(), enabled);
        // isVisible is only true for a shown window, which is why the window is shown before
        // anything is compared.
        QCOMPARE(w->isVisible(), visible);
    }

    void listsAndInitialContents()
    {
        // Each check here is made on the constructed window, before show, except the ones after
        // Form_Activate below.
        FrmMain window({});
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillfen"));
        QStringList limits;
        for (int i = 0; i < window.ui().cboLimit->count(); ++i)
            limits << window.ui().cboLimit->itemText(i);
        QCOMPARE(limits, (strings("50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000",
                                  "2000", "3000", "5000", "10000")));
        // The data limit is "50" after construction and becomes "5000" once activated, so the two
        // values are checked at different moments.
        QCOMPARE(window.ui().cboLimit->currentText(), QStringLiteral("50"));   // after the load...
        QStringList dates;
        for (int i = 0; i < window.ui().cboDateFields->count(); ++i)
            dates << window.ui().cboDateFields->itemText(i);
        QCOMPARE(dates, (strings("None", "Modified", "Created", "Accessed")));
        QCOMPARE(window.ui().dtpFrom->date(), QDate(2003, 3, 23));
        QCOMPARE(window.ui().dtpFrom->displayFormat(), QStringLiteral("MM/dd/yyyy"));
        // The path box mirrors the folder list's path at start.
        QCOMPARE(window.ui().txtSearchPath->text(), window.ui().dirSource->path());
        QVERIFY(window.ui().cboSearchCriteria->isEditable());
        QCOMPARE(window.ui().cboExt->count(), 0);
        QCOMPARE(window.ui().ProgressBar1->value(), 0);
        // A QProgressBar whose maximum is 0 shows a busy indicator. A positive maximum means a
        // plain bar at 0.
        QVERIFY(window.ui().ProgressBar1->maximum() > 0);   // not the busy animation
        QCOMPARE(window.ui().chkRecursive->isChecked(), false);
        QCOMPARE(window.ui().ShockwaveFlash1->isPlaying(), false);

        window.show();
        window.Form_Activate();
        QCOMPARE(window.ui().cboLimit->currentText(), QStringLiteral("5000"));   // ...and once active
        QCOMPARE(window.ui().cboDateFields->currentText(), QStringLiteral("None"));
        QCOMPARE(window.ui().drvTarget->currentVolume().rootPath, QStringLiteral("/"));
    }

    void menus()
    {
        // Menus are checked on a window that is never shown or activated.
        FrmMain window({});
        // Qt reports a hidden action as disabled too.
        struct Item { const char *name; const char *caption; bool enabled; bool visible; };
        // Each top menu lists its items in order as object name, caption, enabled and visible. An
        // empty name stands for a separator. In the View menu, "sep3" and the second "&Delete
        // Files" are hidden, so they also read as disabled.
        const QList<QPair<const char *, QList<Item>>> expected = {
            {"&File", {{"SSearch", "&Start Search", true, true}, {"SStop", "St&op ", false, true},
                       {"import", "&Import Text File", true, true}, {"Export", "&Export Meta Data", true, true},
                       {"", "", true, true}, {"Exit", "E&xit", true, true}}},
            {"&Edit", {{"RA", "&Read-Only Attributes", true, true}, {"Delete1", "&Delete Files", true, true},
                       {"SelectAll", "Select &All", true, true}}},
            {"&View", {{"Cont", "Conta&ining Folder", true, true}, {"OPen", "&Open", true, true},
                       {"ResizeCols", "&Resize Columns", true, true}, {"Grid", "&Grid", true, true},
                       {"sep3", "", false, false}, {"Delete2", "&Delete Files", false, false},
                       {"clsResult", "&Clear Results Screen", true, true}}},
            {"&Help", {{"IntSuppage", "&Internet Support Page", true, true},
                       {"ReportBug", "&Report Quillfen Bug", true, true}, {"mnuHelp", "&Help", true, true},
                       {"", "", true, true}, {"about", "&About QUILLFEN", true, true}}},
        };
        const QList<QAction *> top = window.menuBar()->actions();
        QCOMPARE(top.size(), expected.size());
        // The menus' object names differ from their captions, so both are checked: "&View" is the
        // menu named "Sys", and "&Help" the one named "Support".
        const QStringList menuNames = strings("File", "Edit", "Sys", "Support");
        for (int m = 0; m < top.size(); ++m) {
            QCOMPARE(top[m]->text(), QString::fromLatin1(expected[m].first));
            QCOMPARE(top[m]->menu()->objectName(), menuNames[m]);
            const QList<QAction *> items = top[m]->menu()->actions();
            QCOMPARE(items.size(), expected[m].second.size());
            for (int i = 0; i < items.size(); ++i) {
                const Item &want = expected[m].second[i];
                // A separator is only checked for being one, since its name and text are empty.
                if (QByteArray(want.name).isEmpty()) {
                    QVERIFY(items[i]->isSeparator());
                    continue;
                }
                QCOMPARE(items[i]->objectName(), QString::fromLatin1(want.name));
                QCOMPARE(items[i]->text(), QString::fromLatin1(want.caption));
                // QVERIFY2 passes the item name, so a failing comparison reports which item it
                // was.
                QVERIFY2(items[i]->isEnabled() == want.enabled, want.name);
                QCOMPARE(items[i]->isVisible(), want.visible);
            }
        }
        QCOMPARE(window.ui().mnuHelp->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        // "&Read-Only Attributes" carries two entries of its own, Add and Remove, in that order.
        const QList<QAction *> readOnly = window.ui().RA->actions();
        QCOMPARE(readOnly.size(), 2);
        QCOMPARE(readOnly[0]->text(), QStringLiteral("&Add"));
        QCOMPARE(readOnly[1]->text(), QStringLiteral("&Remove"));
    }

    void gridAfterStartUp()
    {
        FrmMain window({});
        window.show();
        const GridModel &grid = window.ui().lvwFileList->grid();
        // The grid has 42 columns and no rows before any search.
        QCOMPARE(grid.columns(), 42);
        QCOMPARE(grid.rows(), 0);
        // The last column (index 41) has width zero. Asking for the text of column 42, which is
        // out of range, gives an empty string instead of failing.
        QCOMPARE(window.ui().lvwFileList->header()->sectionSize(41), 0);
        QCOMPARE(grid.columnText(42), QString());
        QVERIFY(window.ui().lvwFileList->header()->sectionSize(0) > 0);

        // The program-wide icon list stays attached: later attempts are refused.
        QCOMPARE(window.ui().lvwFileList->smallImageList(), GetSystemImageList());
        // Once the program-wide system icon list is attached, both ways of setting a small image
        // list return nullptr. The list attached afterwards is still the system one.
        QCOMPARE(SetGridImageList(*window.ui().lvwFileList, nullptr, GridImageListKind::Small), nullptr);
        QCOMPARE(window.ui().lvwFileList->setSmallImageList(nullptr), nullptr);
        QCOMPARE(window.ui().lvwFileList->smallImageList(), GetSystemImageList());
    }

    // Only the first argument is tested for the switch, in either case. The second argument is the
    // icon path, and anything after it is ignored. A missing file gives one warning that names the
    // path.
    void commandLineIcon_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("iconSet");
        QTest::addColumn<QString>("warning");   // the missing path named in the warning, if any
        QTest::newRow("lower-case switch with an icon file") << strings("/i", "ICON") << true << "";
        QTest::newRow("upper-case switch") << strings("/I", "ICON") << true << "";
        QTest::newRow("switch alone") << strings("/I") << false << "";
        QTest::newRow("other first word") << strings("/X", "ICON") << false << "";
        QTest::newRow("no arguments") << QStringList{} << false << "";
        QTest::newRow("further words ignored") << strings("/I", "ICON", "more") << true << "";
        QTest::newRow("missing file") << strings("/I", "/nonexistent/app.ico") << false << "/nonexistent/app.ico";
        // The path is cut at its first blank even though it arrives as a single argument, so
        // "/nonexistent/my icon.png" is reported as "/nonexistent/my".
        QTest::newRow("path with a space is cut at it")
            << strings("/I", "/nonexistent/my icon.png") << false << "/nonexistent/my";
    }
    void commandLineIcon()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, iconSet);
        QFETCH(QString, warning);
        // A 16 by 16 red image is written into the program folder, and ICON in the arguments is
        // replaced by its path. A red middle pixel on the window icon is taken as proof that the
        // icon was set.
        const QString icon = m_programFolder.filePath(QStringLiteral("app.png"));
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(icon));
        for (QString &a : arguments)
            a.replace(QLatin1String("ICON"), icon);

        FrmMain window(arguments);
        // The warning appears while the constructor runs, so it is collected right after
        // construction.
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        if (warning.isEmpty()) {
            QCOMPARE(shown.size(), 0);
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].title, QStringLiteral("Vantry Ver 1.0"));
            QCOMPARE(shown[0].icon, QMessageBox::Warning);
            QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            // The text is compared exactly, including the newline and the run of blanks before the
            // second line.
            QCOMPARE(shown[0].text, QStringLiteral("Icon File \"") + warning
                                        + QStringLiteral("\" not found \n          Application use its Icon"));
        }
        const QImage shownIcon = window.windowIcon().pixmap(16, 16).toImage();
        QCOMPARE(!shownIcon.isNull() && shownIcon.pixelColor(8, 8) == QColor(Qt::red), iconSet);
    }

    // The warning shows while the window is still being built and not yet on screen: it
    // stands in the middle of the screen, not wherever the unshown window would be.
    void missingIconWarningCentredOnTheScreen()
    {
        // A real message box is let through here. It blocks the constructor, so a timer polls
        // every 10 ms for the active modal box. Once the box is visible, the timer records the
        // box's frame and whether it has a parent, then clicks OK so construction can finish.
        Dialogs::setScripted(false);
        QPointer<QMessageBox> box;
        QRect shownAt;
        bool parentless = false;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            shownAt = box->frameGeometry();
            parentless = !box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        answer.start();
        FrmMain window(strings("/I", "/nonexistent/app.ico"));
        // Scripting is switched back on straight after construction, so later tests get scripted
        // dialogs again.
        Dialogs::setScripted(true);
        QVERIFY(!shownAt.isNull());
        QVERIFY(parentless);
        const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Allows 2 pixels of difference, measured as a Manhattan distance, between the box's
        // centre and the centre of the primary screen's available area.
        QVERIFY2((shownAt.center() - middle).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(shownAt.center().x()).arg(shownAt.center().y())));
    }

    void historyLoadedAndSaved()
    {
        QFile f(historyPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The history has three lines with CRLF endings and an empty middle line. The combo box
        // keeps the empty entry at index 1, and the first line becomes the current text.
        f.write("*.doc\r\n\r\n*.xls, *.ppt\r\n");
        f.close();
        {
            FrmMain window({});
            QCOMPARE(window.ui().cboSearchCriteria->count(), 3);
            QCOMPARE(window.ui().cboSearchCriteria->itemText(1), QString());
            QCOMPARE(window.ui().cboSearchCriteria->currentText(), QStringLiteral("*.doc"));
            window.show();
            // Closing saves the list back. The bytes written must equal the bytes read, CRLFs and
            // the empty line included.
            QVERIFY(window.close());
        }
        QCOMPARE(history(), QByteArray("*.doc\r\n\r\n*.xls, *.ppt\r\n"));

        QFile::remove(historyPath());
        {
            FrmMain window({});
            // Without a history file, the criteria start as "*.*". The file is created during
            // construction, and "*.*" is written on close.
            QCOMPARE(window.ui().cboSearchCriteria->currentText(), QStringLiteral("*.*"));
            QVERIFY(QFile::exists(historyPath()));
            window.ui().Exit->trigger();   // Exit goes through the same close
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(history(), QByteArray("*.*\r\n"));
    }

    void closeGuard()
    {
        // Shown, because a close is only refused or accepted for a visible window.
        FrmMain window({});
        window.show();
        QSignalSpy terminated(&window, &FrmMain::terminated);

        // A run is active: Start is disabled and nobody asked it to stop.
        window.state().StopRequested = false;
        window.ui().cmdControl[0]->setEnabled(false);

        Dialogs::setNextAnswer(QMessageBox::No);
        // Answering No refuses the close and leaves StopRequested false, so the run goes on.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(window.state().StopRequested, false);
        QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Quillfen"));
        QCOMPARE(shown[0].icon, QMessageBox::Information);
        QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(shown[0].text, QStringLiteral("You can't close this application during searching or Exporting\n\n"
                                               "      Press 'Yes' to stop searching\n"
                                               "      Press 'No' to continue searching"));

        Dialogs::setNextAnswer(QMessageBox::Yes);
        // Answering Yes only sets StopRequested. The close is still refused and nothing emits
        // terminated, because the run itself decides when it stops.
        QVERIFY(!window.close());   // the run decides when it stops; the window stays
        QVERIFY(window.isVisible());
        QCOMPARE(window.state().StopRequested, true);
        QCOMPARE(Dialogs::takeShown().size(), 1);
        QCOMPARE(terminated.count(), 0);
        // The history file was created at load but stays empty until a close succeeds.
        QCOMPARE(QFile::exists(historyPath()), true);   // created at load...
        QCOMPARE(history(), QByteArray());               // ...but not yet saved

        // Once stop was asked for, the window closes without a question.
        QVERIFY(window.close());
        QCOMPARE(Dialogs::takeShown().size(), 0);
        QCOMPARE(terminated.count(), 1);
        QCOMPARE(history(), QByteArray("*.*\r\n"));
    }

    void idleCloseAsksNothing()
    {
        FrmMain window({});
        window.show();
        // Start is enabled by default and StopRequested is cleared, so nothing counts as running
        // and the close asks nothing.
        window.state().StopRequested = false;   // after a run: Start is enabled again
        QVERIFY(window.close());
        QCOMPARE(Dialogs::takeShown().size(), 0);
    }

    // Closing one of the program's own dialog windows resets the date field and the data
    // limit, once the command that showed it has gone on; a message box resets nothing.
    void activationResetsAfterADialog_data()
    {
        // command is the object name of the QAction to trigger, and closeButton is the object name
        // of the button that closes the dialog it opens.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("closeButton");
        QTest::newRow("About, OK") << "about" << "cmdOk";
        QTest::newRow("field chooser, Cancel") << "Export" << "cmdCancel";
    }
    void activationResetsAfterADialog()
    {
        QFETCH(QString, command);
        QFETCH(QString, closeButton);
        FrmMain window({});
        window.show();
        window.Form_Activate();
        // The limit and the date field are set away from their activation values, so a reset can
        // be seen.
        window.ui().cboLimit->setCurrentText(QStringLiteral("100"));
        window.ui().cboDateFields->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which is only sent on user choice. The signal
        // is emitted by hand so the window enables the date pickers.
        Q_EMIT window.ui().cboDateFields->activated(2);
        QVERIFY(window.ui().dtpFrom->isEnabled());

        // A message box is no window of the program's own: nothing is reset.
        QDialog plain(&window);
        // A QDialog that is not one of the program's own windows is shown and hidden. The limit
        // must stay at "100".
        plain.show();
        plain.hide();
        QCoreApplication::processEvents();
        QCOMPARE(window.ui().cboLimit->currentText(), QStringLiteral("100"));

        bool closed = false;
        QTimer poll;
        // The poll clicks the named button once on whatever modal dialog is active. The closed
        // flag keeps it from clicking again while the dialog goes away.
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            auto *button = dialog ? dialog->findChild<QPushButton *>(closeButton) : nullptr;
            if (!button || closed)
                return;
            closed = true;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        poll.start(10);
        QAction *action = window.findChild<QAction *>(command);
        QVERIFY(action);
        // The dialog runs modally, so trigger only returns after the poll has closed it.
        action->trigger();   // returns once the dialog is closed
        poll.stop();
        QVERIFY(closed);
        // Right after the command returns, nothing has been reset yet. The reset arrives later
        // through the event loop, which is why QTRY_COMPARE waits for "5000".
        QCOMPARE(window.ui().cboLimit->currentText(), QStringLiteral("100"));   // not in the middle of a command...
        QTRY_COMPARE(window.ui().cboLimit->currentText(), QStringLiteral("5000"));   // ...but right after it
        QCOMPARE(window.ui().cboDateFields->currentText(), QStringLiteral("None"));
        QVERIFY(!window.ui().dtpFrom->isEnabled());
        QVERIFY(!window.ui().dtpTo->isEnabled());
        // The date field goes back to "None" and both pickers are disabled, but their dates keep
        // the value they had.
        QCOMPARE(window.ui().dtpFrom->date(), QDate(2003, 3, 23));   // dates stay as they were
    }

    // The links between the handlers: the highlight list after a search and after a review,
    // and a refresh asked for by a file command.
    void searchFillsTheHighlightListAndARefreshSearchesAgain()
    {
        QTemporaryDir tree;
        const QString vanished = tree.filePath(QStringLiteral("vanished.txt"));
        // Four empty files: opening each for writing creates it. Two differ only in the case of
        // the extension.
        for (const char *name : {"a.doc", "b.DOC", "c.jpg", "vanished.txt"}) {
            QFile f(tree.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FrmMain window({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Form_Activate();
        // The test names the folder, a limit of 50 and the criteria "*.*". Start is then clicked.
        WindowTest::nameFolder(window.ui(), tree.path(), QStringLiteral("50"), QStringLiteral("*.*"));
        QTest::mouseClick(window.ui().cmdControl[0], Qt::LeftButton);
        ResultsGrid &view = *window.ui().lvwFileList;
        // All four rows are present as soon as the click returns.
        QCOMPARE(view.grid().rows(), 4);

        // Nothing is highlighted after a search until an entry is picked.
        QStringList entries;
        for (int i = 0; i < window.ui().cboExt->count(); ++i)
            entries << window.ui().cboExt->itemText(i);
        // "a.doc" and "b.DOC" give one entry, "Doc". Entries come out with a capital first letter,
        // once per extension. No entry is selected after a search.
        QCOMPARE(entries, strings("Doc", "Jpg", "Txt"));
        QCOMPARE(window.ui().cboExt->currentIndex(), -1);
        QCOMPARE(window.ui().cboExt->currentText(), QString());

        // A review rebuilds the list from its rows; a review of no links empties it.
        QTemporaryDir lists;
        // Each review writes a list file with a "Url to File" header and one path per line, and
        // scripts the file dialog to return that file. It then clicks Import, which is
        // cmdControl[3]. The zero-delay timer clicks the first button of the import dialog once
        // the event loop runs inside that modal dialog.
        const auto review = [&](const QStringList &paths) {
            const QString list = TestFiles::write(lists.filePath(QStringLiteral("links.txt")),
                                                  (QStringLiteral("Url to File\n") + paths.join(QLatin1Char('\n'))).toUtf8());
            Dialogs::setNextFileName(list);
            QTimer::singleShot(0, this, [&window] { window.importRun().dialog().cmdControl[0]->click(); });
            window.ui().cmdControl[3]->click();
            entries.clear();
            for (int i = 0; i < window.ui().cboExt->count(); ++i)
                entries << window.ui().cboExt->itemText(i);
        };
        review({tree.filePath(QStringLiteral("c.jpg"))});
        QCOMPARE(view.grid().rows(), 1);
        QCOMPARE(entries, strings("Jpg"));
        QCOMPARE(window.ui().cboExt->currentIndex(), -1);
        // A list with only its header loads no links, and the highlight list is left empty.
        review({});
        QCOMPARE(entries, QStringList());

        // Searched again, the window starts from the tree.
        QTest::mouseClick(window.ui().cmdControl[0], Qt::LeftButton);
        QCOMPARE(view.grid().rows(), 4);

        // The containing folder of a file gone since: Yes runs the Start command, which
        // lists the tree afresh.
        int row = -1;
        // The test finds the grid row of vanished.txt by its native path, deletes the file from
        // disk, then clicks the row to select it before asking for its containing folder.
        for (int r = 0; r < view.grid().rows(); ++r) {
            if (view.grid().rowNativePath(r) == QFile::encodeName(vanished))
                row = r;
        }
        QVERIFY(row >= 0);
        QVERIFY(QFile::remove(vanished));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.grid().index(row, 0)).center());
        Dialogs::setNextAnswer(QMessageBox::Yes);
        // The file is gone, so the command asks a question. Yes runs Start, which rescans the
        // tree. QTRY_COMPARE waits for the rescan to leave three rows, none of them the deleted
        // file.
        window.ui().Cont->trigger();
        QTRY_COMPARE(view.grid().rows(), 3);
        for (int r = 0; r < view.grid().rows(); ++r)
            QVERIFY(view.grid().rowNativePath(r) != QFile::encodeName(vanished));
    }
};

// Builds the QApplication and runs every private slot, with init before each one.
QTEST_MAIN(TestFrmMain)
#include "TestFrmMain.moc"
