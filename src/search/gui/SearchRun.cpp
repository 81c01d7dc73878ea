#include "search/gui/SearchRun.h"

#include "metadata/RowBuilder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/FileFacts.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/DateTexts.h"
#include "results/ExtensionList.h"
#include "search/FoundFiles.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

SearchRun::SearchRun(FrmMain &window)
    : QObject(&window), m_w(window), m_yielder([this] { handOver(); })
{
}

// ---- the labels follow the run at each hand-over ----

void SearchRun::handOver()
{
    if (m_progress.countChanged) {
        m_w.lblTotalFiles->setText(QStringLiteral("Total Files : ") + QString::number(m_progress.fileCount));
        m_w.lblSearchTime->setText(QStringLiteral(" Total Search Time : ")
                                   + DateTexts::elapsed(m_progress.elapsedSeconds));
        m_progress.countChanged = false;
    }
    if (m_progress.folderChanged) {
        m_w.lblFileName->setText(m_progress.currentFolder);
        m_progress.folderChanged = false;
    }
    if (!m_lastPathShown.isNull()) {
        m_w.lblFileName->setText(m_lastPathShown);
        m_lastPathShown = QString();
    }
    QApplication::processEvents();
}

WalkCriteria SearchRun::criteria() const
{
    WalkCriteria c;
    c.includeSubfolders = m_w.chkRecursive->isChecked();
    c.dateField = m_w.cboDateFields->currentIndex() < 0 ? 0 : m_w.cboDateFields->currentIndex();
    c.from = m_w.dtpFrom->date();
    c.to = m_w.dtpTo->date();
    return c;
}

void SearchRun::readPageSize()
{
    if (m_w.cboLimit->currentIndex() < 0)
        m_w.cboLimit->setCurrentIndex(0);
    PageSize = m_w.cboLimit->currentText().toInt();
}

// The walk shared by Start and the automatic search: patterns, a new list, the cursor.
void SearchRun::walk()
{
    ProgramState &state = m_w.state();
    const QStringList patterns = m_w.cboSearchCriteria->currentText().split(QLatin1Char(','));
    state.FoundFiles = std::make_unique<FoundFiles>();
    NextPosition = 1;
    PageStart = 1;
    PageRows = 0;
    const QString folder = m_w.txtSearchPath->text().trimmed();
    int fileCount = 0;
    m_progress = WalkProgress();
    const Failure failure = TotalFiles(folder, patterns, fileCount, *state.FoundFiles, criteria(), state,
                                       m_progress, m_yielder);
    m_yielder.flush();
    if (failure.isFailure()) {
        Dialogs::message(&m_w, QMessageBox::Warning, Dialogs::programTitle(),
                         QStringLiteral("The search ended early: %1 (error %2, %3). The files found until then are listed.")
                             .arg(failure.description)
                             .arg(failure.number)
                             .arg(failure.source));
    }
}

void SearchRun::Start()
{
    ProgramState &state = m_w.state();
    m_yielder.restart();
    m_w.lblTotalFiles->setText(QStringLiteral(" Total Files : "));
    m_w.lvwFileList->grid().clearRows();
    readPageSize();
    m_w.BeginActivity(true, FrmMain::SearchingAnimation());
    state.StopRequested = false;
    m_w.chkSelectall->setChecked(false);

    m_w.setRunCommands(true);
    m_w.SStop->setEnabled(true);
    m_w.cboLimit->setEnabled(false);

    state.SearchStartTime = QTime::currentTime();
    state.SearchElapsedSeconds = 0;
    m_w.lblFileName->setText(QStringLiteral("Searching..."));

    walk();

    m_w.lblFileName->setText(QStringLiteral("Finished!"));
    m_w.SStop->setEnabled(false);
    m_w.ShockwaveFlash1->stop();
    m_w.ShockwaveFlash1->hide();

    nextPage();

    m_w.setRunCommands(false);
    m_w.cboLimit->setEnabled(true);
    m_w.EndActivity();
    m_w.FillExtensionList();
}

void SearchRun::Stop()
{
    m_w.state().StopRequested = true;
    m_w.cmdControl(1)->setEnabled(false);
}

void SearchRun::SSearch_Click()
{
    m_w.SSearch->setEnabled(false);
    m_w.Export->setEnabled(false);
    m_w.SStop->setEnabled(true);
    Start();
}

void SearchRun::SStop_Click()
{
    Stop();
    m_w.SSearch->setEnabled(true);
    m_w.Export->setEnabled(true);
}

