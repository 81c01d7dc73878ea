#pragma once

#include <QObject>

class FrmMain;

// The controls in which the user states what to search: the drive list, the folder list
// and the path box kept in step, the folder browser, the pattern history, the date field.
class SearchCriteria : public QObject
{
    Q_OBJECT

public:
    explicit SearchCriteria(FrmMain &window);

    void drvTarget_Change();
    void cmdSelectPath_Click();
    void cboDateFields_Click();
    // Scrolls the pattern history to the first entry holding the typed text.
    void cboSearchCriteria_Change(const QString &text);
    // The row the history list was last scrolled to (-1: none), for tests.
    int scrolledHistoryRow() const { return m_scrolledRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtSearchPath_GotFocus();
    // False when the typed path is refused (the focus then stays in the box).
    bool txtSearchPath_Validate();
    void cboSearchCriteria_Validate();

    FrmMain &m_w;
    int m_scrolledRow = -1;
    bool m_validating = false;
};
