#pragma once

#include "export/gui/DlgChoosefields.h"

#include <QObject>
#include <QPointer>

struct FrmMainUi;
struct ProgramState;
class RunScope;
class QWidget;

// The Export command (button and menu): the field chooser, the save dialog, the writer of
// the chosen scope, the optional workbook conversion and the closing message, run like every
// long run.
class ExportCommand : public QObject
{
    Q_OBJECT

public:
    // window: the parent of the chooser, the save dialog and the closing message.
    ExportCommand(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, QObject *parent = nullptr);

    // The Export button and the File menu's Export Meta Data.
    void run();
    // The chooser kept between exports (nullptr before the first and after a Cancel).
    DlgChoosefields *chooser() const { return m_chooser; }

Q_SIGNALS:
    // The field chooser has closed, and the command that showed it has gone on: the main
    // window takes its activation back.
    void programDialogClosed();

private:
    // What the button and the menu command run.
    void runFromCommand();
    void exportTo(const QString &chosenName);
    // The run's commands, and the menu's Stop with them.
    void setRunCommands(bool running);

    FrmMainUi &m_ui;
    ProgramState &m_state;
    RunScope &m_scope;
    QWidget *m_window;
    QPointer<DlgChoosefields> m_chooser;
};
