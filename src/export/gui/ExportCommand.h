#pragma once

#include "export/gui/DlgChoosefields.h"

#include <QObject>
#include <QPointer>

class FrmMain;

// The Export command: the field chooser, the save dialog, the writer of the chosen scope,
// the optional workbook conversion and the closing message, run like every long run.
class ExportCommand : public QObject
{
    Q_OBJECT

public:
    explicit ExportCommand(FrmMain &window);

    // The Export button and the File menu's Export Meta Data.
    void run();
    // The chooser kept between exports (nullptr before the first and after a Cancel).
    DlgChoosefields *chooser() const { return m_chooser; }

private:
    void exportTo(const QString &chosenName);
    // The run's commands, and the menu's Stop with them.
    void setRunCommands(bool running);

    FrmMain &m_w;
    QPointer<DlgChoosefields> m_chooser;
};
