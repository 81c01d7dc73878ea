/*
 * Runs a search from the criteria controls to the first page in the grid, and turns pages
 * afterwards. search() locks the controls and calls walk(), which fills a fresh FoundFiles list
 * through TotalFiles. Meanwhile the yielder calls handOver() to refresh the labels from m_progress
 * and let the window process events. nextPage() then loads the first page. The cursor, the loader
 * and the found-file list in ProgramState are shared between searching and paging.
 */
#include "search/gui/SearchRun.h"

#include "core/ProgramState.h"
#include "metadata/DateTexts.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "search/FoundFiles.h"
#include "search/gui/CriteriaRequest.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/RunScope.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

// m_loader is given m_yielder. This works only because m_yielder is declared before m_loader in
// the class, so it is built first; reordering those members would hand over an unbuilt yielder.
SearchRun::SearchRun(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, QObject *parent)
    : QObject(parent),
      m_ui(ui),
      m_state(state),
      m_scope(scope),
      m_window(window),
      m_yielder([this] { handOver(); }),
      m_loader(ui, state, scope, window, m_yielder)
{
    connect(m_ui.cmdControl[0], &QPushButton::clicked, this, &SearchRun::cmdStart_Click);
    // Stopping through the button also clears the export count. The menu's Stop leaves it as it
    // is.
    connect(m_ui.cmdControl[1], &QPushButton::clicked, this, [this] {
        m_scope.resetExportedCount();
        Stop();
    });
    connect(m_ui.SSearch, &QAction::triggered, this, &SearchRun::SSearch_Click);
    connect(m_ui.SStop, &QAction::triggered, this, &SearchRun::SStop_Click);
    connect(m_ui.cmdNavigate[0], &QPushButton::clicked, this, &SearchRun::Previous);
    connect(m_ui.cmdNavigate[1], &QPushButton::clicked, this, &SearchRun::Next);
    // The drive list takes up the new folder before dirSource_Change, which may start a search.
    connect(m_ui.dirSource, &FolderList::changed, this, [this](const QString &path) {
        m_ui.drvTarget->rememberFolder(path);
        m_ui.drvTarget->showVolumeOf(path);
        dirSource_Change();
    });
}

void SearchRun::cmdStart_Click()
{
    // A folder-change search has no click to reset the count, so it resets the label itself
    // (resetExportedLabel).
    m_scope.resetExportedCount();
    Start();
}

// ---- the labels follow the run at each hand-over ----

void SearchRun::handOver()
{
    // A label is rewritten only when the walk flagged a change. Clearing the flag makes the next
    // hand-over skip labels that have not changed.
    if (m_progress.countChanged) {
        m_ui.lblTotalFiles->setText(QStringLiteral("Total Files : ") + QString::number(m_progress.fileCount));
        m_ui.lblSearchTime->setText(QStringLiteral(" Total Search Time : ")
                                    + DateTexts::elapsed(m_progress.elapsedSeconds));
        m_progress.countChanged = false;
    }
    if (m_progress.folderChanged) {
        m_ui.lblFileName->setText(m_progress.currentFolder);
        m_progress.folderChanged = false;
    }
    m_loader.showPendingPath();
    // Lets the window handle clicks, such as Stop, while the walk runs on this thread.
    QApplication::processEvents();
}

int SearchRun::readPageSize()
{
    // With nothing chosen, the first entry is selected so that the text read is an entry's text.
    if (m_ui.cboLimit->currentIndex() < 0)
        m_ui.cboLimit->setCurrentIndex(0);
    return m_ui.cboLimit->currentText().toInt();
}

// The walk shared by both kinds of search: patterns, a new list, the cursor.
void SearchRun::walk()
{
    const SearchRequest search = criteriaRequest(m_ui);
    // The previous list is replaced before the cursor restarts. On a failure, the files found
    // until then stay in the new list.
    m_state.FoundFiles = std::make_unique<FoundFiles>();
    m_cursor.newList();
    int fileCount = 0;
    // Keeps flags and counts from the previous run out of this run's labels.
    m_progress = WalkProgress();
    const Failure failure = TotalFiles(search, *m_state.FoundFiles, fileCount, m_state, m_progress, m_yielder);
    m_yielder.flush();
    if (failure.isFailure()) {
        Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(),
                         QStringLiteral("The search ended early: %1 (error %2, %3). The files found until then are listed.")
                             .arg(failure.description)
                             .arg(failure.number)
                             .arg(failure.source));
    }
}

