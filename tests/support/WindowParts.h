#pragma once

#include "core/ProgramState.h"
#include "metadata/ResultColumns.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/gui/Twips.h"
#include "shell/PatternHistory.h"
#include "shell/gui/FrmMainLayout.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/GridImageListGuard.h"
#include "shell/gui/RunScope.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

// The main window's controls without the main window: FrmMainUi set up on a plain
// QMainWindow, with the program state and the run scope the handlers share, as the window's
// load leaves them. A test of one handler builds this and that handler (and the search, when
// it needs found rows), so it reaches the handler through the controls alone, never through
// the window's links. Header-only, like WindowTest.h.
class WindowParts : public QObject
{
public:
    WindowParts()
    {
        ui.setupUi(&window);
        window.resize(Twips::toPixels(10050), Twips::toPixels(4605));
        ui.cboLimit->setCurrentIndex(0);
        ui.txtSearchPath->setText(ui.dirSource->path());
        ui.lblTotalFiles->setText(QStringLiteral(" Total Files : 0"));
        ui.lblTotalFiles->adjustSize();
        SetGridImageList(*ui.lvwFileList, GetSystemImageList(), GridImageListKind::Small);
        SubclassGrid(*ui.lvwFileList);
        AddColumnHeaders(ui.lvwFileList->grid());
        ui.cboSearchCriteria->addItems(PatternHistory::load(ProgramFolder::dataFile(PatternHistory::fileName())));
        ui.cboSearchCriteria->setCurrentIndex(0);
        // The controls follow the window's size, as on the main window.
        window.installEventFilter(this);
        arrangeControls(ui, window.centralWidget()->size());
    }

    // Shows the window, waits until it is on screen and resets what the main window's
    // activation resets. False when the window never showed.
    bool show()
    {
        window.show();
        const bool exposed = QTest::qWaitForWindowExposed(&window);
        activate();
        return exposed;
    }
    // What the main window's activation resets (the date pickers follow the date field).
    void activate()
    {
        ui.dirSource->setEnabled(true);
        ui.drvTarget->setDrive(QStringLiteral("/"));
        ui.cboDateFields->setCurrentIndex(0);
        ui.dtpFrom->setEnabled(false);
        ui.dtpTo->setEnabled(false);
        ui.cboLimit->setCurrentIndex(ui.cboLimit->count() - 2);
    }

    QMainWindow window;
    FrmMainUi ui;
    ProgramState state;
    RunScope scope{ui, state};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window && event->type() == QEvent::Resize)
            arrangeControls(ui, window.centralWidget()->size());
        return QObject::eventFilter(watched, event);
    }
};
