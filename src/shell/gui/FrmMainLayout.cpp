#include "shell/gui/FrmMainLayout.h"

#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/gui/Twips.h"
#include "shell/gui/AnimationPlayer.h"
#include "shell/gui/FrmMainUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {
int twLeft(const QWidget *w) { return Twips::left(w); }
int twTop(const QWidget *w) { return Twips::top(w); }
int twWidth(const QWidget *w) { return Twips::width(w); }
int twHeight(const QWidget *w) { return Twips::height(w); }
void setLeft(QWidget *w, double left) { w->move(Twips::toPixels(left), w->y()); }
void setTop(QWidget *w, double top) { w->move(w->x(), Twips::toPixels(top)); }
void moveTo(QWidget *w, double left, double top) { w->move(Twips::toPixels(left), Twips::toPixels(top)); }
// A width or height below zero, as a minimised window's client area gives, is refused:
// the caller stops arranging there.
bool setWidth(QWidget *w, double width)
{
    if (width < 0)
        return false;
    w->resize(Twips::toPixels(width), w->height());
    return true;
}
bool setHeight(QWidget *w, double height)
{
    if (height < 0)
        return false;
    w->resize(w->width(), Twips::toPixels(height));
    return true;
}

// The designed width of the highlight list, which keepSelectAllUncovered may narrow.
constexpr int HighlightListWidth = 1020;

// The narrowest the highlight list gets: its arrow and a three-letter extension, as most
// entries are (its drop-down shows longer ones whole).
int narrowestList(const QComboBox *list)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    const QFontMetrics fm = list->fontMetrics();
    const QSize text(fm.horizontalAdvance(QStringLiteral("Doc")), fm.height());
    return Twips::fromPixels(list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, list).width());
}

// The design leaves the Select All box and the highlight label only just enough room at the
// smallest width; a desktop font wider than the design's makes the label cover the box's
// caption there. Then the list and its label move right, the list's end at most to the
// progress bar's end, and the list narrows, never below narrowestList.
void keepSelectAllUncovered(FrmMainUi &ui)
{
    const int boxEnd = twLeft(ui.chkSelectall) + twWidth(ui.chkSelectall);
    const int gap = 45;
    const int shortBy = boxEnd + gap - twLeft(ui.lblhlight);
    if (shortBy <= 0)
        return;
    const int barEnd = twLeft(ui.ProgressBar1) + twWidth(ui.ProgressBar1);
    const int listRight = std::min(twLeft(ui.cboExt) + twWidth(ui.cboExt) + shortBy, barEnd);
    const int listLeft = boxEnd + gap + twWidth(ui.lblhlight) + 100;
    const int listWidth = std::max(narrowestList(ui.cboExt), listRight - listLeft);
    setWidth(ui.cboExt, listWidth);
    setLeft(ui.cboExt, listRight - listWidth);
    setLeft(ui.lblhlight, twLeft(ui.cboExt) - twWidth(ui.lblhlight) - 100);
}

// The counters under the grid stand at their designed lefts where their present texts
// allow: one moves right when the text before it reaches further, and the last moves back
// left, never over the text before it, when its own would run under the paging buttons.
// A text too long even then is cut at the buttons.
void arrangeCounters(FrmMainUi &ui, int top)
{
    QLabel *const counters[] = {ui.lblTotalFiles, ui.lblSearchTime, ui.lblExporting};
    const int designedLeft[] = {150, 1550, 3800};
    const int gap = 150;
    auto textWidth = [](const QLabel *label) {
        return label->text().isEmpty() ? 0 : Twips::fromPixels(label->sizeHint().width());
    };
    int left[3] = {designedLeft[0], 0, 0};
    for (int i = 1; i < 3; ++i)
        left[i] = std::max(designedLeft[i], left[i - 1] + textWidth(counters[i - 1]) + gap);
    const int buttons = twLeft(ui.cmdNavigate[0]) - 50;
    left[2] = std::max(left[1] + textWidth(counters[1]) + gap, std::min(left[2], buttons - textWidth(counters[2])));
    for (int i = 0; i < 3; ++i) {
        moveTo(counters[i], left[i], top);
        setWidth(counters[i], i < 2 ? left[i + 1] - left[i] : std::max(0, buttons - left[i]));
    }
}

// Places the counters anew whenever one of their texts changes: a label whose text
// changes asks its container for a new layout.
class CounterRow : public QObject
{
public:
    explicit CounterRow(FrmMainUi &ui) : QObject(ui.fraSearchResult), m_ui(ui)
    {
        setObjectName(QStringLiteral("counterRow"));
        ui.fraSearchResult->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_ui.fraSearchResult && event->type() == QEvent::LayoutRequest)
            arrangeCounters(m_ui, twTop(m_ui.lblTotalFiles));
        return QObject::eventFilter(watched, event);
    }

