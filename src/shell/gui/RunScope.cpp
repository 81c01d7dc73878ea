/*
 * Switches the main window between idle and a long run. BeginActivity disables the criteria
 * controls and paging buttons, hides the grid, and shows or hides the animation. EndActivity
 * clears any stop request and re-enables only the criteria, leaving the grid and paging to the
 * caller. setRunCommands sets Start, Export, Import and their menu items against Stop.
 */
#include "shell/gui/RunScope.h"

#include "core/ProgramState.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/ResultsGrid.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

RunScope::RunScope(FrmMainUi &ui, ProgramState &state) : m_ui(ui), m_state(state) {}

void RunScope::resetExportedCount()
{
    m_ui.lblExporting->setText(QStringLiteral("Files Exported :  0"));
}

QList<QWidget *> RunScope::criteriaControls() const
{
    return {m_ui.chkSelectall, m_ui.cboExt,       m_ui.drvTarget,        m_ui.dirSource,
            m_ui.lblhlight,    m_ui.chkRecursive, m_ui.cboSearchCriteria};
}

void RunScope::BeginActivity(bool showAnimation, const QString &animation)
{
    for (QWidget *control : criteriaControls())
        control->setEnabled(false);
    m_ui.cmdNavigate[0]->setEnabled(false);
    m_ui.cmdNavigate[1]->setEnabled(false);
    m_ui.lvwFileList->hide();
    if (showAnimation) {
        m_ui.ShockwaveFlash1->show();
        m_ui.ShockwaveFlash1->play(ProgramFolder::readOnlyFile(animation));
    } else {
        m_ui.ShockwaveFlash1->hide();
    }
}

void RunScope::EndActivity()
{
    // Clearing the request here keeps a stop asked during one run from carrying into the next.
    m_state.StopRequested = false;
    m_ui.ShockwaveFlash1->hide();
    for (QWidget *control : criteriaControls())
        control->setEnabled(true);
}

void RunScope::setRunCommands(bool running)
{
    m_ui.cmdControl[0]->setEnabled(!running);
    // Stop is enabled exactly when the other run commands are not.
    m_ui.cmdControl[1]->setEnabled(running);
    m_ui.cmdControl[2]->setEnabled(!running);
    m_ui.cmdControl[3]->setEnabled(!running);
    m_ui.SSearch->setEnabled(!running);
    m_ui.Export->setEnabled(!running);
    m_ui.import->setEnabled(!running);
}
