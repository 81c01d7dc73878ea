#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About dialog: the product and its version, the rights notice, where to get support,
// the legal warning, and a button that starts the system information tool.
class DlgAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DlgAbout(QWidget *parent = nullptr);

    // Starts the system information tool, or tells the user it is unavailable.
    void StartSysInfo();

    QFrame *fraAbout = nullptr;
    QLabel *picIcon = nullptr;
    QLabel *lblProduct = nullptr;
    QLabel *lblRights = nullptr;
    QLabel *lblSupport = nullptr;
    QLabel *lblWebSite = nullptr;
    QFrame *linSeparator = nullptr;
    QLabel *lblWarning = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdSysInfo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
