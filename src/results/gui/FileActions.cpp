/*
 * Runs the row commands on the files behind the grid. Each slot reads the focused or selected rows
 * and reaches each file through its row's native path bytes. It then updates the grid so that it
 * matches what actually happened on disk. Delete and the read-only commands ask for confirmation
 * first, collect the failures as path and reason, and report them all in one warning at the end.
 * Showing the folder of a missing file offers a fresh search through newSearchRequested.
 */
#include "results/gui/FileActions.h"

#include "metadata/ResultColumns.h"
#include "platform/FileChanges.h"
#include "platform/FileFacts.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/gui/Shell.h"
#include "results/ActionFailures.h"
#include "results/AttributeCell.h"
#include "shell/gui/FrmMainUi.h"

#include <QAction>

FileActions::FileActions(FrmMainUi &ui, QWidget *window, QObject *parent)
    : QObject(parent), m_ui(ui), m_window(window)
{
    connect(m_ui.OPen, &QAction::triggered, this, &FileActions::openFile);
    connect(m_ui.lvwFileList, &QAbstractItemView::doubleClicked, this, &FileActions::openFile);
    connect(m_ui.Cont, &QAction::triggered, this, &FileActions::showContainingFolder);
    connect(m_ui.Delete1, &QAction::triggered, this, &FileActions::deleteFiles);
    connect(m_ui.Delete2, &QAction::triggered, this, &FileActions::deleteFiles);
    connect(m_ui.Add, &QAction::triggered, this, &FileActions::addReadOnly);
    connect(m_ui.Remove, &QAction::triggered, this, &FileActions::removeReadOnly);
}

void FileActions::openFile()
{
    const ResultsGrid &view = *m_ui.lvwFileList;
    const int row = view.focusedRow();
    // Whatever the desktop makes of the path, nothing is reported.
    if (row >= 0)
        Shell::openPath(view.grid().rowNativePath(row));
}

void FileActions::showContainingFolder()
{
    const ResultsGrid &view = *m_ui.lvwFileList;
    const int row = view.focusedRow();
    if (row < 0)
        return;
    const QByteArray path = view.grid().rowNativePath(row);
    FileFacts facts;
    // When the file's facts can be read, the item shown is the native path that readFileFacts
    // filled in.
    if (readFileFacts(path, facts)) {
        Shell::showItem(facts.nativePath);
        return;
    }
    // Any failure other than the file being missing ends the command without a message.
    if (!fileIsMissing(path))
        return;
    const QMessageBox::StandardButton answer =
        Dialogs::message(m_window, QMessageBox::Information, QStringLiteral("Error prompt"),
                         QStringLiteral("File Does't Exists.\nFor Refresh List Press (Yes)"),
                         QMessageBox::Yes | QMessageBox::No);
    // Yes does not refresh the list here; the signal leaves the new search to the window.
    if (answer == QMessageBox::Yes)
        Q_EMIT newSearchRequested();
}

void FileActions::deleteFiles()
{
    if (!confirmed(QMessageBox::Warning, QStringLiteral("Are you sure to delete all the selected files.")))
        return;
    if (!hasFocusedRow())
        return;
    ResultsGrid &view = *m_ui.lvwFileList;
    GridModel &grid = view.grid();
    // The selection is read once, after the confirmation, so the rows acted on are those selected
    // when the user answered.
    const QList<int> rows = view.selectedRowIndexes();
    QList<FileFailure> failures;
    // From the last row up, so that removing a row leaves the indexes still to come alone.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int row = *it;
        const QByteArray path = grid.rowNativePath(row);
        const FileChangeResult result = removeFile(path);
        // A file that is still there keeps its row, so the user never takes it for gone;
        // one that was gone already simply leaves the list.
        if (!result.ok() && entryExists(path)) {
            // The rows are walked from the bottom up, so prepending keeps the failures in
            // top-to-bottom grid order for the message.
            failures.prepend(FileFailure{grid.cellText(row, ResultColumns::UrlToFile), result.reason()});
            continue;
        }
        grid.removeRowAt(row);
    }
    // The viewport is repainted once, after all removals.
    view.viewport()->update();
    // One warning covers every file that is still there; with no failures, the command ends
    // silently.
    if (!failures.isEmpty())
        Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(), ActionFailures::notDeleted(failures));
}

void FileActions::addReadOnly()
{
    if (confirmed(QMessageBox::Question, QStringLiteral("Are you sure to Add Read-Only Attribute for selected files.")))
        changeReadOnly(true);
}

void FileActions::removeReadOnly()
{
    if (confirmed(QMessageBox::Question, QStringLiteral("Are you sure to Remove Read-Only Attribute for selected files.")))
        changeReadOnly(false);
}

// Only a Yes answer confirms; any other result returns false.
bool FileActions::confirmed(QMessageBox::Icon icon, const QString &question)
{
    return Dialogs::message(m_window, icon, Dialogs::programTitle(), question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool FileActions::hasFocusedRow()
{
    if (m_ui.lvwFileList->focusedRow() >= 0)
        return true;
    Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(),
                     QStringLiteral("No selected items found."), QMessageBox::Ok);
    return false;
}

// Decided from the Attributes cell, not from the file: a file is written only when its cell
// says it needs to be, and a cell changes only when its file was written.
void FileActions::changeReadOnly(bool readOnly)
{
    if (!hasFocusedRow())
        return;
    ResultsGrid &view = *m_ui.lvwFileList;
    GridModel &grid = view.grid();
    QList<FileFailure> failures;
    // Failures are appended in the order the selection lists the rows.
    for (const int row : view.selectedRowIndexes()) {
        const QString cell = grid.cellText(row, ResultColumns::Attributes);
        // A row whose cell already shows the wanted state is skipped, so adding read-only to an
        // "AR" row writes nothing.
        if (AttributeCell::showsReadOnly(cell) == readOnly)
            continue;
        const FileChangeResult result = setReadOnly(grid.rowNativePath(row), readOnly);
        // A failed write leaves the row's cell as it was, so the cell never claims a change the
        // file did not get.
        if (!result.ok()) {
            failures.append(FileFailure{grid.cellText(row, ResultColumns::UrlToFile), result.reason()});
            continue;
        }
        // Adding turns "A" into "AR"; removing turns "AR" into "A".
        grid.setCellText(row, ResultColumns::Attributes,
                         readOnly ? AttributeCell::withReadOnly(cell) : AttributeCell::withoutReadOnly(cell));
    }
    if (!failures.isEmpty())
        Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(),
                         ActionFailures::readOnlyNotChanged(failures));
}
