#pragma once

#include "core/Yielder.h"

#include <QObject>

struct FrmMainUi;
class SortCommand;
class QString;

// Selecting rows of the results grid other than by clicking them: the Select All check box
// and menu item, and the highlight list, which selects the rows of one extension.
class SelectionCommands : public QObject
{
    Q_OBJECT

public:
    // sort: the header-click command the highlight sorts with. Watches the highlight list
    // for its list about to open (QComboBox reports no such thing).
    SelectionCommands(FrmMainUi &ui, SortCommand &sort, QObject *parent = nullptr);

    // The check box changed (by the user or the program): selects or clears every row.
    void chkSelectall_Click();
    // The Edit menu's Select All: checks the box.
    void SelectAll_Click();
    // The Edit menu is about to open: Select All only when there is a row to select.
    void Edit_Click();
    // The highlight list is about to open: an empty list offers the search patterns.
    void cboExt_DropDown();
    // An entry of the highlight list was chosen: selects exactly the rows of its extension.
    void cboExt_Click(const QString &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FrmMainUi &m_ui;
    SortCommand &m_sort;
    Yielder m_yielder;
};