private:
    FrmMainUi &m_ui;
};

} // namespace

void arrangeControls(FrmMainUi &ui, QSize clientSize)
{
    if (!ui.FraSearch)
        return;
    const int W = Twips::fromPixels(clientSize.width());
    const int H = Twips::fromPixels(clientSize.height());

    // Each step reads the places the steps before it left. The first size that would go
    // negative stops the arrangement; the next size change arranges everything anew.
    moveTo(ui.FraSearch, twLeft(ui.FraSelectPath), H - twHeight(ui.FraSearch));
    if (!setWidth(ui.FraSearch, W - 50))
        return;
    if (!setWidth(ui.ProgressBar1, twWidth(ui.FraSearch) - 200))
        return;
    setTop(ui.FraSelectPath, twTop(ui.fraPath) + twHeight(ui.fraPath) + 300);
    if (!setHeight(ui.FraSelectPath, twTop(ui.FraSearch) - 850))
        return;
    setWidth(ui.cboExt, HighlightListWidth);
    setLeft(ui.cboExt, twWidth(ui.ProgressBar1) - twWidth(ui.cboExt));
    setLeft(ui.lblhlight, twLeft(ui.cboExt) - twWidth(ui.lblhlight) - 100);
    keepSelectAllUncovered(ui);
    setTop(ui.chkRecursive, twHeight(ui.FraSelectPath) - twHeight(ui.chkRecursive) - 100);
    if (!setHeight(ui.dirSource, twTop(ui.chkRecursive) - twHeight(ui.chkRecursive) - 350))
        return;
    setTop(ui.fraSearchResult, twTop(ui.FraSelectPath));
    setHeight(ui.fraSearchResult, twHeight(ui.FraSelectPath));
    if (!setWidth(ui.fraSearchResult, twWidth(ui.FraSearch) - twLeft(ui.fraSearchResult)))
        return;

    // The animation is a square as high as the results pane, centred across it.
    setHeight(ui.ShockwaveFlash1, twHeight(ui.fraSearchResult));
    setWidth(ui.ShockwaveFlash1, twHeight(ui.fraSearchResult));
    moveTo(ui.ShockwaveFlash1, twWidth(ui.fraSearchResult) / 2.0 - twWidth(ui.ShockwaveFlash1) / 2.0,
           (twHeight(ui.fraSearchResult) - twHeight(ui.ShockwaveFlash1)) / 2.0);

    if (!setWidth(ui.lvwFileList, twWidth(ui.fraSearchResult) - 150)
        || !setHeight(ui.lvwFileList, twHeight(ui.fraSearchResult) - 550))
        return;
    const int y = twTop(ui.lvwFileList) + twHeight(ui.lvwFileList) + 30;
    moveTo(ui.cmdNavigate[1], twWidth(ui.fraSearchResult) - twWidth(ui.cmdNavigate[1]) - 50, y);
    moveTo(ui.cmdNavigate[0], twLeft(ui.cmdNavigate[1]) - twWidth(ui.cmdNavigate[0]) - 50, y);
    // The counters go first in the design's order; they make room for their texts
    // against the paging buttons, so they are placed once the buttons are.
    if (!ui.fraSearchResult->findChild<QObject *>(QStringLiteral("counterRow"), Qt::FindDirectChildrenOnly))
        new CounterRow(ui);
    arrangeCounters(ui, y);

    if (!setWidth(ui.fraPath, twWidth(ui.FraSearch) - 50))
        return;
    if (!setWidth(ui.txtSearchPath, twWidth(ui.fraPath) - twLeft(ui.txtSearchPath) - twWidth(ui.cmdSelectPath)
                                          - twWidth(ui.cmdClear) - twWidth(ui.lblDataLimit)
                                          - twWidth(ui.cboLimit) - 300))
        return;
    setLeft(ui.cmdSelectPath, twLeft(ui.txtSearchPath) + twWidth(ui.txtSearchPath));
    setLeft(ui.lblDataLimit, twLeft(ui.cmdSelectPath) + twWidth(ui.cmdSelectPath) + 50);
    setLeft(ui.cboLimit, twLeft(ui.lblDataLimit) + twWidth(ui.lblDataLimit) + 50);
    setLeft(ui.cmdClear, twLeft(ui.cboLimit) + twWidth(ui.cboLimit) + 50);
    ui.SilderBar->setGeometry(ui.SilderBar->x(), ui.fraSearchResult->y(), ui.SilderBar->width(),
                                ui.fraSearchResult->height());
    // The status label is as wide as the strip above it, so a long path shows as far as
    // the window allows.
    moveTo(ui.lblFileName, twLeft(ui.fraPath), twTop(ui.fraPath) + twHeight(ui.fraPath) + 50);
    setWidth(ui.lblFileName, twWidth(ui.fraPath));
}

