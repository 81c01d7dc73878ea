#include "app/gui/FrmMain.h"

#include "export/gui/ExportCommand.h"
#include "import/gui/ImportRun.h"
#include "metadata/ResultColumns.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/gui/Twips.h"
#include "results/ExtensionList.h"
#include "results/gui/FileActions.h"
#include "results/gui/SelectionCommands.h"
#include "results/gui/SortCommand.h"
#include "results/gui/ViewCommands.h"
#include "search/gui/SearchCriteria.h"
#include "search/gui/SearchRun.h"
#include "shell/PatternHistory.h"
#include "shell/gui/FrmMainLayout.h"
#include "shell/gui/GridImageListGuard.h"
#include "shell/gui/HelpCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

FrmMain::FrmMain(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_arguments(arguments)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Quillfen"));
    m_ui.setupUi(this);

    m_searchRun = std::make_unique<SearchRun>(m_ui, m_state, m_scope, this);
    m_criteria = std::make_unique<SearchCriteria>(m_ui, this);
    m_exportCommand = std::make_unique<ExportCommand>(m_ui, m_state, m_scope, this);
    m_importRun = std::make_unique<ImportRun>(m_ui, m_state, m_scope, this);
    m_viewCommands = std::make_unique<ViewCommands>(m_ui, m_state, m_scope);
    m_fileActions = std::make_unique<FileActions>(m_ui, this);
    m_sortCommand = std::make_unique<SortCommand>(*m_ui.lvwFileList);
    m_selectionCommands = std::make_unique<SelectionCommands>(m_ui, *m_sortCommand);
    m_helpCommands = std::make_unique<HelpCommands>(m_ui, this);

    connect(m_ui.Exit, &QAction::triggered, this, &QWidget::close);
    connect(m_searchRun.get(), &SearchRun::searchFinished, this, &FrmMain::FillExtensionList);
    connect(m_importRun.get(), &ImportRun::reviewFinished, this, &FrmMain::FillExtensionList);
    // Refreshing the list after a missing file is exactly a click on Start.
    connect(m_fileActions.get(), &FileActions::newSearchRequested, m_searchRun.get(), &SearchRun::cmdStart_Click);
    // Closing one of the program's own dialog windows gives the focus back to this window,
    // which then resets the date field and the data limit.
    connect(m_exportCommand.get(), &ExportCommand::programDialogClosed, this, &FrmMain::Form_Activate);
    connect(m_helpCommands.get(), &HelpCommands::programDialogClosed, this, &FrmMain::Form_Activate);

    Form_Load();
}

FrmMain::~FrmMain() = default;

void FrmMain::Form_Load()
{
    ApplyCommandLineIcon();
    applyCommandLineFolder();
    resize(Twips::toPixels(10050), Twips::toPixels(4605));
    m_minimumSize = size();
    setMinimumSize(m_minimumSize);
    m_ui.cboLimit->setCurrentIndex(0);
    m_ui.txtSearchPath->setText(m_ui.dirSource->path());
    m_ui.lblTotalFiles->setText(QStringLiteral(" Total Files : ") + QString::number(m_ui.lvwFileList->grid().rows()));
    m_ui.lblTotalFiles->adjustSize();

    SetGridImageList(*m_ui.lvwFileList, GetSystemImageList(), GridImageListKind::Small);
    SubclassGrid(*m_ui.lvwFileList);

    AddColumnHeaders(m_ui.lvwFileList->grid());

    m_ui.cboSearchCriteria->clear();
    m_ui.cboSearchCriteria->addItems(PatternHistory::load(ProgramFolder::dataFile(PatternHistory::fileName()), &m_historyRest));
    m_ui.cboSearchCriteria->setCurrentIndex(0);
    arrange();
}

void FrmMain::arrange()
{
    if (!centralWidget())
        return;
    arrangeControls(m_ui, centralWidget()->size());
    update();
}

void FrmMain::Form_Activate()
{
    m_ui.dirSource->setEnabled(true);
    m_ui.drvTarget->setDrive(QStringLiteral("/"));
    m_ui.cboDateFields->setCurrentIndex(0);
    m_criteria->cboDateFields_Click();
    m_ui.cboLimit->setCurrentIndex(m_ui.cboLimit->count() - 2);
    update();
}

void FrmMain::ApplyCommandLineIcon()
{
    // The words are what a single-space split of the command line gives, so a path with a
    // space is cut at it, exactly as the switch has always been read.
    const QStringList words = m_arguments.join(QLatin1Char(' ')).split(QLatin1Char(' '));
    if (words.size() < 2 || words.at(0).toUpper() != QLatin1String("/I"))
        return;
    const QString path = words.at(1);
    if (QFileInfo(path).isFile()) {
        setWindowIcon(QIcon(path));
        return;
    }
    // The window is not shown yet: a box centred on it would stand wherever the window has
    // not been put. Without a parent the box is centred on the screen.
    Dialogs::message(nullptr, QMessageBox::Warning, QStringLiteral("Vantry Ver 1.0"),
                     QStringLiteral("Icon File \"") + path + QStringLiteral("\" not found \n")
                         + QString(10, QLatin1Char(' ')) + QStringLiteral("Application use its Icon"),
                     QMessageBox::Ok);
}

void FrmMain::applyCommandLineFolder()
{
    if (m_arguments.isEmpty() || m_arguments.first().toUpper() == QLatin1String("/I"))
        return;
    QString folder = m_arguments.first();
    // Desktops that hand over URLs give file:// with the blanks percent-encoded.
    if (folder.startsWith(QLatin1String("file:"))) {
        const QUrl url(folder);
        if (!url.isLocalFile())
            return;
        folder = url.toLocalFile();
    }
    const QFileInfo info(folder);
    if (!info.isDir())
        return;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // The folder only takes the place of the one the folder list starts in: like every
    // start, it waits for Start instead of searching at once as a change of folder does.
    {
        const QSignalBlocker quiet(m_ui.dirSource);
        if (!m_ui.dirSource->setPath(path))
            return;
    }
    m_ui.drvTarget->rememberFolder(path);
    m_ui.drvTarget->showVolumeOf(path);
}

bool FrmMain::Form_QueryUnload()
{
    if (m_state.StopRequested || m_ui.cmdControl[0]->isEnabled())
        return true;
    const QMessageBox::StandardButton answer = Dialogs::message(
        this, QMessageBox::Information, Dialogs::programTitle(),
        QStringLiteral("You can't close this application during searching or Exporting\n\n"
                       "      Press 'Yes' to stop searching\n"
                       "      Press 'No' to continue searching"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_state.StopRequested = true;
    return false;
}

void FrmMain::Form_Unload()
{
    m_ui.lvwFileList->grid().clearRows();
    QStringList entries;
    for (int i = 0; i < m_ui.cboSearchCriteria->count(); ++i)
        entries.append(m_ui.cboSearchCriteria->itemText(i));
    // A history that cannot be written must not keep the program from ending.
    PatternHistory::save(ProgramFolder::dataFile(PatternHistory::fileName()), entries, m_historyRest);
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    m_unloaded = true;
    Form_Unload();
    Q_EMIT terminated();
}

void FrmMain::FillExtensionList()
{
    m_ui.cboExt->clear();
    m_ui.cboExt->addItems(extensionEntries(m_ui.lvwFileList->grid()));
    // Nothing is highlighted until the user picks an entry.
    m_ui.cboExt->setCurrentIndex(-1);
}
