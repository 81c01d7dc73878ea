/*
 * Runs the Import command: it asks for a link file, reads it into the import dialog, shows the
 * dialog modally, and then makes the dialog's list the found-file list. The dialog's "&Import Text
 * File" signal starts ImportTXTFile, which feeds every link to the PageLoader. The loader's
 * callback only records how many links were reviewed. The Yielder calls handOver, which copies
 * that count, the elapsed time and the pending path to the window and lets the window process
 * events. m_reviewed and m_reviewedChanged are the state shared by the callback and handOver.
 */
#include "import/gui/ImportRun.h"

#include "core/ElapsedClock.h"
#include "core/ProgramState.h"
#include "import/gui/FrmImport.h"
#include "metadata/DateTexts.h"
#include "platform/gui/Dialogs.h"
#include "search/FoundFiles.h"
#include "shell/gui/FrmMainUi.h"
#include "shell/gui/RunScope.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// m_yielder is declared before m_loader, so it is built first and can safely be handed to the
// loader.
ImportRun::ImportRun(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, QObject *parent)
    : QObject(parent),
      m_ui(ui),
      m_state(state),
      m_scope(scope),
      m_window(window),
      m_yielder([this] { handOver(); }),
      m_loader(ui, state, scope, window, m_yielder)
{
    // The menu command runs exactly what the button runs.
    connect(m_ui.cmdControl[3], &QPushButton::clicked, this, &ImportRun::cmdImport_Click);
    connect(m_ui.import, &QAction::triggered, this, &ImportRun::cmdImport_Click);
}

void ImportRun::cmdImport_Click()
{
    m_scope.resetExportedCount();
    Import();
}

ImportRun::~ImportRun() = default;

FrmImport &ImportRun::dialog()
{
    // Built once, so each signal is connected only once and a second import does not run the
    // review twice.
    if (!m_dialog) {
        m_dialog = std::make_unique<FrmImport>(m_window);
        connect(m_dialog.get(), &FrmImport::reviewRequested, this, &ImportRun::ImportTXTFile);
        connect(m_dialog.get(), &FrmImport::commandHandled, this, [this] {
            m_ui.cmdControl[3]->setEnabled(true);
            m_ui.import->setEnabled(true);
        });
    }
    return *m_dialog;
}

void ImportRun::Import()
{
    m_ui.chkSelectall->setChecked(false);
    const QString chosen = Dialogs::openFileName(m_window, QStringLiteral("Open"), QString(),
                                                 {QStringLiteral("Text File (*.txt)")});
    const QString name = chosen.trimmed();
    if (!name.isEmpty()) {
        FrmImport &frm = dialog();
        const Failure failure = frm.IMportFile(name);
        if (failure.isFailure()) {
            // The found files and the grid stay as they were; the user learns why.
            Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(),
                             QStringLiteral("The link file \"") + name + QStringLiteral("\" cannot be read:\n")
                                 + failure.description,
                             QMessageBox::Ok);
        } else {
            // The dialog takes three quarters of the window's size, centred on it; a 1200×800
            // window gives a 900×600 dialog.
            QRect place(QPoint(), QSize(m_window->width() - m_window->width() / 4,
                                        m_window->height() - m_window->height() / 4));
            place.moveCenter(m_window->geometry().center());
            frm.setGeometry(place);
            // A new list: the old one may be the dialog's own list from an earlier import.
            m_state.FoundFiles = std::make_shared<FoundFiles>();
            frm.exec();
            // The review runs inside the dialog's click, so this line runs only after any review
            // has ended. After Close without a review, the read links still become the found
            // files.
            m_state.FoundFiles = frm.GetCollection();
        }
    }
    // Also runs when the file dialog was cancelled or the read failed, so the commands are never
    // left disabled.
    enableImportCommands();
}

void ImportRun::enableImportCommands()
{
    m_ui.cmdControl[0]->setEnabled(true);
    m_ui.cmdControl[2]->setEnabled(true);
    m_ui.cmdControl[3]->setEnabled(true);
    m_ui.SSearch->setEnabled(true);
    m_ui.import->setEnabled(true);
    m_ui.Export->setEnabled(true);
}

void ImportRun::ImportTXTFile(const std::shared_ptr<FoundFiles> &links)
{
    if (m_dialog)
        m_dialog->close();
    // A null list gives a 0..0 range and skips the loading below.
    const int count = links ? links->count() : 0;
    m_ui.ProgressBar1->setRange(0, count);
    m_state.StopRequested = false;
    m_loader.begin();
    m_ui.SStop->setEnabled(true);
    m_state.SearchStartTime = QTime::currentTime();
    m_state.SearchElapsedSeconds = 0;
    m_reviewed = 0;
    m_reviewedChanged = false;
    // Restarts the yielder here so the time between hand-overs is counted from the start of this
    // review, not from an earlier one.
    m_yielder.restart();

    if (links) {
        // Every link in list order; the second counter reads ahead of the first.
        int position = 0;
        int ahead = 0;
        // Each counter yields the 1-based positions 1..count and then stops. For a count of 3 it
        // gives 1, 2, 3 and then nullopt, matching the list's keys "1", "2", "3".
        const auto upTo = [count](int &counter) -> std::optional<int> {
            if (counter >= count)
                return std::nullopt;
            return ++counter;
        };
        m_loader.load(
            *links, [&] { return upTo(position); }, [&] { return upTo(ahead); }, true,
            [this](int reviewed) {
                // Only recorded here; the labels and the bar change in handOver, so a long review
                // does not redraw them for every link.
                m_reviewed = reviewed;
                m_reviewedChanged = true;
            });
    }
    m_yielder.flush();

    m_ui.lblFileName->setText(QStringLiteral("Finished!"));
    m_ui.ProgressBar1->setValue(0);
    // No page range: the review does not page, and Previous and Next stay off.
    m_loader.end(QString(), false, false);
    m_ui.SStop->setEnabled(false);
    Q_EMIT reviewFinished();
}

void ImportRun::handOver()
{
    m_loader.showPendingPath();
    // The labels and the bar change only when a row has been added since the last hand-over. The
    // time shown is measured from SearchStartTime, which is set when the review starts.
    if (m_reviewedChanged) {
        m_state.SearchElapsedSeconds = ElapsedClock::secondsSince(m_state.SearchStartTime, QTime::currentTime());
        m_ui.lblTotalFiles->setText(QStringLiteral(" Total Files : ") + QString::number(m_reviewed));
        m_ui.lblSearchTime->setText(QStringLiteral(" Total Search Time : ")
                                    + DateTexts::elapsed(m_state.SearchElapsedSeconds));
        m_ui.ProgressBar1->setValue(m_reviewed);
        m_reviewedChanged = false;
    }
    QApplication::processEvents();
}
