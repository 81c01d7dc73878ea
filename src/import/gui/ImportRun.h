#pragma once

#include "core/Yielder.h"
#include "shell/gui/PageLoader.h"

#include <QObject>

#include <memory>

class FoundFiles;
class FrmImport;
struct FrmMainUi;
struct ProgramState;
class RunScope;
class QWidget;

// The Import command: a link file chosen by the user, its links shown in the import dialog,
// and, when the user asks for it, the review that builds one grid row for every link whose
// file exists, all at once. Afterwards the links are the found-file list. Serves the Import
// button and the File menu's Import Text File.
class ImportRun : public QObject
{
    Q_OBJECT

public:
    // window: the main window, owner of the dialogs.
    ImportRun(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, QObject *parent = nullptr);
    ~ImportRun() override;

    // The Import button and the File menu's Import Text File, once the click has reset the
    // exported-files count, as every button of the run group does.
    void Import();
    // The review of links; the dialog's "&Import Text File" starts it.
    void ImportTXTFile(const std::shared_ptr<FoundFiles> &links);

    // The dialog, made on first use.
    FrmImport &dialog();
    // The longest time the last review went without handing control to the window.
    qint64 longestYieldGapNs() const { return m_yielder.longestGapNs(); }

Q_SIGNALS:
    // A review has ended with its rows in the grid; the window rebuilds the highlight list.
    void reviewFinished();

private:
    // What the Import button and the menu command run.
    void cmdImport_Click();
    void handOver();
    void enableImportCommands();

    FrmMainUi &m_ui;
    ProgramState &m_state;
    RunScope &m_scope;
    QWidget *m_window;
    Yielder m_yielder;
    PageLoader m_loader;
    std::unique_ptr<FrmImport> m_dialog;
    int m_reviewed = 0;          // position of the last link that gave a row
    bool m_reviewedChanged = false;
};
