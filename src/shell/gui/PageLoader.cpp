#include "shell/gui/PageLoader.h"

#include "core/ProgramState.h"
#include "core/Yielder.h"
#include "metadata/RowBuilder.h"
#include "metadata/FileRecord.h"
#include "metadata/RecordPrefetch.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/ResultsGrid.h"
#include "search/FoundFiles.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/RunScope.h"

#include <QLabel>
#include <QPushButton>

namespace {

// How long a load waits for a record before it hands control to the window again.
constexpr std::chrono::milliseconds WaitBetweenYields{10};

} // namespace

PageLoader::PageLoader(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, Yielder &yielder)
    : m_ui(ui), m_state(state), m_scope(scope), m_window(window), m_yielder(yielder)
{
}

int PageLoader::entries() const
{
    return m_state.FoundFiles ? m_state.FoundFiles->count() : 0;
}

void PageLoader::begin()
{
    m_ui.lvwFileList->grid().clearRows();
    m_ui.lvwFileList->hide();
    m_scope.BeginActivity(true, RunScope::ReviewingAnimation());
    m_scope.setRunCommands(true);
}

void PageLoader::askAfterStoppedSearch()
{
    if (!m_state.StopRequested || entries() < 1)
        return;
    const QMessageBox::StandardButton answer =
        Dialogs::message(m_window, QMessageBox::Question, Dialogs::programTitle(),
                         QStringLiteral("Do You Want To See Search Result."), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_state.StopRequested = false;
}

void PageLoader::load(const Positions &next, const Positions &ahead, bool showPath)
{
    loadFrom(m_state.FoundFiles.get(), next, ahead, showPath, {});
}

void PageLoader::load(const FoundFiles &from, const Positions &next, const Positions &ahead, bool showPath,
                      const std::function<void(int)> &rowAdded)
{
    loadFrom(&from, next, ahead, showPath, rowAdded);
}

void PageLoader::loadFrom(const FoundFiles *from, const Positions &next, const Positions &ahead, bool showPath,
                          const std::function<void(int)> &rowAdded)
{
    // Opened by the bytes the walk found, so a name that is not UTF-8 still gives its row.
    // A position outside the list reads nothing.
    RecordPrefetch reads(
        [&]() -> std::optional<RecordPrefetch::Entry> {
            const std::optional<int> position = ahead();
            if (!position)
                return std::nullopt;
            return RecordPrefetch::Entry{*position, from && from->contains(*position) ? from->pathBytes(*position)
                                                                                        : QByteArray()};
        },
        RecordNeeds::everything(), false);
    // Without a list every position is still taken, so the caller's cursor moves as it
    // would over a list of missing files.
    while (!m_state.StopRequested) {
        const std::optional<int> position = next();
        if (!position)
            return;
        // While a slow drive answers, the window stays live (Stop included); the row of a
        // position taken is still built, as it always was.
        while (!reads.ready(WaitBetweenYields)) {
            m_yielder.yield();
            if (m_state.StopRequested)
                break;
        }
        std::optional<RecordPrefetch::Taken> taken = reads.take();
        if (!taken || taken->entry.position != *position) {
            // ahead did not follow next: this position is read here.
            taken = RecordPrefetch::Taken{};
            if (from && from->contains(*position))
                taken->record = readFileRecord(from->pathBytes(*position), RecordNeeds::everything());
        }
        if (addRowAt(from, *position, taken->record, showPath) && rowAdded)
            rowAdded(*position);
        m_yielder.yield();
    }
}

bool PageLoader::addRowAt(const FoundFiles *found, int position, const FileRecord &record, bool showPath)
{
    // A file deleted since the search gives no row; its position is still passed.
    if (!found || !found->contains(position) || !record.hasFacts)
        return false;
    AddGeneral(m_ui.lvwFileList->grid(), record, m_ui.drvTarget->currentVolume().driveType);
    if (showPath)
        m_pendingPath = record.path;
    return true;
}

void PageLoader::showPendingPath()
{
    if (m_pendingPath.isNull())
        return;
    m_ui.lblFileName->setText(m_pendingPath);
    m_pendingPath = QString();
}

void PageLoader::end(const QString &range, bool previousEnabled, bool nextEnabled)
{
    if (!range.isNull())
        m_ui.lblExporting->setText(range);
    m_yielder.flush();
    m_ui.cmdNavigate[0]->setEnabled(previousEnabled);
    m_ui.cmdNavigate[1]->setEnabled(nextEnabled);
    m_ui.lvwFileList->show();
    m_scope.EndActivity();
    m_ui.ShockwaveFlash1->stop();
    m_scope.setRunCommands(false);
}
