#include "export/gui/ExportCommand.h"

#include "export/ConvertToWorkbook.h"
#include "export/gui/DlgChoosefields.h"
#include "export/ExportFileList.h"
#include "export/ExportReporter.h"
#include "export/ExportWriters.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/ResultsGrid.h"
#include "search/FoundFiles.h"
#include "core/Yielder.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMain.h"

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
    explicit WindowReporter(FrmMain &w) : m_w(w), m_yielder([this] { show(); QApplication::processEvents(); }) {}
    ~WindowReporter() override { show(); }

    void setProgressRange(int minimum, int maximum) override
    {
        m_w.ProgressBar1->setRange(minimum, maximum);
    }
    void setProgressValue(int value) override { m_value = value; }
    void setCountLabel(const QString &text) override { m_count = text; }
    void setFileNameLabel(const QString &text) override { m_fileName = text; }
    void yield() override { m_yielder.yield(); }

    void show()
    {
        if (m_value >= 0)
            m_w.ProgressBar1->setValue(m_value);
        if (!m_count.isNull())
            m_w.lblExporting->setText(m_count);
        if (!m_fileName.isNull())
            m_w.lblFileName->setText(m_fileName);
        m_value = -1;
        m_count = QString();
        m_fileName = QString();
    }

private:
    FrmMain &m_w;
    Yielder m_yielder;
    int m_value = -1;
    QString m_count;
    QString m_fileName;
};

} // namespace

ExportCommand::ExportCommand(FrmMain &window) : QObject(&window), m_w(window) {}

void ExportCommand::setRunCommands(bool running)
{
    m_w.setRunCommands(running);
    m_w.SStop->setEnabled(running);
}

void ExportCommand::run()
{
    if (!m_chooser)
        m_chooser = new DlgChoosefields(m_w.lvwFileList->grid(), &m_w);
    m_chooser->exec();
    if (m_chooser->IsCancel) {
        delete m_chooser;
        return;
    }
    if (m_w.lvwFileList->grid().rows() == 0) {
        Dialogs::beep();
        Dialogs::message(&m_w, QMessageBox::Information, Dialogs::programTitle(),
                         QStringLiteral("There is no selected files link to Export Meta Data"), QMessageBox::Ok);
        return;
    }

    m_w.state().StopRequested = false;
    const bool toWorkbook = m_chooser->choice().target == ExportChoice::ToExcelFile;
    const QStringList filters = toWorkbook
        ? QStringList{QStringLiteral("Microsoft Excel File (*.xls)")}
        : QStringList{QStringLiteral("Text File (*.txt)"), QStringLiteral("Document File (*.doc)")};
    const QString chosen = Dialogs::saveFileName(&m_w, QStringLiteral("Save As"), QStringLiteral("Result"), filters,
                                                 toWorkbook ? QStringLiteral("xls") : QStringLiteral("txt"));
    if (!chosen.trimmed().isEmpty())
        exportTo(chosen);
    m_w.EndActivity();
}

void ExportCommand::exportTo(const QString &chosenName)
{
    m_w.BeginActivity(true, FrmMain::ExportingAnimation());
    setRunCommands(true);

    const ExportChoice choice = m_chooser->choice();

    ExportResult written;
    {
        WindowReporter reporter(m_w);
        if (choice.scope == ExportChoice::ExportSelected) {
            written = ExportSelectedRows(m_w.lvwFileList->grid(), m_w.lvwFileList->selectedRowIndexes(), chosenName,
                                         choice, m_w.state(), reporter);
        } else {
            const ExportFileListOf<FoundFiles> files(m_w.state().FoundFiles.get());
            written = ExportAllFiles(files, chosenName, choice, m_w.drvTarget->currentVolume().driveType, m_w.state(),
                                     reporter);
        }
    }
    // A message from the writer or the conversion takes the place of the success message:
    // an export that left no file, or no workbook, must not be reported as a success.
    ExportMessage problem = written.message;
    if (written.isWritten() && choice.target == ExportChoice::ToExcelFile) {
        const WorkbookResult workbook = ConvertToWorkbook(chosenName);
        problem = workbook.message;
    }

    setRunCommands(false);
    m_w.EndActivity();
    if (problem.isEmpty()) {
        Dialogs::message(&m_w, QMessageBox::Information, Dialogs::programTitle(),
                         QStringLiteral("Meta Data Exported Successfully\r\n") + QString::number(m_w.ProgressBar1->value()),
                         QMessageBox::Ok);
    } else {
        Dialogs::message(&m_w, iconOf(problem.icon), problem.title, problem.text, QMessageBox::Ok);
    }
    m_w.ProgressBar1->setValue(0);
    m_w.ShockwaveFlash1->stop();
    m_w.ShockwaveFlash1->hide();
    m_w.lvwFileList->show();
    const bool manyFiles = m_w.state().FoundFiles && m_w.state().FoundFiles->count() > 500;
    m_w.cmdNavigate(0)->setEnabled(manyFiles);
    m_w.cmdNavigate(1)->setEnabled(manyFiles);
}
