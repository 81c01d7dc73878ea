#include "export/gui/ExportCommand.h"

#include "core/ProgramState.h"
#include "core/Yielder.h"
#include "export/ExportTarget.h"
#include "export/gui/DlgChoosefields.h"
#include "export/ExportFileList.h"
#include "export/ExportReporter.h"
#include "export/ExportWriters.h"
#include "export/ProcessRunner.h"
#include "export/Workbook.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/ResultsGrid.h"
#include "search/FoundFiles.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/RunScope.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(ExportMessage::Icon icon)
{
    switch (icon) {
    case ExportMessage::Warning:
        return QMessageBox::Warning;
    case ExportMessage::Critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Information;
    }
}

// Shows a writer's progress on the main window; the widgets are brought up to date when
// the run hands over to the window (at most every 15 ms) and when it ends.
class WindowReporter : public ExportReporter
{
public:
    explicit WindowReporter(FrmMainUi &ui) : m_ui(ui), m_yielder([this] { show(); QApplication::processEvents(); }) {}
    ~WindowReporter() override { show(); }

    void setProgressRange(int minimum, int maximum) override
    {
        m_ui.ProgressBar1->setRange(minimum, maximum);
    }
    void setProgressValue(int value) override { m_value = value; }
    void setCountLabel(const QString &text) override { m_count = text; }
    void setFileNameLabel(const QString &text) override { m_fileName = text; }
    void yield() override { m_yielder.yield(); }

    void show()
    {
        if (m_value >= 0)
            m_ui.ProgressBar1->setValue(m_value);
        if (!m_count.isNull())
            m_ui.lblExporting->setText(m_count);
        if (!m_fileName.isNull())
            m_ui.lblFileName->setText(m_fileName);
        m_value = -1;
        m_count = QString();
        m_fileName = QString();
    }

private:
    FrmMainUi &m_ui;
    Yielder m_yielder;
    int m_value = -1;
    QString m_count;
    QString m_fileName;
};

} // namespace

ExportCommand::ExportCommand(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, QObject *parent)
    : QObject(parent), m_ui(ui), m_state(state), m_scope(scope), m_window(window)
{
    // The menu command runs exactly what the button runs.
    connect(m_ui.cmdControl[2], &QPushButton::clicked, this, [this] { runFromCommand(); });
    connect(m_ui.Export, &QAction::triggered, this, [this] { runFromCommand(); });
}

void ExportCommand::runFromCommand()
{
    m_scope.resetExportedCount();
    run();
}

void ExportCommand::setRunCommands(bool running)
{
    m_scope.setRunCommands(running);
    m_ui.SStop->setEnabled(running);
}

void ExportCommand::run()
{
    if (!m_chooser) {
        m_chooser = new DlgChoosefields(m_ui.lvwFileList->grid(), m_window);
        Dialogs::markAsProgramDialog(m_chooser, [self = QPointer<ExportCommand>(this)] {
            if (self)
                Q_EMIT self->programDialogClosed();
        });
    }
    m_chooser->exec();
    if (m_chooser->IsCancel) {
        delete m_chooser;
        return;
    }
    if (m_ui.lvwFileList->grid().rows() == 0) {
        Dialogs::beep();
        Dialogs::message(m_window, QMessageBox::Information, Dialogs::programTitle(),
                         QStringLiteral("There is no selected files link to Export Meta Data"), QMessageBox::Ok);
        return;
    }

    m_state.StopRequested = false;
    const bool toWorkbook = m_chooser->choice().target == ExportChoice::ToExcelFile;
    const QStringList filters = toWorkbook
        ? QStringList{QStringLiteral("Microsoft Excel File (*.xls)"), QStringLiteral("Excel Workbook (*.xlsx)")}
        : QStringList{QStringLiteral("Text File (*.txt)"), QStringLiteral("Document File (*.doc)")};
    const QString chosen = Dialogs::saveFileName(m_window, QStringLiteral("Save As"), QStringLiteral("Result"), filters,
                                                 toWorkbook ? QStringLiteral("xls") : QStringLiteral("txt"));
    if (!chosen.trimmed().isEmpty())
        exportTo(chosen);
    m_scope.EndActivity();
}

void ExportCommand::exportTo(const QString &chosenName)
{
    m_scope.BeginActivity(true, RunScope::ExportingAnimation());
    setRunCommands(true);

    const ExportChoice choice = m_chooser->choice();
    // A workbook: an .xlsx one is written as the lines go, an .xls one converted after.
    std::unique_ptr<WorkbookTarget> workbook;
    if (choice.target == ExportChoice::ToExcelFile) {
        workbook = std::make_unique<WorkbookTarget>(chosenName, TextTargetPath(chosenName),
                                                    WorkbookTarget::TextFile::Temporary);
        workbook->open();   // a workbook that cannot be started is reported when it finishes
    }
    LineSink *workbookLines = workbook ? &workbook->reportingAtFinish() : nullptr;

    ExportResult written;
    {
        WindowReporter reporter(m_ui);
        if (choice.scope == ExportChoice::ExportSelected) {
            written = ExportSelectedRows(m_ui.lvwFileList->grid(), m_ui.lvwFileList->selectedRowIndexes(), chosenName,
                                         choice, m_state, reporter, workbookLines);
        } else {
            const ExportFileListOf<FoundFiles> files(m_state.FoundFiles.get());
            written = ExportAllFiles(files, chosenName, choice, m_ui.drvTarget->currentVolume().driveType, m_state,
                                     reporter, workbookLines);
        }
    }
    // A message from the writer or the workbook takes the place of the success message:
    // an export that left no file, or no workbook, must not be reported as a success.
    ExportMessage problem = written.message;
    if (written.isWritten() && workbook) {
        // The conversion takes seconds. No user input is handled and Stop is not looked
        // at meanwhile, but the window stays painted, its counters up to date and the
        // animation playing, so that it does not look hung.
        const auto paintOnly = [] {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        };
        paintOnly();
        SystemProcessRunner runner(paintOnly);
        problem = workbook->finish(runner).message;
    }

    setRunCommands(false);
    m_scope.EndActivity();
    if (problem.isEmpty()) {
        Dialogs::message(m_window, QMessageBox::Information, Dialogs::programTitle(),
                         QStringLiteral("Meta Data Exported Successfully\r\n") + QString::number(m_ui.ProgressBar1->value()),
                         QMessageBox::Ok);
    } else {
        Dialogs::message(m_window, iconOf(problem.icon), problem.title, problem.text, QMessageBox::Ok);
    }
    m_ui.ProgressBar1->setValue(0);
    m_ui.ShockwaveFlash1->stop();
    m_ui.ShockwaveFlash1->hide();
    m_ui.lvwFileList->show();
    const bool manyFiles = m_state.FoundFiles && m_state.FoundFiles->count() > 500;
    m_ui.cmdNavigate[0]->setEnabled(manyFiles);
    m_ui.cmdNavigate[1]->setEnabled(manyFiles);
}
