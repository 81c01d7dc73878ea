/*
 * Builds the modal dialog where the user picks which grid columns to export, Export Selected or
 * Export All, and a text or an Excel file. The constructor places each widget at designed
 * coordinates in twips. fitToFont() then widens options and the dialog for the actual fonts,
 * centring the design in any extra width. choice() reads the checked columns and both option pairs
 * back. IsCancel is set by the Cancel button and by reject().
 */
#include "export/gui/DlgChoosefields.h"

#include "platform/GridModel.h"
#include "platform/gui/Twips.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

DlgChoosefields::DlgChoosefields(const GridModel &grid, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DlgChoosefields"));
    setWindowTitle(QStringLiteral("Choose fields to export"));
    setModal(true);
    if (owner) {
        setWindowIcon(owner->windowIcon());
        setFont(owner->font());
    }
    // The size is fixed at the designed size, and fitToFont may only widen it.
    setFixedSize(Twips::toPixels(3000), Twips::toPixels(4350));

    lstchoosefileds = new QListWidget(this);
    lstchoosefileds->setObjectName(QStringLiteral("lstchoosefileds"));
    Twips::place(lstchoosefileds, 0, 0, 2985, 2535);
    // Column 0 gets no item. Each item starts checked and keeps its column index, so a grid of
    // four columns lists 1, 2 and 3, and choice() reports those indexes.
    for (int i = 1; i < grid.columns(); ++i) {
        auto *item = new QListWidgetItem(grid.columnText(i), lstchoosefileds);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::UserRole, i);
    }
    if (lstchoosefileds->count() > 0) {
        lstchoosefileds->setCurrentRow(0);
        lstchoosefileds->scrollToTop();
    }

    // Each pair is an exclusive group whose ids are the indexes 0 and 1.
    auto *scopes = new QButtonGroup(this);
    optExport[0] = new QRadioButton(QStringLiteral("Export Selected"), this);
    optExport[1] = new QRadioButton(QStringLiteral("Export All"), this);
    Twips::place(optExport[0], 210, 2610, 1425, 285);
    Twips::place(optExport[1], 1710, 2610, 1035, 285);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Twips::place(Frame1, 135, 2940, 2685, 780);
    auto *targets = new QButtonGroup(this);
    Option1[0] = new QRadioButton(QStringLiteral("To Text File"), Frame1);
    Option1[1] = new QRadioButton(QStringLiteral("To Excel File"), Frame1);
    Twips::place(Option1[0], 165, 180, 2370, 240);
    Twips::place(Option1[1], 165, 465, 2370, 240);
    // Both buttons of a pair share one object name and are told apart by their index property.
    for (int i = 0; i < 2; ++i) {
        optExport[i]->setObjectName(QStringLiteral("optExport"));
        optExport[i]->setProperty("index", i);
        scopes->addButton(optExport[i], i);
        Option1[i]->setObjectName(QStringLiteral("Option1"));
        Option1[i]->setProperty("index", i);
        targets->addButton(Option1[i], i);
    }
    optExport[0]->setChecked(true);
    Option1[0]->setChecked(true);

    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Twips::place(cmdOK, 240, 3855, 1245, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Twips::place(cmdCancel, 1560, 3855, 1215, 375);
    // Runs after every widget is placed, since it reads their geometry.
    fitToFont();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel sets IsCancel before rejecting, as the reject() override does for Escape and the
    // close button.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        IsCancel = true;
        QDialog::reject();
    });
}

void DlgChoosefields::fitToFont()
{
    // The desktop's font may be wider than the one the design was measured with: an option
    // keeps its place and grows to show its whole caption, and the one to its right moves
    // along when they would touch.
    for (QRadioButton *option : {optExport[0], optExport[1], Option1[0], Option1[1]}) {
        if (option->sizeHint().width() > option->width())
            option->resize(option->sizeHint().width(), option->height());
    }
    // The scope options keep at least this gap. If the first option has grown into it, the second
    // moves right to keep it.
    const int gap = Twips::toPixels(45);
    if (optExport[0]->geometry().right() + gap >= optExport[1]->x())
        optExport[1]->move(optExport[0]->geometry().right() + 1 + gap, optExport[1]->y());
    // The frame grows to fit the widest option, with the same margin on its right as the options'
    // left offset.
    Frame1->resize(std::max(Frame1->width(), std::max(Option1[0]->width(), Option1[1]->width()) + 2 * Option1[0]->x()),
                   Frame1->height());

    // Wide enough for the title as a title bar shows it (bold, with the window's icon and a
    // button beside it) and for the options; the designed content is centred in it, the
    // list spanning it.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int designed = Twips::toPixels(3000);
    // Four title-line heights allow for the icon and the button beside the title.
    int needed = std::max(designed, title.horizontalAdvance(windowTitle()) + 4 * title.height());
    const int margin = designed - lstchoosefileds->width();
    // The second scope option and the frame also need the design's right margin of 135 twips.
    for (const QWidget *w : {static_cast<QWidget *>(optExport[1]), static_cast<QWidget *>(Frame1)})
        needed = std::max(needed, w->geometry().right() + 1 + Twips::toPixels(135));
    if (needed == designed)
        return;
    // Half the extra width moves the content so that it stays centred. For example, designed 200
    // px and needed 260 px move it 30 px right.
    const int shift = (needed - designed) / 2;
    for (QWidget *w : {static_cast<QWidget *>(optExport[0]), static_cast<QWidget *>(optExport[1]),
                       static_cast<QWidget *>(Frame1), static_cast<QWidget *>(cmdOK), static_cast<QWidget *>(cmdCancel)})
        w->move(w->x() + shift, w->y());
    // The list stays at the left edge and takes the whole extra width.
    lstchoosefileds->resize(needed - margin, lstchoosefileds->height());
    setFixedSize(needed, height());
}

void DlgChoosefields::reject()
{
    IsCancel = true;
    QDialog::reject();
}

ExportChoice DlgChoosefields::choice() const
{
    ExportChoice chosen;
    for (int i = 0; i < lstchoosefileds->count(); ++i) {
        const QListWidgetItem *item = lstchoosefileds->item(i);
        if (item->checkState() == Qt::Checked)
            chosen.columns.append(item->data(Qt::UserRole).toInt());
    }
    // Each pair has a checked button from the start, so testing the second button is enough.
    chosen.scope = optExport[1]->isChecked() ? ExportChoice::ExportAll : ExportChoice::ExportSelected;
    chosen.target = Option1[1]->isChecked() ? ExportChoice::ToExcelFile : ExportChoice::ToTextFile;
    return chosen;
}
