#pragma once

#include <QMessageBox>
#include <QObject>

struct FrmMainUi;
class QWidget;

// The commands that act on the files behind the grid rows: open the focused row's file or
// show it in its folder, delete the files of the selected rows, and add or remove their
// read-only attribute. Every file is reached by the bytes its row carries, so a name that
// is not UTF-8 is reached too. The commands run to completion without handing control to
// the window.
class FileActions : public QObject
{
    Q_OBJECT

public:
    // window: the parent of the commands' messages.
    FileActions(FrmMainUi &ui, QWidget *window, QObject *parent = nullptr);

    // OPen and a double click on the grid.
    void openFile();
    // Cont.
    void showContainingFolder();
    // Delete1 and Delete2.
    void deleteFiles();
    // Add and Remove of the Read-Only Attributes submenu.
    void addReadOnly();
    void removeReadOnly();

Q_SIGNALS:
    // The user asked for the list to be refreshed: the window runs its Start command.
    void newSearchRequested();

private:
    bool confirmed(QMessageBox::Icon icon, const QString &question);
    // False, after telling the user, when the grid has no focused row.
    bool hasFocusedRow();
    void changeReadOnly(bool readOnly);

    FrmMainUi &m_ui;
    QWidget *m_window;
};
