#pragma once

#include <QList>
#include <QString>

struct FrmMainUi;
struct ProgramState;
class QWidget;

// The common beginning and end of every long run (search, page load, export, review):
// lock or unlock the criteria controls, hide the grid, show and play or hide the activity
// animation, and switch the run commands. Every run shares one, so they all lock the same
// controls the same way.
class RunScope
{
public:
    RunScope(FrmMainUi &ui, ProgramState &state);

    // showAnimation plays this animation file (one beside the program: SearchingAnimation,
    // ReviewingAnimation, ExportingAnimation); otherwise the player is hidden.
    void BeginActivity(bool showAnimation, const QString &animation);
    // Unlocks the criteria and hides the animation; the run's stop request is forgotten.
    void EndActivity();
    static QString SearchingAnimation() { return QStringLiteral("Searching.gif"); }
    static QString ReviewingAnimation() { return QStringLiteral("Reviewing.gif"); }
    static QString ExportingAnimation() { return QStringLiteral("Exporting.gif"); }
    // The controls that every run locks and unlocks together.
    QList<QWidget *> criteriaControls() const;
    // Start, Export and Import off and Stop on while a run works, the other way round
    // after it; the File menu's Start Search, Export and Import follow Start. (The menu's
    // Stop is set by each run: a page load leaves it as it was.)
    void setRunCommands(bool running);
    // A click on any button of the run group (Start, Stop, Export, Import), and the menu
    // command that runs what one of them runs, starts the exported-files count afresh.
    void resetExportedCount();

private:
    FrmMainUi &m_ui;
    ProgramState &m_state;
};
