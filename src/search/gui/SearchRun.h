#pragma once

#include "core/Yielder.h"
#include "search/FolderWalk.h"
#include "search/PageCursor.h"
#include "shell/gui/PageLoader.h"

#include <QObject>

struct FrmMainUi;
struct ProgramState;
class RunScope;
class QWidget;

// Runs a search from the criteria to its first page, and pages through the found files.
// Only the rows of the page shown exist in the grid. Serves Start and Stop (buttons and
// menu), Previous and Next, and a change of folder in the folder list.
class SearchRun : public QObject
{
    Q_OBJECT

public:
    // window: the parent of the run's messages.
    SearchRun(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, QObject *parent = nullptr);

    const PageCursor &cursor() const { return m_cursor; }

    void Start();
    void Stop();
    // Start as its button runs it; a refresh the user asks for elsewhere runs it too.
    void cmdStart_Click();
    void SSearch_Click();
    void SStop_Click();
    // The folder list shows another folder: searched at once when idle without subfolders.
    void dirSource_Change();
    void Next();
    void Previous();

    // The longest time the last run went without handing control to the window (benchmarks).
    qint64 longestYieldGapNs() const { return m_yielder.longestGapNs(); }

Q_SIGNALS:
    // A search has ended with its first page in the grid; the window rebuilds what it
    // derives from the rows (the highlight list). Turning a page does not emit it.
    void searchFinished();

private:
    // How a search from the Start command differs from the automatic one after a folder
    // change; everything else the two do alike.
    struct SearchSteps
    {
        bool resetTotalLabel;          // Start: "Total Files" shows no count while it walks
        bool lockActivityFirst;        // Start: criteria locked before the run commands
        bool lockDataLimit;            // Start: the data limit is locked while it walks
        bool resetExportedLabel;       // automatic: no command click reset the export count
        bool freeMenuCommandsAtWalkEnd;   // automatic: Start Search and Export on when the walk ends
    };
    static constexpr SearchSteps startCommand() { return {true, true, true, false, false}; }
    static constexpr SearchSteps folderChange() { return {false, false, false, true, true}; }

    void search(const SearchSteps &steps);
    void walk();
    // The search's first page and a Next chosen by the user load the same way.
    void nextPage();
    void handOver();
    int readPageSize();

    FrmMainUi &m_ui;
    ProgramState &m_state;
    RunScope &m_scope;
    QWidget *m_window;
    WalkProgress m_progress;
    Yielder m_yielder;
    PageCursor m_cursor;
    PageLoader m_loader;
};
