#include "export/gui/DlgChoosefields.h"

#include "platform/GridModel.h"
#include "platform/gui/Twips.h"

#include <QButtonGroup>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

DlgChoosefields::DlgChoosefields(const GridModel &grid, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("DlgChoosefields"));
    setProperty("quillfenDialog", true);   // closing it gives the focus back to the main window
    setWindowTitle(QStringLiteral("Choose fields to export"));
    setModal(true);
    if (owner) {
        setWindowIcon(owner->windowIcon());
        setFont(owner->font());
    }
    setFixedSize(Twips::toPixels(3000), Twips::toPixels(4350));

    lstchoosefileds = new QListWidget(this);
    lstchoosefileds->setObjectName(QStringLiteral("lstchoosefileds"));
    Twips::place(lstchoosefileds, 0, 0, 2985, 2535);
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

    auto *scopes = new QButtonGroup(this);
    optExport[0] = new QRadioButton(QStringLiteral("Export Selected"), this);
    optExport[1] = new QRadioButton(QStringLiteral("Export All"), this);
    Twips::place(optExport[0], 210, 2610, 1425, 285);
    Twips::place(optExport[1], 1710, 2610, 1035, 285);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    Twips::place(frame, 135, 2940, 2685, 780);
    auto *targets = new QButtonGroup(this);
    Option1[0] = new QRadioButton(QStringLiteral("To Text File"), frame);
    Option1[1] = new QRadioButton(QStringLiteral("To Excel File"), frame);
    Twips::place(Option1[0], 165, 180, 2370, 240);
    Twips::place(Option1[1], 165, 465, 2370, 240);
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
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        IsCancel = true;
        QDialog::reject();
    });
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
    chosen.scope = optExport[1]->isChecked() ? ExportChoice::ExportAll : ExportChoice::ExportSelected;
    chosen.target = Option1[1]->isChecked() ? ExportChoice::ToExcelFile : ExportChoice::ToTextFile;
    return chosen;
}
