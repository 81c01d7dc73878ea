#pragma once

class AnimationPlayer;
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
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;

// The main window's designed controls and menus, under the names the rest of the program
// knows them by. A plain holder: the window owns the widgets (they are its children), and
// handlers get a reference to this instead of the window, so none of them needs the window.
struct FrmMainUi
{
    // Creates every control and menu on this window with its designed caption, place, tool
    // tip, font and initial contents, as the window shows them before its load.
    void setupUi(QMainWindow *window);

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
    // Groups of like buttons: Start, Stop, Export, Import; Previous, Next. Each button
    // shares its group's object name and carries its place in the group as property "index".
    QPushButton *cmdControl[4] = {};
    QPushButton *cmdNavigate[2] = {};

    // ---- menus and their commands ----
    QMenu *File = nullptr, *Edit = nullptr, *Sys = nullptr, *Support = nullptr, *RA = nullptr;
    QAction *SSearch = nullptr, *SStop = nullptr, *import = nullptr, *Export = nullptr, *Exit = nullptr;
    QAction *Add = nullptr, *Remove = nullptr, *Delete1 = nullptr, *SelectAll = nullptr;
    QAction *Cont = nullptr, *OPen = nullptr, *ResizeCols = nullptr, *Grid = nullptr, *sep3 = nullptr,
            *Delete2 = nullptr, *clsResult = nullptr;
    QAction *IntSuppage = nullptr, *ReportBug = nullptr, *mnuHelp = nullptr, *about = nullptr;

private:
    void createControls(QMainWindow *window);
    void createMenus(QMainWindow *window);
};
