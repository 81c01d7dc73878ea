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
    if (!centralWidget() || !m_ui.FraSearch)
        return;
    const int W = Twips::fromPixels(centralWidget()->width());
    const int H = Twips::fromPixels(centralWidget()->height());

    // A size that would go negative (a minimised window) stops the arrangement; the
    // next size change arranges everything anew.
    auto fits = [](double value) { return value >= 0; };

    if (!fits(W - 50) || !fits(H - twHeight(m_ui.FraSearch)))
        return;
    moveTo(m_ui.FraSearch, twLeft(m_ui.FraSelectPath), H - twHeight(m_ui.FraSearch));
    setWidth(m_ui.FraSearch, W - 50);
    if (!fits(twWidth(m_ui.FraSearch) - 200))
        return;
    setWidth(m_ui.ProgressBar1, twWidth(m_ui.FraSearch) - 200);
    setTop(m_ui.FraSelectPath, twTop(m_ui.fraPath) + twHeight(m_ui.fraPath) + 300);
    if (!fits(twTop(m_ui.FraSearch) - 850))
        return;
    setHeight(m_ui.FraSelectPath, twTop(m_ui.FraSearch) - 850);
    setLeft(m_ui.cboExt, twWidth(m_ui.ProgressBar1) - twWidth(m_ui.cboExt));
    setLeft(m_ui.lblhlight, twLeft(m_ui.cboExt) - twWidth(m_ui.lblhlight) - 100);
    setTop(m_ui.chkRecursive, twHeight(m_ui.FraSelectPath) - twHeight(m_ui.chkRecursive) - 100);
    if (!fits(twTop(m_ui.chkRecursive) - twHeight(m_ui.chkRecursive) - 350))
        return;
    setHeight(m_ui.dirSource, twTop(m_ui.chkRecursive) - twHeight(m_ui.chkRecursive) - 350);
    setTop(m_ui.fraSearchResult, twTop(m_ui.FraSelectPath));
    setHeight(m_ui.fraSearchResult, twHeight(m_ui.FraSelectPath));
    if (!fits(twWidth(m_ui.FraSearch) - twLeft(m_ui.fraSearchResult)))
        return;
    setWidth(m_ui.fraSearchResult, twWidth(m_ui.FraSearch) - twLeft(m_ui.fraSearchResult));
    const int side = twHeight(m_ui.fraSearchResult);
    m_ui.ShockwaveFlash1->resize(Twips::toPixels(side), Twips::toPixels(side));
    moveTo(m_ui.ShockwaveFlash1, twWidth(m_ui.fraSearchResult) / 2.0 - side / 2.0, (twHeight(m_ui.fraSearchResult) - side) / 2.0);
    if (!fits(twWidth(m_ui.fraSearchResult) - 150) || !fits(twHeight(m_ui.fraSearchResult) - 550))
        return;
    setWidth(m_ui.lvwFileList, twWidth(m_ui.fraSearchResult) - 150);
    setHeight(m_ui.lvwFileList, twHeight(m_ui.fraSearchResult) - 550);
    const int y = twTop(m_ui.lvwFileList) + twHeight(m_ui.lvwFileList) + 30;
    // The counters stand at their designed places unless the desktop's font makes the
    // longest text of the one before wider than the room the design left for it.
    auto room = [](const QLabel *label, const QString &longest) {
        return Twips::fromPixels(label->fontMetrics().horizontalAdvance(longest)) + 150;
    };
    const int searchTimeLeft = std::max(1550, 150 + room(m_ui.lblTotalFiles, QStringLiteral(" Total Files : 9999999")));
    const int exportingLeft =
        std::max(3800, searchTimeLeft + room(m_ui.lblSearchTime, QStringLiteral(" Total Search Time : 99:59:59")));
    moveTo(m_ui.lblTotalFiles, 150, y);
    moveTo(m_ui.lblSearchTime, searchTimeLeft, y);
    moveTo(m_ui.lblExporting, exportingLeft, y);
    setWidth(m_ui.lblTotalFiles, searchTimeLeft - 150);
    setWidth(m_ui.lblSearchTime, exportingLeft - searchTimeLeft);
    moveTo(m_ui.cmdNavigate[1], twWidth(m_ui.fraSearchResult) - twWidth(m_ui.cmdNavigate[1]) - 50, y);
    moveTo(m_ui.cmdNavigate[0], twLeft(m_ui.cmdNavigate[1]) - twWidth(m_ui.cmdNavigate[0]) - 50, y);
    if (!fits(twWidth(m_ui.FraSearch) - 50))
        return;
    setWidth(m_ui.fraPath, twWidth(m_ui.FraSearch) - 50);
    const double pathWidth = twWidth(m_ui.fraPath) - twLeft(m_ui.txtSearchPath) - twWidth(m_ui.cmdSelectPath) - twWidth(m_ui.cmdClear)
                             - twWidth(m_ui.lblDataLimit) - twWidth(m_ui.cboLimit) - 300;
    if (!fits(pathWidth))
        return;
    setWidth(m_ui.txtSearchPath, pathWidth);
    setLeft(m_ui.cmdSelectPath, twLeft(m_ui.txtSearchPath) + twWidth(m_ui.txtSearchPath));
    setLeft(m_ui.lblDataLimit, twLeft(m_ui.cmdSelectPath) + twWidth(m_ui.cmdSelectPath) + 50);
    setLeft(m_ui.cboLimit, twLeft(m_ui.lblDataLimit) + twWidth(m_ui.lblDataLimit) + 50);
    setLeft(m_ui.cmdClear, twLeft(m_ui.cboLimit) + twWidth(m_ui.cboLimit) + 50);
    m_ui.SilderBar->setGeometry(m_ui.SilderBar->x(), m_ui.fraSearchResult->y(), m_ui.SilderBar->width(), m_ui.fraSearchResult->height());
    moveTo(m_ui.lblFileName, twLeft(m_ui.fraPath), twTop(m_ui.fraPath) + twHeight(m_ui.fraPath) + 50);
    setWidth(m_ui.lblFileName, twWidth(m_ui.fraPath));
    setWidth(m_ui.lblExporting, std::max(0, twLeft(m_ui.cmdNavigate[0]) - twLeft(m_ui.lblExporting)));
    update();
}
