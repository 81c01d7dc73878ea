/*
 * Drives the main window's export command end to end, from a real search through the field chooser
 * and save dialog to the files written. Each test starts from a fresh window, its search and its
 * export command, and a fresh folder of empty files, all made in init and dropped in cleanup. A
 * zero-delay timer answers the chooser once its modal loop runs, and Dialogs is given the next
 * save name in advance. Checks read the files written, the dialogs Dialogs recorded, and the
 * controls afterwards. Some tests swap PATH to hide or fake the spreadsheet converter and restore
 * it after the click.
 */
#include "export/gui/DlgChoosefields.h"
#include "export/gui/ExportCommand.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/ResultsGrid.h"
#include "search/FoundFiles.h"
#include "search/gui/SearchRun.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"

#include "support/Strings.h"
#include "support/TestFiles.h"
#include "support/WidgetFit.h"
#include "support/WindowParts.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The program folder lives as long as the test object; the file tree and the window parts are
// rebuilt for every test function.
class TestExportCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    // Rebuilt in init, so each search finds only the files written by the current test.
    std::unique_ptr<QTemporaryDir> m_tree;
    // The controls with the export command, and the search that finds what it exports.
    struct Parts
    {
        // Declared first, so it is built before the search and the command, which take references
        // into it; members are built in declaration order.
        WindowParts w;
        // Shares ui, state and scope with the command below, so an export sees the rows this
        // search put in the grid.
        SearchRun search{w.ui, w.state, w.scope, &w.window};
        // Built with the same window as its parent, so its message boxes and chooser are modal
        // over that window.
        ExportCommand command{w.ui, w.state, w.scope, &w.window};
        FrmMainUi &ui() { return w.ui; }
        ExportCommand &exportCommand() { return command; }
    };
    // cleanup resets this before the tree, so the window and its grid go before the folder they
    // list.
    std::unique_ptr<Parts> m_w;

    // Answers the chooser when it shows: the action gets the dialog, then it is closed with
    // Ok or Cancel.
    void whenChooserShows(std::function<void(DlgChoosefields &)> action, bool ok)
    {
        // The zero-delay timer fires only when an event loop runs, which is inside the chooser's
        // modal loop started by the click that follows; by then the chooser is the active modal
        // widget.
        QTimer::singleShot(0, &m_w->w.window, [action, ok] {
            auto *chooser = qobject_cast<DlgChoosefields *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            action(*chooser);
            (ok ? chooser->cmdOK : chooser->cmdCancel)->click();
        });
    }
    // Writes count empty files named f plus a four-digit number (file 12 is f0012.txt), then
    // searches the tree for *.txt with the given row limit.
    void searchFiles(int count, const QString &limit = QStringLiteral("50"))
    {
        for (int i = 1; i <= count; ++i) {
            QFile f(QStringLiteral("%1/f%2.txt").arg(m_tree->path()).arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Recursive is ticked while the folder is set and cleared before the search, so the search
        // itself runs on the top folder only.
        m_w->ui().chkRecursive->setChecked(true);
        m_w->ui().dirSource->setPath(m_tree->path());
        m_w->ui().chkRecursive->setChecked(false);
        m_w->ui().cboLimit->setCurrentText(limit);
        m_w->ui().cboSearchCriteria->setEditText(QStringLiteral("*.txt"));
        // The first control button starts the search.
        m_w->ui().cmdControl[0]->click();
    }
    // An unopened file reads as empty, so a file that was never written compares unequal to any
    // expected content.
    QByteArray contents(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        m_tree = std::make_unique<QTemporaryDir>();
        m_w = std::make_unique<Parts>();
        // The window is shown so that visibility checks, like those on the file list and the
        // animation, reflect real state.
        m_w->w.window.show();
    }
    void cleanup()
    {
        m_w.reset();
        m_tree.reset();
    }

    // With the main window's font: no option reads "Export Selecte", the title fits a title
    // bar, and nothing covers anything.
    void chooserShowsItsCaptionsWhole()
    {
        // Built directly over the grid, without the export command, so only its layout is checked.
        DlgChoosefields chooser(m_w->ui().lvwFileList->grid(), &m_w->w.window);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        const QStringList clipped = WidgetFit::clippedTexts(&chooser);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        const QStringList overlaps = WidgetFit::overlaps(&chooser);
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QLatin1Char('\n'))));
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        // The title must fit within the window's width when measured in a bold title font; for
        // example, a 300 px window with a 280 px title passes.
        QVERIFY(chooser.width() > QFontMetrics(titleFont).horizontalAdvance(chooser.windowTitle()));
        // The list still spans the window; the options stay in the order designed.
        QVERIFY(chooser.lstchoosefileds->width() >= chooser.width() - 1);
        // The export options sit side by side, and the Option1 options sit one above the other.
        QVERIFY(chooser.optExport[0]->geometry().right() < chooser.optExport[1]->x());
        QVERIFY(chooser.Option1[0]->geometry().bottom() < chooser.Option1[1]->y());
    }

    // Shows the chooser three times: Ok, then Cancel, then once more to see what Cancel left.
    void chooserKeepsChoicesAfterOkAndStartsAfreshAfterCancel()
    {
        searchFiles(2);
        const QString target = m_tree->filePath(QStringLiteral("out.txt"));
        whenChooserShows([](DlgChoosefields &c) {
            QCOMPARE(c.windowTitle(), QStringLiteral("Choose fields to export"));
            // Each of the 41 items carries its one-based column number under UserRole; item 40
            // holds 41.
            QCOMPARE(c.lstchoosefileds->count(), 41);
            QCOMPARE(c.lstchoosefileds->item(0)->text(), QStringLiteral("Title"));
            QCOMPARE(c.lstchoosefileds->item(40)->text(), QStringLiteral("Page Count(TIF)"));
            QCOMPARE(c.lstchoosefileds->item(40)->data(Qt::UserRole).toInt(), 41);
            QVERIFY(c.optExport[0]->isChecked());
            QVERIFY(c.Option1[0]->isChecked());
            for (int i = 0; i < 41; ++i) {
                // Only items 1 and 6 stay ticked, which makes the header Name^Size.
                if (i != 1 && i != 6)
                    c.lstchoosefileds->item(i)->setCheckState(Qt::Unchecked);
            }
            // The second export option is chosen here, so the next showing can prove it was kept.
            c.optExport[1]->setChecked(true);
        }, true);
        // The next save dialog answers with this name.
        Dialogs::setNextFileName(target);
        // The third control button runs the whole export; the click returns only after the
        // chooser, the save dialog and the final message are done.
        m_w->ui().cmdControl[2]->click();
        // The text export goes to the text target path of the chosen name.
        QCOMPARE(contents(m_tree->filePath(QStringLiteral("OUT.TXT"))), QByteArray("Name^Size\r\nf0001.txt^0\r\nf0002.txt^0\r\n"));
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Dialogs::Kind::SaveFile);
        QCOMPARE(shown[0].initialName, QStringLiteral("Result"));
        QCOMPARE(shown[0].filters, (strings("Text File (*.txt)", "Document File (*.doc)")));
        QCOMPARE(shown[0].defaultSuffix, QStringLiteral("txt"));
        // The success message ends with the count of files exported, here the 2 found.
        QCOMPARE(shown[1].text, QStringLiteral("Meta Data Exported Successfully\r\n2"));
        QCOMPARE(shown[1].icon, QMessageBox::Information);
        // Afterwards the progress bar is back at 0, the list is shown, search is enabled, and the
        // second control button is disabled.
        QCOMPARE(m_w->ui().ProgressBar1->value(), 0);
        QVERIFY(m_w->ui().lvwFileList->isVisible());
        QVERIFY(m_w->ui().cmdControl[0]->isEnabled());
        QVERIFY(!m_w->ui().cmdControl[1]->isEnabled());

        // Shown again: the same ticks and options; then Cancel.
        whenChooserShows([](DlgChoosefields &c) {
            // Items 1 and 6 were kept, and their UserRole numbers give columns 2 and 7.
            QCOMPARE(c.choice().columns, (QList<int>{2, 7}));
            QVERIFY(c.optExport[1]->isChecked());
        }, false);
        m_w->ui().cmdControl[2]->click();
        // After Cancel, neither the save dialog nor a message appears.
        QCOMPARE(Dialogs::takeShown().size(), 0);   // no save dialog after Cancel
        QCOMPARE(m_w->ui().lblExporting->text(), QStringLiteral("Files Exported :  0"));
        // Cancel drops the chooser, which is why the next showing starts from the defaults.
        QVERIFY(!m_w->exportCommand().chooser());

        // After a Cancel the chooser starts afresh.
        whenChooserShows([](DlgChoosefields &c) {
            QCOMPARE(c.choice().columns.size(), 41);
            QVERIFY(c.optExport[0]->isChecked());
            QVERIFY(c.Option1[0]->isChecked());
        }, false);
        // The Export menu action opens the chooser just as the button does.
        m_w->ui().Export->trigger();
    }

    // Exports two columns of a five-file search to an .xls workbook through the converter found on
    // PATH.
    void fromASearchToAWorkbook()
    {
        // The typical request: search, select rows, export the chosen columns of the
        // selected rows to a workbook at the chosen name; the text file is gone after it.
        searchFiles(5);
        // Rows 1 and 3 are selected; the message below still counts all 5 files.
        m_w->ui().lvwFileList->setRowSelected(1, true);
        m_w->ui().lvwFileList->setRowSelected(3, true);
        const QString workbook = m_tree->filePath(QStringLiteral("Result.xls"));
        whenChooserShows([](DlgChoosefields &c) {
            // Only the first two items stay ticked.
            for (int i = 2; i < 41; ++i)
                c.lstchoosefileds->item(i)->setCheckState(Qt::Unchecked);
            c.Option1[1]->setChecked(true);
        }, true);
        Dialogs::setNextFileName(workbook);
        m_w->ui().cmdControl[2]->click();
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 2);
        // With the second Option1 chosen, the save dialog offers workbook filters and defaults to
        // xls.
        QCOMPARE(shown[0].filters, (strings("Microsoft Excel File (*.xls)", "Excel Workbook (*.xlsx)")));
        QCOMPARE(shown[0].defaultSuffix, QStringLiteral("xls"));
        QCOMPARE(shown[1].text, QStringLiteral("Meta Data Exported Successfully\r\n5"));
        // A genuine Excel 97-2003 workbook: a compound document.
        QVERIFY(contents(workbook).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
        // The text file written on the way to the workbook is removed once the workbook exists.
        QVERIFY(!QFile::exists(m_tree->filePath(QStringLiteral("RESULT.TXT"))));
        QVERIFY(m_w->ui().cmdControl[0]->isEnabled());
        QVERIFY(m_w->ui().lvwFileList->isVisible());
    }

    // Without LibreOffice an .xls cannot be made, and the message says what can; an .xlsx
    // is written all the same, in place of an older one, and its text file removed.
    void workbookWithoutTheConverter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("written");
        QTest::newRow(".xls") << "Result.xls"
                              << "Microsoft Excel not Found\n\nAn Excel Workbook (*.xlsx) needs no other program: save "
                                 "the export under a name ending in .xlsx."
                              << false;
        // Four files are found, so the .xlsx row expects the count 4.
        QTest::newRow(".xlsx") << "Result.xlsx" << "Meta Data Exported Successfully\r\n4" << true;
    }
    void workbookWithoutTheConverter()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, written);
        QTemporaryDir emptyBin;
        // PATH is set to an empty folder so that no converter can be found; it is restored right
        // after the click.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(emptyBin.path()));
        searchFiles(4);
        const QString workbook = m_tree->filePath(name);
        // The older content shows whether the export replaced the file or left it alone.
        TestFiles::write(workbook, "an older workbook");
        whenChooserShows([](DlgChoosefields &c) { c.Option1[1]->setChecked(true); }, true);
        Dialogs::setNextFileName(workbook);
        m_w->ui().cmdControl[2]->click();
        qputenv("PATH", path);

        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, message);
        // An .xlsx is a ZIP archive, so a written workbook begins with the ZIP local header.
        QCOMPARE(contents(workbook).startsWith("PK\x03\x04"), written);
        QCOMPARE(contents(workbook) == "an older workbook", !written);
        // The text file goes either way: nothing of a failed export to .xls remains.
        QCOMPARE(QDir(m_tree->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("RESULT")), QStringList());
    }

    // Proves that the event loop keeps running while the converter works, with the count label and
    // the animation visible.
    void windowKeepsPaintingWhileTheConverterRuns()
    {
        // A converter that takes a while: it marks that it runs, then writes a workbook.
        QTemporaryDir fakeBin;
        // The fake converter creates this file on start and deletes it at the end, so its
        // existence means the converter is running.
        const QString running = fakeBin.filePath(QStringLiteral("running"));
        // The script takes the value after --outdir and the last argument, then writes into that
        // folder the last argument's base name without .txt, plus .xls.
        TestFiles::writeProgram(fakeBin.filePath(QStringLiteral("soffice")),
                                "#!/bin/sh\n"
                                "touch '" + running.toUtf8() + "'\n"
                                "sleep 1\n"
                                "prev=; for a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
                                "printf '\\320\\317\\021\\340\\241\\261\\032\\341' > \"$out/$(basename \"$last\" .txt).xls\"\n"
                                "rm '" + running.toUtf8() + "'\n");
        const QByteArray path = qgetenv("PATH");
        // The fake folder goes first, so its soffice is found before any real one.
        qputenv("PATH", fakeBin.path().toUtf8() + ':' + path);

        searchFiles(3);
        // What a look at the window finds while the converter runs.
        bool seenRunning = false;
        QString countShown;
        bool animationShown = false;
        QTimer look;
        look.setInterval(20);
        // Polls every 20 ms and records the window's state once, at the first tick that finds the
        // marker file; a tick can only run if the window handles events during the conversion.
        connect(&look, &QTimer::timeout, this, [&] {
            if (seenRunning || !QFile::exists(running))
                return;
            seenRunning = true;
            countShown = m_w->ui().lblExporting->text();
            animationShown = m_w->ui().ShockwaveFlash1->isVisible();
        });
        look.start();
        whenChooserShows([](DlgChoosefields &c) { c.Option1[1]->setChecked(true); }, true);
        Dialogs::setNextFileName(m_tree->filePath(QStringLiteral("Slow.xls")));
        m_w->ui().cmdControl[2]->click();
        qputenv("PATH", path);

        QVERIFY2(seenRunning, "the window handled no event while the converter ran");
        // The label text is compared exactly, leading spaces included.
        QCOMPARE(countShown, QStringLiteral("          Total Files Exported : 3"));
        QVERIFY(animationShown);
        QCOMPARE(Dialogs::takeShown().last().text, QStringLiteral("Meta Data Exported Successfully\r\n3"));
        QVERIFY(QFile::exists(m_tree->filePath(QStringLiteral("Slow.xls"))));
    }

    // With the grid emptied after the search, the export beeps, says so, and keeps the chooser
    // with its choices.
    void emptyGridBeepsAndKeepsTheChooser()
    {
        searchFiles(1);
        m_w->ui().lvwFileList->grid().clearRows();
        // Clears the dialogs recorded so far, so that only the beep and the message are counted.
        Dialogs::clear();
        whenChooserShows([](DlgChoosefields &c) { c.Option1[1]->setChecked(true); }, true);
        m_w->ui().cmdControl[2]->click();
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Dialogs::Kind::Beep);
        QCOMPARE(shown[1].text, QStringLiteral("There is no selected files link to Export Meta Data"));
        QCOMPARE(shown[1].icon, QMessageBox::Information);
        QCOMPARE(shown[1].title, QStringLiteral("Quillfen"));
        // Unlike after Cancel, the chooser survives, and the workbook option stays chosen.
        QVERIFY(m_w->exportCommand().chooser());
        QVERIFY(m_w->exportCommand().chooser()->Option1[1]->isChecked());
    }

    void cancelledSaveDialogWritesNothing()
    {
        searchFiles(1);
        whenChooserShows([](DlgChoosefields &) {}, true);
        // A name of blanks only counts as a cancelled save dialog: nothing is written and no
        // message follows.
        Dialogs::setNextFileName(QStringLiteral("   "));
        m_w->ui().cmdControl[2]->click();
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), 1);   // the save dialog, and no message after it
        QCOMPARE(shown[0].kind, Dialogs::Kind::SaveFile);
        // Both the export and search buttons are enabled again.
        QVERIFY(m_w->ui().cmdControl[2]->isEnabled());
        QVERIFY(m_w->ui().cmdControl[0]->isEnabled());
    }

    // Only item 0 stays ticked, so the file holds just the Title header line; the message still
    // counts the 3 files found.
    void selectedScopeWithNothingSelectedWritesTheHeader()
    {
        searchFiles(3);
        const QString target = m_tree->filePath(QStringLiteral("none.txt"));
        whenChooserShows([](DlgChoosefields &c) {
            for (int i = 1; i < 41; ++i)
                c.lstchoosefileds->item(i)->setCheckState(Qt::Unchecked);
        }, true);
        Dialogs::setNextFileName(target);
        // The selection is cleared after the chooser's answer is queued but before the click runs
        // the export.
        m_w->ui().lvwFileList->clearSelection();
        m_w->ui().cmdControl[2]->click();
        QCOMPARE(contents(m_tree->filePath(QStringLiteral("NONE.TXT"))), QByteArray("Title\r\n"));
        QCOMPARE(Dialogs::takeShown().last().text, QStringLiteral("Meta Data Exported Successfully\r\n3"));
    }

    // With a limit of 1000, every file is found, so only the 500-row boundary decides whether
    // paging is enabled.
    void pagingAfterAnExportFollowsFiveHundred_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("paging");
        QTest::newRow("500 files") << 500 << false;
        QTest::newRow("501 files") << 501 << true;
    }
    void pagingAfterAnExportFollowsFiveHundred()
    {
        QFETCH(int, files);
        QFETCH(bool, paging);
        searchFiles(files, QStringLiteral("1000"));
        whenChooserShows([](DlgChoosefields &) {}, true);
        Dialogs::setNextFileName(m_tree->filePath(QStringLiteral("all.txt")));
        m_w->ui().cmdControl[2]->click();
        // The navigation buttons are enabled only above 500 rows: 500 leaves them off, and 501
        // turns both on.
        QCOMPARE(m_w->ui().cmdNavigate[0]->isEnabled(), paging);
        QCOMPARE(m_w->ui().cmdNavigate[1]->isEnabled(), paging);
    }
};

// QTEST_MAIN, as opposed to the GUI-less form, is needed for the widgets these tests create.
QTEST_MAIN(TestExportCommand)
#include "TestExportCommand.moc"
