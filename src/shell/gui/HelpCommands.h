#pragma once

#include <QObject>

struct FrmMainUi;
class QWidget;

// The commands of the Help menu: the help page and the problem-report message that ship
// with the program, the support page, and the About dialog. Whatever goes wrong, the
// program runs on and a message box says what could not be shown.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    // window: the parent of the message boxes and of the About dialog.
    HelpCommands(FrmMainUi &ui, QWidget *window, QObject *parent = nullptr);

    void IntSuppage_Click();
    void ReportBug_Click();
    void mnuHelp_Click();
    void about_Click();

Q_SIGNALS:
    // The About dialog has closed, and the command that showed it has gone on: the main
    // window takes its activation back.
    void programDialogClosed();

private:
    // The path of a file that ships with the program, or an empty text once the user has
    // been told that it is missing.
    QString shippedFile(const QString &fileName, const QString &what);
    // Hands target to the shell; a refusal is reported with advice on what to set up.
    void open(const QString &target, const QString &what, const QString &advice);

    QWidget *m_window;
};
