// Builds the main window's controls and menus with their designed captions, tool tips,
// places and initial contents.
#include "shell/gui/FrmMainUi.h"

#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "shell/gui/AnimationPlayer.h"
#include "platform/gui/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Sets the object name and returns the same widget, so the controls are found under the names the
// rest of the program uses.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Translucent so that the label never paints a background over the frame or group box it sits on.
QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// An omitted tool tip gives an empty string, which shows no tip.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &toolTip = QString())
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setToolTip(toolTip);
    return b;
}

// The desktop's font may be wider than the one the design was measured with: a caption
// keeps its designed place but grows to show its whole text.
void fitCaption(QWidget *w)
{
    // Only widens, keeping the left edge; a hint narrower than the designed width leaves the
    // design's width. The height is never changed.
    if (w->sizeHint().width() > w->width())
        w->resize(w->sizeHint().width(), w->height());
}

// The control after a caption moves right when the caption's text reaches past the gap
// the design left before it.
void followCaption(const QLabel *caption, QWidget *next, int gapTwips)
{
    // Worked in pixels: the caption's left plus its text's width plus the gap converted from
    // twips. The next control only ever moves right and keeps its size.
    const int needed = caption->x() + caption->sizeHint().width() + Twips::toPixels(gapTwips);
    if (needed > next->x())
        next->move(needed, next->y());
}

