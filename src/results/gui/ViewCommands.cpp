/*
 * Connects the View menu's items, the Clear button and the grid's press and click signals to slots
 * that change the grid's look, its rows or the menu state. AutoSizeColumns is the one long
 * command. It clears StopRequested, runs inside a RunScope activity and serves the event loop
 * before each column, so a Stop can end it partway through.
 */
#include "results/gui/ViewCommands.h"

#include "core/ProgramState.h"
#include "platform/gui/ResultsGrid.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/RunScope.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

ViewCommands::ViewCommands(FrmMainUi &ui, ProgramState &state, RunScope &scope, QObject *parent)
    : QObject(parent), m_ui(ui), m_state(state), m_scope(scope)
{
    connect(m_ui.ResizeCols, &QAction::triggered, this, &ViewCommands::AutoSizeColumns);
    connect(m_ui.Sys, &QMenu::aboutToShow, this, &ViewCommands::Sys_Click);
    connect(m_ui.Grid, &QAction::triggered, this, &ViewCommands::Grid_Click);
    connect(m_ui.clsResult, &QAction::triggered, this, &ViewCommands::clsResult_Click);
    connect(m_ui.cmdClear, &QPushButton::clicked, this, &ViewCommands::cmdClear_Click);
    connect(m_ui.lvwFileList, &ResultsGrid::gridMousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) {
                lvwFileList_MouseDown(button, position);
            });
    connect(m_ui.lvwFileList, &QAbstractItemView::clicked, this, &ViewCommands::lvwFileList_Click);
}

void ViewCommands::AutoSizeColumns()
{
    ResultsGrid &view = *m_ui.lvwFileList;
    const int columns = view.grid().columns();
    // Cleared first so that a Stop left over from an earlier run does not end this one at once.
    m_state.StopRequested = false;
    m_scope.BeginActivity(false, QString());
    m_ui.ProgressBar1->setMinimum(0);
    // The bar's value is set to each column index after that column is fitted; with 40 columns it
    // reaches 39 and is then reset to 0.
    m_ui.ProgressBar1->setMaximum(columns);
    for (int section = 0; section < columns; ++section) {
        if (m_state.StopRequested)
            break;
        // Forty-odd columns: serving the window before each one is cheap and keeps Stop
        // answered while a wide page is measured.
        QApplication::processEvents();
        view.fitColumnToContents(section);
        m_ui.ProgressBar1->setValue(section);
    }
    // The sort's working column is never shown.
    if (columns > 0)
        view.grid().setColumnWidth(columns, 0);
    // The bar is reset whether the loop finished or was stopped.
    m_ui.ProgressBar1->setValue(0);
    view.show();
    // Previous and Next stay off until the next page load: BeginActivity switched them off.
    m_scope.EndActivity();
}

void ViewCommands::Sys_Click()
{
    m_ui.Grid->setText(m_ui.lvwFileList->gridLines() ? QStringLiteral("&Grid off") : QStringLiteral("&Grid On"));
}

void ViewCommands::Grid_Click()
{
    m_ui.lvwFileList->setGridLines(!m_ui.lvwFileList->gridLines());
}

void ViewCommands::clsResult_Click()
{
    m_ui.lvwFileList->grid().clearRows();
}

void ViewCommands::cmdClear_Click()
{
    m_ui.lvwFileList->grid().clearRows();
    m_ui.lvwFileList->show();
    m_ui.lblExporting->setText(QString());
}

void ViewCommands::lvwFileList_MouseDown(Qt::MouseButton button, QPoint position)
{
    if (button == Qt::RightButton) {
        // No menu while a run works (its Stop is on) or over an empty grid.
        if (m_ui.cmdControl[1]->isEnabled() || m_ui.lvwFileList->grid().rows() < 1)
            return;
        m_ui.sep3->setVisible(true);
        m_ui.Delete2->setVisible(true);
        // The press position arrives in viewport coordinates and is mapped to the screen for the
        // popup.
        m_ui.Sys->popup(m_ui.lvwFileList->viewport()->mapToGlobal(position));
    } else if (button == Qt::LeftButton) {
        // If the box was checked, unchecking it fires its toggled handler, which clears the whole
        // selection.
        m_ui.chkSelectall->setChecked(false);
    }
}

void ViewCommands::lvwFileList_Click()
{
    // A plain click enables these even when the press did not change the selection.
    m_ui.cmdControl[2]->setEnabled(true);
    m_ui.Export->setEnabled(true);
}
