// The common beginning and end of every long run.
#include "shell/gui/FrmMain.h"

#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/ResultsGrid.h"
#include "shell/gui/AnimationPlayer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

// The one list that BeginActivity disables and EndActivity re-enables, so both always touch the
// same set of controls.
QList<QWidget *> FrmMain::criteriaControls() const
{
    return {chkSelectall, cboExt, drvTarget, dirSource, lblhlight, chkRecursive, cboSearchCriteria};
}

void FrmMain::BeginActivity(bool showAnimation, const QString &animation)
{
    for (QWidget *control : criteriaControls())
        control->setEnabled(false);
    cmdNavigate(0)->setEnabled(false);
    cmdNavigate(1)->setEnabled(false);
    lvwFileList->hide();
    if (showAnimation) {
        ShockwaveFlash1->show();
        // play needs a full path, so the bare file name is resolved beside the program first; a
        // file that fails to load just leaves the player empty.
        ShockwaveFlash1->play(ProgramFolder::readOnlyFile(animation));
    } else {
        ShockwaveFlash1->hide();
    }
}

void FrmMain::EndActivity()
{
    // Cleared at the end so that a stop requested during this run is not seen by the next one.
    m_state.StopRequested = false;
    ShockwaveFlash1->hide();
    for (QWidget *control : criteriaControls())
        control->setEnabled(true);
}

void FrmMain::setRunCommands(bool running)
{
    // Indexes follow the captions: 0 Start, 1 Stop, 2 Export, 3 Import. Only Stop is on while
    // running.
    m_cmdControl[0]->setEnabled(!running);
    m_cmdControl[1]->setEnabled(running);
    m_cmdControl[2]->setEnabled(!running);
    m_cmdControl[3]->setEnabled(!running);
    SSearch->setEnabled(!running);
    Export->setEnabled(!running);
    import->setEnabled(!running);
}