QAction *command(QMenu *menu, const char *name, const QString &caption)
{
    // The action is added to the end of the menu, so menu order is the order of these calls.
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

// The controls come first, so that the window's compact font is set before the menu bar is
// created.
void FrmMainUi::setupUi(QMainWindow *window)
{
    createControls(window);
    createMenus(window);
}

void FrmMainUi::createControls(QMainWindow *window)
{
    // The design is measured for a compact 8-point dialog font; larger desktop fonts would
    // clip the captions in their designed places.
    QFont compact = window->font();
    // Set on the window before any child exists, so every control inherits the 8-point size the
    // twip positions assume.
    compact.setPointSizeF(8);
    window->setFont(compact);

    // Every control hangs off this central widget, whose size arrangeControls is given as the
    // client area.
    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    window->setCentralWidget(client);

    // Top strip: search path and data limit.
    fraPath = named(new QFrame(client), "fraPath");
    fraPath->setFrameShape(QFrame::StyledPanel);
    Twips::place(fraPath, 30, 30, 10020, 495);
    lblSearchPath = label(fraPath, "lblSearchPath", QStringLiteral("Search &Path :"));
    Twips::place(lblSearchPath, 30, 180, 975, 195);
    txtSearchPath = named(new QLineEdit(fraPath), "txtSearchPath");
    Twips::place(txtSearchPath, 1050, 150, 5070, 285);
    lblSearchPath->setBuddy(txtSearchPath);   // before sizing: the access key's "&" is not shown
    lblSearchPath->adjustSize();
    // For example, with the label at 30 twips and 1000 twips of text, 30 + 1000 + 45 = 1075 passes
    // the edit's left of 1050, so the edit moves to 1075. The layout then derives its width from
    // that left.
    followCaption(lblSearchPath, txtSearchPath, 45);
    cmdSelectPath = button(fraPath, "cmdSelectPath", QStringLiteral("..."), QStringLiteral("Select Search path..."));
    Twips::place(cmdSelectPath, 6120, 150, 300, 285);
    lblDataLimit = label(fraPath, "lblDataLimit", QStringLiteral("Data Limit"));
    Twips::place(lblDataLimit, 6450, 195, 705, 195);
    // Shrinks or widens the label to its text after placing it; the layout later uses this width
    // to position the limit list.
    lblDataLimit->adjustSize();
    cboLimit = named(new QComboBox(fraPath), "cboLimit");
    // The limits are the display strings, from 50 up to 10000, and the first entry is current.
    cboLimit->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                        QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("600"), QStringLiteral("700"),
                        QStringLiteral("800"), QStringLiteral("900"), QStringLiteral("1000"), QStringLiteral("2000"),
                        QStringLiteral("3000"), QStringLiteral("5000"), QStringLiteral("10000")});
    Twips::place(cboLimit, 7230, 135, 1005, 315);
    cmdClear = button(fraPath, "cmdClear", QStringLiteral("&Clear Result Screen"));
    Twips::place(cmdClear, 8280, 150, 1665, 285);

    // An empty status line, placed for now in the client's top-left; arrangeControls moves it
    // under the top strip and stretches it to the strip's width.
    lblFileName = label(client, "lblFileName", QString());
    Twips::place(lblFileName, 0, 240, 10020, 195);

    // Left pane: drive and folder.
    FraSelectPath = named(new QGroupBox(QStringLiteral("Select Search Path"), client), "FraSelectPath");
    Twips::place(FraSelectPath, 30, 540, 2715, 2910);
    drvTarget = new DriveList(FraSelectPath);
    Twips::place(drvTarget, 60, 210, 2610, 315);
    dirSource = new FolderList(FraSelectPath);
    Twips::place(dirSource, 60, 540, 2595, 1890);
    // The folder list opens at the drive list's current folder on its current volume, so both
    // controls show the same place from the start.
    dirSource->setPath(drvTarget->currentFolderOf(drvTarget->currentVolume().rootPath));
    chkRecursive = named(new QCheckBox(QStringLiteral("&Include SubFolders"), FraSelectPath), "chkRecursive");
    chkRecursive->setToolTip(QStringLiteral("Check For search in subfolders also"));
    Twips::place(chkRecursive, 75, 2535, 1785, 240);
    fitCaption(chkRecursive);

    SilderBar = named(new QFrame(client), "SilderBar");
    SilderBar->setFrameShape(QFrame::NoFrame);
    SilderBar->setToolTip(QStringLiteral(
        "Double Clik to Expand Search Result Window And Mouse down and move for change distance between window"));
    // Sits in the seam between the panes: the left pane ends at 30 + 2715 = 2745 twips, where the
    // bar starts.
    Twips::place(SilderBar, 2745, 630, 60, 2790);

    // Right pane: the grid, the animation, the counters and the paging buttons.
    fraSearchResult = named(new QGroupBox(QStringLiteral("Search Result"), client), "fraSearchResult");
    Twips::place(fraSearchResult, 2790, 540, 7245, 2910);
    lvwFileList = new ResultsGrid(fraSearchResult);
    Twips::place(lvwFileList, 90, 210, 2340, 1365);
    // Hidden until there are results to show, so the animation has the pane to itself.
    lvwFileList->hide();
    ShockwaveFlash1 = new AnimationPlayer(fraSearchResult);
    // Designed as a 2000-twip square; arrangeControls makes it a square as high as the pane.
    Twips::place(ShockwaveFlash1, 1920, 60, 2000, 2000);
    lblTotalFiles = label(fraSearchResult, "lblTotalFiles", QStringLiteral(" Total Files : "));
    Twips::place(lblTotalFiles, 135, 2610, 1400, 195);
    lblSearchTime = label(fraSearchResult, "lblSearchTime", QString());
    Twips::place(lblSearchTime, 2355, 2580, 2250, 195);
    lblExporting = label(fraSearchResult, "lblExporting", QStringLiteral("Total Files Exported :  0"));
    Twips::place(lblExporting, 3135, 2595, 2100, 195);
    cmdNavigate[0] = button(fraSearchResult, "cmdNavigate", QStringLiteral("&Previous"));
    // Both buttons share one object name, so the "index" property set below is what tells them
    // apart.
    cmdNavigate[1] = button(fraSearchResult, "cmdNavigate", QStringLiteral("&Next"));
    Twips::place(cmdNavigate[0], 5310, 2580, 915, 255);
    Twips::place(cmdNavigate[1], 6270, 2580, 915, 255);
    for (int i = 0; i < 2; ++i)
        cmdNavigate[i]->setProperty("index", i);

    // Bottom strip: the criteria and the commands.
    FraSearch = named(new QGroupBox(QStringLiteral("Search Criteria"), client), "FraSearch");
    Twips::place(FraSearch, 30, 3450, 10020, 1155);
    cboSearchCriteria = named(new QComboBox(FraSearch), "cboSearchCriteria");
    // The user can type a criterion, and NoInsert keeps typed text out of the drop-down list.
    cboSearchCriteria->setEditable(true);
    cboSearchCriteria->setInsertPolicy(QComboBox::NoInsert);
    Twips::place(cboSearchCriteria, 120, 195, 2715, 315);
    cmdControl[0] = button(FraSearch, "cmdControl", QStringLiteral("S&tart "), QStringLiteral("Start Search"));
    cmdControl[1] = button(FraSearch, "cmdControl", QStringLiteral("St&op "), QStringLiteral("Stop Search"));
    cmdControl[2] = button(FraSearch, "cmdControl", QStringLiteral("&Export"), QStringLiteral("Export Meta Data"));
    cmdControl[3] = button(FraSearch, "cmdControl", QStringLiteral("&Import"), QStringLiteral("Import Text File"));
    for (int i = 0; i < 4; ++i)
        cmdControl[i]->setProperty("index", i);
    // Stop and Export start off. Import stays on, unlike setRunCommands(false), which would also
    // turn Export on.
    cmdControl[1]->setEnabled(false);
    cmdControl[2]->setEnabled(false);
    Twips::place(cmdControl[0], 2880, 210, 960, 300);
    Twips::place(cmdControl[1], 3915, 210, 960, 300);
    // The visual order is Start, Stop, Import, Export, so Import (index 3) is placed before Export
    // (index 2).
    Twips::place(cmdControl[3], 4965, 210, 960, 300);
    Twips::place(cmdControl[2], 6000, 210, 960, 300);
    chkSelectall = named(new QCheckBox(QStringLiteral("Select &All"), FraSearch), "chkSelectall");
    chkSelectall->setToolTip(QStringLiteral("To Select All Rows in the ListBox"));
    Twips::place(chkSelectall, 7050, 195, 990, 345);
    fitCaption(chkSelectall);
    lblhlight = label(FraSearch, "lblhlight", QStringLiteral("&Highlight"));
    lblhlight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Twips::place(lblhlight, 8220, 240, 615, 195);
    cboExt = named(new QComboBox(FraSearch), "cboExt");
    cboExt->setToolTip(QStringLiteral("To select single file extension  group"));
    Twips::place(cboExt, 8925, 195, 1020, 315);
    lblhlight->setBuddy(cboExt);
    // Sized after the buddy is set, so the hidden "&" does not count in its width. The layout
    // keeps the label flush against cboExt's left.
    lblhlight->adjustSize();
    cboDateFields = named(new QComboBox(FraSearch), "cboDateFields");
    cboDateFields->addItems({QStringLiteral("None"), QStringLiteral("Modified"), QStringLiteral("Created"),
                             QStringLiteral("Accessed")});
    Twips::place(cboDateFields, 120, 525, 2715, 315);
    lblDateSearch = label(FraSearch, "lblDateSearch",
                          QStringLiteral("Between") + QString(43, QLatin1Char(' ')) + QStringLiteral("And"));
    Twips::place(lblDateSearch, 2895, 570, 2850, 195);
    lblDateSearch->adjustSize();
    for (QDateEdit **picker : {&dtpFrom, &dtpTo}) {
        *picker = new QDateEdit(QDate(2003, 3, 23), FraSearch);
        (*picker)->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        (*picker)->setCalendarPopup(true);
    }
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    Twips::place(dtpFrom, 3915, 540, 1380, 285);
    Twips::place(dtpTo, 6000, 540, 1245, 285);
    // The first picker sits in the label's gap, the second just after its "And", each as
    // wide as its date needs.
    fitCaption(dtpFrom);
    fitCaption(dtpTo);
    // Runs after dtpTo has been widened; if the label's "And" reaches past 60 twips before the
    // picker, the picker moves right.
    followCaption(lblDateSearch, dtpTo, 60);
    ProgressBar1 = named(new QProgressBar(FraSearch), "ProgressBar1");
    ProgressBar1->setRange(0, 100);   // never 0..0: that would show a busy animation
    ProgressBar1->setValue(0);
    // Text is off, so only the bar's fill shows progress.
    ProgressBar1->setTextVisible(false);
    Twips::place(ProgressBar1, 120, 840, 9735, 255);
}

