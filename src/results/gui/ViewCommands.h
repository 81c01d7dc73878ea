#pragma once

#include <QObject>
#include <QPoint>

struct FrmMainUi;
struct ProgramState;
class RunScope;

// The View menu, which is also the grid's context menu, and what a mouse press or a click on
// the grid does besides selecting: fitting the column widths, switching the grid lines,
// clearing the grid, opening the context menu, unchecking Select All, enabling Export. The
// row commands of the same menu (Open, Containing Folder, Delete Files) are FileActions'.
class ViewCommands : public QObject
{
    Q_OBJECT

public:
    ViewCommands(FrmMainUi &ui, ProgramState &state, RunScope &scope, QObject *parent = nullptr);

    // Resize Columns: fits each column to its header and cells, one column at a time with
    // the window served in between, so Stop ends it; the working column stays hidden.
    void AutoSizeColumns();
    // The View menu is about to show: the Grid item names what choosing it will do.
    void Sys_Click();
    void Grid_Click();
    // Clear Results Screen: only the rows go; a hidden grid stays hidden.
    void clsResult_Click();
    // The Clear Result Screen button: the rows go and the grid is shown, even before the
    // first run.
    void cmdClear_Click();
    // A right press on an idle grid with rows opens the View menu there; a left press
    // unchecks Select All.
    void lvwFileList_MouseDown(Qt::MouseButton button, QPoint position);
    // A click on the grid makes the export of selected rows available.
    void lvwFileList_Click();

private:
    FrmMainUi &m_ui;
    ProgramState &m_state;
    RunScope &m_scope;
};
