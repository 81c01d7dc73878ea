// Re-arranges the main window's controls for its present client size: the top strip
// spans the window, the two panes fill the middle, the bottom strip sits on the bottom
// edge. Computed in twips, as the design is measured.
#include "shell/gui/FrmMain.h"

#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "shell/gui/AnimationPlayer.h"
#include "platform/gui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {
void moveTo(QWidget *w, double left, double top)
{
    w->move(Twips::toPixels(left), Twips::toPixels(top));
}
int twLeft(const QWidget *w) { return Twips::left(w); }
int twTop(const QWidget *w) { return Twips::top(w); }
int twWidth(const QWidget *w) { return Twips::width(w); }
int twHeight(const QWidget *w) { return Twips::height(w); }
void setLeft(QWidget *w, double left) { moveTo(w, left, Twips::top(w)); }
void setTop(QWidget *w, double top) { moveTo(w, Twips::left(w), top); }
void setWidth(QWidget *w, double width) { w->resize(Twips::toPixels(width), w->height()); }
void setHeight(QWidget *w, double height) { w->resize(w->width(), Twips::toPixels(height)); }
} // namespace

void FrmMain::ArrangeControls()
{
    // Sizing can happen before the controls exist, and without the central widget or the search
    // frame there is nothing to measure against.
    if (!centralWidget() || !FraSearch)
        return;
    const int W = Twips::fromPixels(centralWidget()->width());
    const int H = Twips::fromPixels(centralWidget()->height());

    // A size that would go negative (a minimised window) stops the arrangement; the
    // next size change arranges everything anew.
    auto fits = [](double value) { return value >= 0; };

    // Each step reads sizes set by earlier steps, so a failed check leaves every control after it
    // where the previous arrangement put it.
    if (!fits(W - 50) || !fits(H - twHeight(FraSearch)))
        return;
    // The search frame sits on the bottom edge, lined up with the path-selection frame, and is 50
    // twips narrower than the window; for example, W 12000 gives 11950.
    moveTo(FraSearch, twLeft(FraSelectPath), H - twHeight(FraSearch));
    setWidth(FraSearch, W - 50);
    if (!fits(twWidth(FraSearch) - 200))
        return;
    setWidth(ProgressBar1, twWidth(FraSearch) - 200);
    // The selection pane starts 300 twips below the path strip and ends 850 twips above the search
    // frame.
    setTop(FraSelectPath, twTop(fraPath) + twHeight(fraPath) + 300);
    if (!fits(twTop(FraSearch) - 850))
        return;
    setHeight(FraSelectPath, twTop(FraSearch) - 850);
    // cboExt ends where the progress bar ends, with lblhlight 100 twips to its left.
    setLeft(cboExt, twWidth(ProgressBar1) - twWidth(cboExt));
    setLeft(lblhlight, twLeft(cboExt) - twWidth(lblhlight) - 100);
    setTop(chkRecursive, twHeight(FraSelectPath) - twHeight(chkRecursive) - 100);
    if (!fits(twTop(chkRecursive) - twHeight(chkRecursive) - 350))
        return;
    setHeight(dirSource, twTop(chkRecursive) - twHeight(chkRecursive) - 350);
    setTop(fraSearchResult, twTop(FraSelectPath));
    setHeight(fraSearchResult, twHeight(FraSelectPath));
    if (!fits(twWidth(FraSearch) - twLeft(fraSearchResult)))
        return;
    setWidth(fraSearchResult, twWidth(FraSearch) - twLeft(fraSearchResult));
    // The animation is a square as tall as the results pane and centred across it; for example, a
    // pane 6000 wide and 4000 tall gives a 4000 square at left 1000, top 0.
    const int side = twHeight(fraSearchResult);
    ShockwaveFlash1->resize(Twips::toPixels(side), Twips::toPixels(side));
    moveTo(ShockwaveFlash1, twWidth(fraSearchResult) / 2.0 - side / 2.0, (twHeight(fraSearchResult) - side) / 2.0);
    if (!fits(twWidth(fraSearchResult) - 150) || !fits(twHeight(fraSearchResult) - 550))
        return;
    setWidth(lvwFileList, twWidth(fraSearchResult) - 150);
    setHeight(lvwFileList, twHeight(fraSearchResult) - 550);
    const int y = twTop(lvwFileList) + twHeight(lvwFileList) + 30;
    // The counters stand at their designed places unless the desktop's font makes the
    // longest text of the one before wider than the room the design left for it.
    auto room = [](const QLabel *label, const QString &longest) {
        return Twips::fromPixels(label->fontMetrics().horizontalAdvance(longest)) + 150;
    };
    // For example, if the total-files text measures 1600 twips, room gives 1750 and searchTimeLeft
    // becomes 1900 instead of 1550.
    const int searchTimeLeft = std::max(1550, 150 + room(lblTotalFiles, QStringLiteral(" Total Files : 9999999")));
    const int exportingLeft =
        std::max(3800, searchTimeLeft + room(lblSearchTime, QStringLiteral(" Total Search Time : 99:59:59")));
    moveTo(lblTotalFiles, 150, y);
    moveTo(lblSearchTime, searchTimeLeft, y);
    moveTo(lblExporting, exportingLeft, y);
    setWidth(lblTotalFiles, searchTimeLeft - 150);
    setWidth(lblSearchTime, exportingLeft - searchTimeLeft);
    // Next is right-aligned 50 twips inside the results pane, and Previous sits 50 twips to its
    // left, both on the counters' row.
    moveTo(cmdNavigate(1), twWidth(fraSearchResult) - twWidth(cmdNavigate(1)) - 50, y);
    moveTo(cmdNavigate(0), twLeft(cmdNavigate(1)) - twWidth(cmdNavigate(0)) - 50, y);
    if (!fits(twWidth(FraSearch) - 50))
        return;
    setWidth(fraPath, twWidth(FraSearch) - 50);
    const double pathWidth = twWidth(fraPath) - twLeft(txtSearchPath) - twWidth(cmdSelectPath) - twWidth(cmdClear)
                             - twWidth(lblDataLimit) - twWidth(cboLimit) - 300;
    if (!fits(pathWidth))
        return;
    setWidth(txtSearchPath, pathWidth);
    setLeft(cmdSelectPath, twLeft(txtSearchPath) + twWidth(txtSearchPath));
    setLeft(lblDataLimit, twLeft(cmdSelectPath) + twWidth(cmdSelectPath) + 50);
    setLeft(cboLimit, twLeft(lblDataLimit) + twWidth(lblDataLimit) + 50);
    setLeft(cmdClear, twLeft(cboLimit) + twWidth(cboLimit) + 50);
    // The slider bar keeps its x and width and follows the results pane only vertically, working
    // in pixels directly.
    SilderBar->setGeometry(SilderBar->x(), fraSearchResult->y(), SilderBar->width(), fraSearchResult->height());
    moveTo(lblFileName, twLeft(fraPath), twTop(fraPath) + twHeight(fraPath) + 50);
    setWidth(lblFileName, twWidth(fraPath));
    // The exported counter fills the gap up to Previous, clamped to zero if Previous lies left of
    // it.
    setWidth(lblExporting, std::max(0, twLeft(cmdNavigate(0)) - twLeft(lblExporting)));
    update();
}
