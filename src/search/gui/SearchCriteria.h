#pragma once

#include <QObject>

struct FrmMainUi;
class QWidget;

// The controls in which the user states what to search: the drive list, the folder list
// and the path box kept in step, the folder browser, the pattern history, the date field.
class SearchCriteria : public QObject
{
    Q_OBJECT

public:
    // window: the parent of the criteria's messages and of the folder browser.
    SearchCriteria(FrmMainUi &ui, QWidget *window, QObject *parent = nullptr);

    void drvTarget_Change();
    void cmdSelectPath_Click();
    // Scrolls the pattern history to the first entry holding the typed text.
    void cboSearchCriteria_Change(const QString &text);

public Q_SLOTS:
    // The date pickers follow the date field; the window also calls this when it resets
    // the date field on activation.
    void cboDateFields_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtSearchPath_GotFocus(Qt::FocusReason reason);
    // False when the typed path is refused (the focus then stays in the box).
    bool txtSearchPath_Validate();
    void cboSearchCriteria_Validate();

    FrmMainUi &m_ui;
    QWidget *m_window;
    bool m_validating = false;
};
