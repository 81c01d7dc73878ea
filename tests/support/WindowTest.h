#pragma once

#include "platform/ProgramFolder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/Shell.h"
#include "shell/gui/FrmMainUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

// What the tests of the main window share. Header-only: the support library links the
// engine alone, and only window tests include this.
namespace WindowTest {

// Where every window test starts: the program folder is a temporary one (no history or
// Error.log of the machine's), and message boxes, file dialogs and shell requests are
// scripted, with nothing recorded yet.
inline void scriptProgram(const QTemporaryDir &programFolder)
{
    ProgramFolder::setOverride(programFolder.path());
    Dialogs::setScripted(true);
    Dialogs::clear();
    Shell::setScripted(true);
    Shell::clear();
}

// Criteria that name this folder, with this page size and these patterns. The folder is
// set while the recursive box is checked, so no automatic search starts meanwhile.
inline void nameFolder(FrmMainUi &ui, const QString &folder, const QString &limit, const QString &patterns)
{
    ui.chkRecursive->setChecked(true);
    ui.dirSource->setPath(folder);
    ui.chkRecursive->setChecked(false);
    ui.txtSearchPath->setText(folder);
    ui.cboLimit->setCurrentText(limit);
    ui.cboSearchCriteria->setEditText(patterns);
}

} // namespace WindowTest