void SearchRun::search(const SearchSteps &steps)
{
    // restart() zeroes the longest gap, so longestYieldGapNs() reports this run only.
    m_yielder.restart();
    if (steps.resetTotalLabel)
        m_ui.lblTotalFiles->setText(QStringLiteral(" Total Files : "));
    m_ui.lvwFileList->grid().clearRows();
    // The page size is read before the data limit is locked.
    m_cursor.PageSize = readPageSize();
    // Locking the criteria moves the focus on from a control it disables, so which
    // control is locked first decides where the focus lands.
    if (steps.lockActivityFirst)
        m_scope.BeginActivity(true, RunScope::SearchingAnimation());
    // Cleared before the walk, so a Stop from an earlier run does not end this one.
    m_state.StopRequested = false;
    m_ui.chkSelectall->setChecked(false);
    m_scope.setRunCommands(true);
    m_ui.SStop->setEnabled(true);
    if (steps.lockDataLimit)
        m_ui.cboLimit->setEnabled(false);
    if (!steps.lockActivityFirst)
        m_scope.BeginActivity(true, RunScope::SearchingAnimation());

    m_state.SearchStartTime = QTime::currentTime();
    m_state.SearchElapsedSeconds = 0;
    m_ui.lblFileName->setText(QStringLiteral("Searching..."));
    if (steps.resetExportedLabel)
        m_ui.lblExporting->setText(QStringLiteral("Files Exported :  0"));

    walk();

    m_ui.lblFileName->setText(QStringLiteral("Finished!"));
    if (steps.freeMenuCommandsAtWalkEnd) {
        m_ui.SSearch->setEnabled(true);
        m_ui.Export->setEnabled(true);
    }
    m_ui.SStop->setEnabled(false);
    m_ui.ShockwaveFlash1->stop();
    m_ui.ShockwaveFlash1->hide();

    // newList() in walk() makes this the first page.
    nextPage();

    // The run commands are freed only once the first page is in the grid.
    m_scope.setRunCommands(false);
    if (steps.lockDataLimit)
        m_ui.cboLimit->setEnabled(true);
    m_scope.EndActivity();
    // Only searches emit this; Next and Previous do not.
    Q_EMIT searchFinished();
}

void SearchRun::Start()
{
    search(startCommand());
}

void SearchRun::Stop()
{
    m_state.StopRequested = true;
    // Disabling the button keeps a second click from arriving while the run winds down.
    m_ui.cmdControl[1]->setEnabled(false);
}

void SearchRun::SSearch_Click()
{
    m_ui.SSearch->setEnabled(false);
    m_ui.Export->setEnabled(false);
    m_ui.SStop->setEnabled(true);
    Start();
}

void SearchRun::SStop_Click()
{
    Stop();
    m_ui.SSearch->setEnabled(true);
    m_ui.Export->setEnabled(true);
}

void SearchRun::dirSource_Change()
{
    // A disabled Start button means a run is going. The folder change then updates neither the
    // path box nor the grid.
    if (!m_ui.cmdControl[0]->isEnabled())
        return;
    m_ui.txtSearchPath->setText(m_ui.dirSource->path());
    // When subfolders are included, only the path box follows; no search starts.
    if (m_ui.chkRecursive->isChecked())
        return;
    search(folderChange());
}

// ---- paging ----

void SearchRun::Next()
{
    m_yielder.restart();
    nextPage();
}

void SearchRun::nextPage()
{
    m_loader.begin();
    m_cursor.beginNext();
    const int entries = m_loader.entries();
    m_loader.askAfterStoppedSearch();
    // The second function captures a copy of the cursor as it is now. Calling it advances only
    // that copy and never m_cursor.
    m_loader.load([this, entries] { return m_cursor.takeNext(entries); },
                  [ahead = m_cursor, entries]() mutable { return ahead.takeNext(entries); }, true);
    // The Next button is enabled according to the entry count read before loading.
    m_loader.end(m_cursor.rangeText(), m_cursor.previousEnabled(), m_cursor.nextEnabled(entries));
}

void SearchRun::Previous()
{
    m_yielder.restart();
    m_loader.begin();
    m_cursor.beginPrevious();
    m_loader.load([this] { return m_cursor.takePrevious(); }, [ahead = m_cursor]() mutable { return ahead.takePrevious(); },
                  false);
    // Here the entry count is read after loading, since Previous took none before.
    m_loader.end(m_cursor.rangeText(), m_cursor.previousEnabled(), m_cursor.nextEnabled(m_loader.entries()));
}