void SearchRun::dirSource_Change()
{
    if (!m_w.cmdControl(0)->isEnabled())
        return;
    m_w.txtSearchPath->setText(m_w.dirSource->path());
    if (m_w.chkRecursive->isChecked())
        return;

    ProgramState &state = m_w.state();
    m_yielder.restart();
    m_w.lvwFileList->grid().clearRows();
    readPageSize();
    m_w.setRunCommands(true);
    m_w.SStop->setEnabled(true);
    m_w.chkSelectall->setChecked(false);

    state.StopRequested = false;
    m_w.BeginActivity(true, FrmMain::SearchingAnimation());
    m_w.lblFileName->setText(QStringLiteral("Searching..."));
    m_w.lblExporting->setText(QStringLiteral("Files Exported :  0"));
    state.SearchStartTime = QTime::currentTime();
    state.SearchElapsedSeconds = 0;

    walk();

    m_w.lblFileName->setText(QStringLiteral("Finished!"));
    m_w.SSearch->setEnabled(true);
    m_w.Export->setEnabled(true);
    m_w.SStop->setEnabled(false);
    m_w.ShockwaveFlash1->stop();
    m_w.ShockwaveFlash1->hide();

    nextPage();

    m_w.setRunCommands(false);
    m_w.EndActivity();
    m_w.FillExtensionList();
}

// ---- paging ----

void SearchRun::pageLoadBegin()
{
    m_w.lvwFileList->grid().clearRows();
    m_w.lvwFileList->hide();
    m_w.BeginActivity(true, FrmMain::ReviewingAnimation());
    m_w.setRunCommands(true);
}

void SearchRun::pageLoadEnd()
{
    const int entries = m_w.state().FoundFiles ? m_w.state().FoundFiles->count() : 0;
    m_w.cmdNavigate(0)->setEnabled(PageStart > 1);
    m_w.cmdNavigate(1)->setEnabled(entries >= 1 && NextPosition <= entries);
    m_w.lvwFileList->show();
    m_w.EndActivity();
    m_w.ShockwaveFlash1->stop();
    m_w.setRunCommands(false);
}

void SearchRun::addRowAt(int position, bool showPath)
{
    const FoundFiles *found = m_w.state().FoundFiles.get();
    if (!found || !found->contains(position))
        return;
    const QString path = found->at(position);
    FileFacts facts;
    // A file deleted since the search gives no row; its position is still passed.
    if (!readFileFacts(path, facts))
        return;
    AddGeneral(m_w.lvwFileList->grid(), facts, m_w.drvTarget->currentVolume().driveType);
    if (showPath)
        m_lastPathShown = path;
}

void SearchRun::showPageRange()
{
    if (NextPosition > 1)
        m_w.lblExporting->setText(QString::number(PageStart) + QLatin1Char('-') + QString::number(NextPosition - 1));
}

void SearchRun::Next()
{
    m_yielder.restart();
    nextPage();
}

void SearchRun::nextPage()
{
    pageLoadBegin();
    loadNext();
    showPageRange();
    m_yielder.flush();
    pageLoadEnd();
}

void SearchRun::loadNext()
{
    ProgramState &state = m_w.state();
    PageStart = NextPosition;
    const int entries = state.FoundFiles ? state.FoundFiles->count() : 0;
    if (state.StopRequested && entries >= 1) {
        const QMessageBox::StandardButton answer =
            Dialogs::message(&m_w, QMessageBox::Question, Dialogs::programTitle(),
                             QStringLiteral("Do You Want To See Search Result."), QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            state.StopRequested = false;
    }
    for (int taken = 0; taken < PageSize; ++taken) {
        if (state.StopRequested)
            return;
        if (NextPosition > entries) {
            PageRows = NextPosition - PageStart;
            return;
        }
        const int position = NextPosition;
        ++NextPosition;
        addRowAt(position, true);
        m_yielder.yield();
    }
}

void SearchRun::Previous()
{
    m_yielder.restart();
    pageLoadBegin();
    loadPrevious();
    showPageRange();
    m_yielder.flush();
    pageLoadEnd();
}

void SearchRun::loadPrevious()
{
    if (PageRows <= 0) {
        PageStart -= PageSize;
        if (PageSize < NextPosition - 1)
            NextPosition -= PageSize;
    } else {
        PageStart = NextPosition - PageRows - PageSize;
        NextPosition -= PageRows;
        PageRows = 0;
    }
    for (int i = 0; i < PageSize && !m_w.state().StopRequested; ++i) {
        if (NextPosition < 2)
            return;
        addRowAt(PageStart + i, false);
        m_yielder.yield();
    }
}
