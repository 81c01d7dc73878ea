#include "core/ProgramState.h"
#include "platform/GridModel.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "results/gui/SelectionCommands.h"
#include "results/gui/SortCommand.h"
#include "results/gui/ViewCommands.h"
#include "search/FoundFiles.h"
#include "search/gui/SearchRun.h"
#include "shell/gui/FrmMainUi.h"
#include "support/WindowParts.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The View menu and the grid's mouse handling, driven through the main window with real
// events: the menu items, the button, presses and clicks on the grid.
class TestViewCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    std::unique_ptr<QTemporaryDir> m_tree;
    // The controls with the view commands, the search that fills the grid, and the
    // selection that Select All and a press on the grid act on.
    struct Parts
    {
        WindowParts w;
        SearchRun search{w.ui, w.state, w.scope, &w.window};
        ViewCommands view{w.ui, w.state, w.scope};
        SortCommand sort{*w.ui.lvwFileList};
        SelectionCommands selection{w.ui, sort};
        ProgramState &state() { return w.state; }
    };
    std::unique_ptr<Parts> m_w;

    FrmMainUi &ui() { return m_w->w.ui; }
    ResultsGrid &view() { return *ui().lvwFileList; }
    GridModel &grid() { return view().grid(); }

    // A window over a folder of `count` files, searched with this page size.
    void searchFiles(int count, const QString &limit)
    {
        for (int i = 1; i <= count; ++i) {
            QFile f(QStringLiteral("%1/file-with-a-rather-long-name-%2.txt").arg(m_tree->path()).arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        m_w = std::make_unique<Parts>();
        QVERIFY(m_w->w.show());
        WindowTest::nameFolder(ui(), m_tree->path(), limit, QStringLiteral("*.*"));
        if (count > 0)
            QTest::mouseClick(ui().cmdControl[0], Qt::LeftButton);
    }
    QPoint rowPoint(int row) { return view().visualRect(view().model()->index(row, 0)).center(); }
    // Presses the right button on the grid and reports whether the View menu opened.
    bool contextMenuOpens()
    {
        QTest::mousePress(view().viewport(), Qt::RightButton, {}, rowPoint(0));
        QTest::mouseRelease(view().viewport(), Qt::RightButton, {}, rowPoint(0));
        const bool shown = ui().Sys->isVisible();
        ui().Sys->close();
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        m_tree = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        m_w.reset();
        m_tree.reset();
    }

    void resizeColumnsFitsAndKeepsTheWorkingColumnHidden()
    {
        searchFiles(60, QStringLiteral("50"));
        QVERIFY(ui().cmdNavigate[1]->isEnabled());
        const int columns = grid().columns();
        const int nameWidth = grid().columnWidth(1);
        ui().ResizeCols->trigger();
        // Name fitted to its long file names, every other column at least as wide as its header.
        QVERIFY(grid().columnWidth(1) != nameWidth);
        QVERIFY(grid().columnWidth(1) >= view().fontMetrics().horizontalAdvance(grid().rowText(0)));
        for (int n = 1; n < columns; ++n)
            QVERIFY2(grid().columnWidth(n) >= view().fontMetrics().horizontalAdvance(grid().columnText(n)),
                     qPrintable(grid().columnText(n)));
        QCOMPARE(grid().columnWidth(columns), 0);
        QCOMPARE(view().header()->sectionSize(columns - 1), 0);
        // The grid is back, the criteria usable, the progress bar at rest; Previous and Next
        // wait for the next page load even though more pages exist.
        QVERIFY(view().isVisible());
        QVERIFY(ui().cboSearchCriteria->isEnabled());
        QCOMPARE(ui().ProgressBar1->value(), 0);
        QCOMPARE(ui().ProgressBar1->maximum(), columns);
        QVERIFY(!ui().cmdNavigate[0]->isEnabled());
        QVERIFY(!ui().cmdNavigate[1]->isEnabled());
        QVERIFY(!m_w->state().StopRequested);
    }

    void resizeColumnsOnAnEmptyGridFitsTheHeaders()
    {
        searchFiles(0, QStringLiteral("50"));
        const int columns = grid().columns();
        ui().ResizeCols->trigger();
        for (int n = 1; n < columns; ++n)
            QVERIFY(grid().columnWidth(n) >= view().fontMetrics().horizontalAdvance(grid().columnText(n)));
        QCOMPARE(grid().columnWidth(columns), 0);
    }

    void stopDuringResizeEndsIt()
    {
        searchFiles(3, QStringLiteral("50"));
        const int before = grid().columnWidth(20);
        // A Stop that arrives while the columns are measured: the first hand-over sees it.
        QTimer::singleShot(0, this, [this] { m_w->state().StopRequested = true; });
        ui().ResizeCols->trigger();
        QCOMPARE(grid().columnWidth(20), before);
        QVERIFY(!m_w->state().StopRequested);
        QVERIFY(view().isVisible());
    }

    void gridItemNamesWhatItWillDo()
    {
        searchFiles(0, QStringLiteral("50"));
        const bool initially = view().gridLines();
        Q_EMIT ui().Sys->aboutToShow();
        QCOMPARE(ui().Grid->text(), initially ? QStringLiteral("&Grid off") : QStringLiteral("&Grid On"));
        ui().Grid->trigger();
        QCOMPARE(view().gridLines(), !initially);
        Q_EMIT ui().Sys->aboutToShow();
        QCOMPARE(ui().Grid->text(), initially ? QStringLiteral("&Grid On") : QStringLiteral("&Grid off"));
    }

    void clearingKeepsTheFoundFiles()
    {
        searchFiles(60, QStringLiteral("50"));
        ui().clsResult->trigger();
        QCOMPARE(grid().rows(), 0);
        QCOMPARE(m_w->state().FoundFiles->count(), 60);
        QCOMPARE(ui().lblExporting->text(), QStringLiteral("1-50"));
        QTest::mouseClick(ui().cmdNavigate[1], Qt::LeftButton);
        QCOMPARE(grid().rows(), 10);
        QCOMPARE(ui().lblExporting->text(), QStringLiteral("51-60"));

        QTest::mouseClick(ui().cmdClear, Qt::LeftButton);
        QCOMPARE(grid().rows(), 0);
        QCOMPARE(ui().lblExporting->text(), QString());
        QTest::mouseClick(ui().cmdNavigate[0], Qt::LeftButton);
        QCOMPARE(grid().rows(), 50);
    }

    void clearButtonShowsTheGridTheMenuItemDoesNot()
    {
        searchFiles(0, QStringLiteral("50"));
        view().hide();
        ui().clsResult->trigger();
        QVERIFY(!view().isVisible());
        QTest::mouseClick(ui().cmdClear, Qt::LeftButton);
        QVERIFY(view().isVisible());
    }

    void contextMenuOnlyOnAnIdleGridWithRows()
    {
        searchFiles(0, QStringLiteral("50"));
        QVERIFY(!contextMenuOpens());
        QVERIFY(!ui().Delete2->isVisible());

        m_w.reset();
        searchFiles(3, QStringLiteral("50"));
        // While a run works (its Stop is on), no menu.
        ui().cmdControl[1]->setEnabled(true);
        QVERIFY(!contextMenuOpens());
        ui().cmdControl[1]->setEnabled(false);
        QVERIFY(contextMenuOpens());
        // From the first context menu on, the menu bar's View menu lists Delete Files too.
        QVERIFY(ui().sep3->isVisible());
        QVERIFY(ui().Delete2->isVisible());
    }

    void leftPressUnchecksSelectAllAndClickEnablesExport()
    {
        searchFiles(3, QStringLiteral("50"));
        ui().chkSelectall->setChecked(true);
        ui().cmdControl[2]->setEnabled(false);
        ui().Export->setEnabled(false);
        QCOMPARE(view().selectedRowIndexes().size(), 3);
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, rowPoint(1));
        QVERIFY(!ui().chkSelectall->isChecked());
        // Select All's rows are let go; the row pressed is the one selected.
        QCOMPARE(view().selectedRowIndexes(), QList<int>{1});
        QVERIFY(ui().cmdControl[2]->isEnabled());
        QVERIFY(ui().Export->isEnabled());
    }
};

QTEST_MAIN(TestViewCommands)
#include "TestViewCommands.moc"
