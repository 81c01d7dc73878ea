#pragma once

#include "export/ExportChoice.h"

#include <QDialog>
#include <QList>

class GridModel;
class QButtonGroup;
class QFrame;
class QListWidget;
class QPushButton;
class QRadioButton;

// The field chooser: the columns to export (ticked entries, in list order), the scope and
// the target type. Ok hides it and keeps every choice for the next export; Cancel marks it
// cancelled, and the Export command then destroys it so the next showing starts afresh.
class DlgChoosefields : public QDialog
{
    Q_OBJECT

public:
    // Fills the list from the grid's column headers (all but the hidden last one), every
    // entry ticked; takes the owner's icon.
    DlgChoosefields(const GridModel &grid, QWidget *owner);

    bool IsCancel = false;

    // The ticked columns (their item data, 1-based column numbers, in list order), the
    // scope and the target type, as the writers read them.
    ExportChoice choice() const;

    QListWidget *lstchoosefileds = nullptr;
    QRadioButton *optExport[2] = {};
    QFrame *Frame1 = nullptr;
    QRadioButton *Option1[2] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void reject() override;   // Escape counts as Cancel

private:
    // Keeps every caption and the title whole with the desktop's fonts.
    void fitToFont();
};
