#pragma once

#include "core/ProgramState.h"
#include "shell/PatternHistory.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/RunScope.h"

#include <QMainWindow>
#include <QSize>
#include <QStringList>

#include <memory>

class ExportCommand;
class FileActions;
class HelpCommands;
class ImportRun;
class SearchCriteria;
class SearchRun;
class SelectionCommands;
class SortCommand;
class ViewCommands;

// The main window, the composition root. It owns the designed controls (FrmMainUi), the
// program-wide state and the handlers of each subsystem, and is the one place that creates
// them and links them to each other: handlers get the controls, the state and the run scope,
// never the window, connect the commands they serve themselves and report back through
// signals.
class FrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // arguments: the program's command-line arguments after its own path.
    explicit FrmMain(const QStringList &arguments, QWidget *parent = nullptr);
    ~FrmMain() override;

    FrmMainUi &ui() { return m_ui; }
    ProgramState &state() { return m_state; }
    SearchRun &searchRun() { return *m_searchRun; }
    ExportCommand &exportCommand() { return *m_exportCommand; }
    ImportRun &importRun() { return *m_importRun; }

    // Reads the "/I path" switch and sets the window's icon, or warns that the file is
    // missing. Called first while the window loads.
    void ApplyCommandLineIcon();
    // The resets every activation of the main window makes: after the load and whenever
    // one of the program's own dialog windows closes.
    void Form_Activate();

    QSize minimumWindowSize() const { return m_minimumSize; }

Q_SIGNALS:
    // The window was unloaded; the program ends its process.
    void terminated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    // A folder given as the first argument (as a file manager's "Open With" hands it over)
    // becomes the search path the window starts with.
    void applyCommandLineFolder();
    void Form_Unload();
    bool Form_QueryUnload();
    // Rebuilds the highlight list from the rows now in the grid.
    void FillExtensionList();
    // Re-arranges the controls for the present client size.
    void arrange();

    // Declared in the order they depend on each other; the handlers go first when the
    // window is destroyed, while the controls and the state they refer to still exist.
    FrmMainUi m_ui;
    ProgramState m_state;
    RunScope m_scope{m_ui, m_state};
    QStringList m_arguments;
    QSize m_minimumSize;
    // What the pattern history's load left in its file, for the save at unload to keep.
    PatternHistory::Rest m_historyRest;
    bool m_unloaded = false;
    std::unique_ptr<SearchRun> m_searchRun;
    std::unique_ptr<SearchCriteria> m_criteria;
    std::unique_ptr<ExportCommand> m_exportCommand;
    std::unique_ptr<ImportRun> m_importRun;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::unique_ptr<FileActions> m_fileActions;
    std::unique_ptr<SortCommand> m_sortCommand;
    std::unique_ptr<SelectionCommands> m_selectionCommands;
    std::unique_ptr<HelpCommands> m_helpCommands;
};