void FrmMainUi::createMenus(QMainWindow *window)
{
    // The window's menu bar is created if it does not exist yet; the menus are added left to right
    // in call order.
    QMenuBar *bar = window->menuBar();

    File = named(bar->addMenu(QStringLiteral("&File")), "File");
    SSearch = command(File, "SSearch", QStringLiteral("&Start Search"));
    SStop = command(File, "SStop", QStringLiteral("St&op "));
    // Stop starts off, matching the Stop button, because no run is going at start-up.
    SStop->setEnabled(false);
    import = command(File, "import", QStringLiteral("&Import Text File"));
    Export = command(File, "Export", QStringLiteral("&Export Meta Data"));
    File->addSeparator();
    Exit = command(File, "Exit", QStringLiteral("E&xit"));

    Edit = named(bar->addMenu(QStringLiteral("&Edit")), "Edit");
    RA = named(Edit->addMenu(QStringLiteral("&Read-Only Attributes")), "RA");
    // The submenu's own action gets the same name as the menu, so it can be found and enabled by
    // name like the others.
    RA->menuAction()->setObjectName(QStringLiteral("RA"));
    Add = command(RA, "Add", QStringLiteral("&Add"));
    Remove = command(RA, "Remove", QStringLiteral("&Remove"));
    Delete1 = command(Edit, "Delete1", QStringLiteral("&Delete Files"));
    SelectAll = command(Edit, "SelectAll", QStringLiteral("Select &All"));

    Sys = named(bar->addMenu(QStringLiteral("&View")), "Sys");
    Cont = command(Sys, "Cont", QStringLiteral("Conta&ining Folder"));
    OPen = command(Sys, "OPen", QStringLiteral("&Open"));
    ResizeCols = command(Sys, "ResizeCols", QStringLiteral("&Resize Columns"));
    Grid = command(Sys, "Grid", QStringLiteral("&Grid"));
    // The separator and the second Delete Files entry start hidden.
    sep3 = Sys->addSeparator();
    sep3->setObjectName(QStringLiteral("sep3"));
    sep3->setVisible(false);
    Delete2 = command(Sys, "Delete2", QStringLiteral("&Delete Files"));
    Delete2->setVisible(false);
    clsResult = command(Sys, "clsResult", QStringLiteral("&Clear Results Screen"));

    Support = named(bar->addMenu(QStringLiteral("&Help")), "Support");
    IntSuppage = command(Support, "IntSuppage", QStringLiteral("&Internet Support Page"));
    ReportBug = command(Support, "ReportBug", QStringLiteral("&Report Quillfen Bug"));
    mnuHelp = command(Support, "mnuHelp", QStringLiteral("&Help"));
    // Ctrl+H reaches Help from anywhere in the window.
    mnuHelp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Support->addSeparator();
    about = command(Support, "about", QStringLiteral("&About QUILLFEN"));
}
