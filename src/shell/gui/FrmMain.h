#pragma once

#include "core/ProgramState.h"

#include <QMainWindow>
#include <QSize>
#include <QStringList>

class AnimationPlayer;
class ExportCommand;
class SearchCriteria;
class SearchRun;
class DriveList;
class FolderList;
class ResultsGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

// The main window. It owns the controls (named as the rest of the program refers to
// them) and the program-wide state; each subsystem's handlers get a reference to it.
class FrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // arguments: the program's command-line arguments after its own path.
    explicit FrmMain(const QStringList &arguments, QWidget *parent = nullptr);
    ~FrmMain() override;

    ProgramState &state() { return m_state; }

    // Reads the "/I path" switch and sets the window's icon, or warns that the file is
    // missing. Called first while the window loads.
    void ApplyCommandLineIcon();
    // The resets every activation of the main window makes: after the load and whenever
    // one of the program's own dialog windows closes.
    void Form_Activate();
    // Re-arranges the controls for the present client size.
    void ArrangeControls();

    // The common beginning and end of every long run: lock or unlock the criteria
    // controls, hide the grid, show and play or hide the activity animation (a file
    // beside the program: SearchingAnimation, ReviewingAnimation, ExportingAnimation).
    void BeginActivity(bool showAnimation, const QString &animation);
    void EndActivity();
    static QString SearchingAnimation() { return QStringLiteral("Searching.gif"); }
    static QString ReviewingAnimation() { return QStringLiteral("Reviewing.gif"); }
    static QString ExportingAnimation() { return QStringLiteral("Exporting.gif"); }
    // The controls that every run locks and unlocks together.
    QList<QWidget *> criteriaControls() const;
    // Start, Export and Import off and Stop on while a run works, the other way round
    // after it; the File menu's Start Search, Export and Import follow Start. (The menu's
    // Stop is set by each run: a page load leaves it as it was.)
    void setRunCommands(bool running);
    // Rebuilds the highlight list from the rows now in the grid.
    void FillExtensionList();

    SearchRun &searchRun() { return *m_searchRun; }
    ExportCommand &exportCommand() { return *m_exportCommand; }

    QSize minimumWindowSize() const { return m_minimumSize; }
    QPushButton *cmdControl(int index) const { return m_cmdControl[index]; }
    QPushButton *cmdNavigate(int index) const { return m_cmdNavigate[index]; }

    // ---- controls ----
    QFrame *fraPath = nullptr;
    QLabel *lblSearchPath = nullptr;
    QLineEdit *txtSearchPath = nullptr;
    QPushButton *cmdSelectPath = nullptr;
    QLabel *lblDataLimit = nullptr;
    QComboBox *cboLimit = nullptr;
    QPushButton *cmdClear = nullptr;
    QGroupBox *FraSelectPath = nullptr;
    DriveList *drvTarget = nullptr;
    FolderList *dirSource = nullptr;
    QCheckBox *chkRecursive = nullptr;
    QFrame *SilderBar = nullptr;
    QGroupBox *fraSearchResult = nullptr;
    ResultsGrid *lvwFileList = nullptr;
    AnimationPlayer *ShockwaveFlash1 = nullptr;
    QLabel *lblTotalFiles = nullptr;
    QLabel *lblSearchTime = nullptr;
    QLabel *lblExporting = nullptr;
    QGroupBox *FraSearch = nullptr;
    QComboBox *cboSearchCriteria = nullptr;
    QCheckBox *chkSelectall = nullptr;
    QLabel *lblhlight = nullptr;
    QComboBox *cboExt = nullptr;
    QComboBox *cboDateFields = nullptr;
    QLabel *lblDateSearch = nullptr;
    QDateEdit *dtpFrom = nullptr;
    QDateEdit *dtpTo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblFileName = nullptr;

    // ---- menus and their commands ----
    QMenu *File = nullptr, *Edit = nullptr, *Sys = nullptr, *Support = nullptr, *RA = nullptr;
    QAction *SSearch = nullptr, *SStop = nullptr, *import = nullptr, *Export = nullptr, *Exit = nullptr;
    QAction *Add = nullptr, *Remove = nullptr, *Delete1 = nullptr, *SelectAll = nullptr;
    QAction *Cont = nullptr, *OPen = nullptr, *ResizeCols = nullptr, *Grid = nullptr, *sep3 = nullptr,
            *Delete2 = nullptr, *clsResult = nullptr;
    QAction *IntSuppage = nullptr, *ReportBug = nullptr, *mnuHelp = nullptr, *about = nullptr;

Q_SIGNALS:
    // The window was unloaded; the program ends its process.
    void terminated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void Form_Load();
    void Form_Unload();
    bool Form_QueryUnload();
    void cmdControl_Click(int index);

    ProgramState m_state;
    QStringList m_arguments;
    QSize m_minimumSize;
    QPushButton *m_cmdControl[4] = {};
    QPushButton *m_cmdNavigate[2] = {};
    bool m_unloaded = false;
    SearchRun *m_searchRun = nullptr;
    SearchCriteria *m_criteria = nullptr;
    ExportCommand *m_exportCommand = nullptr;
};
