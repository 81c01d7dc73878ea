#pragma once

#include <QObject>

class QWidget;

// The commands of the Help menu: the help page and the problem-report message that ship
// with the program, the support page, and the About dialog. Whatever goes wrong, the
// program runs on and a message box says what could not be shown.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    // window: the parent of the message boxes and of the About dialog.
    explicit HelpCommands(QWidget *window);

    void IntSuppage_Click();
    void ReportBug_Click();
    void mnuHelp_Click();
    void about_Click();

private:
    // The path of a file that ships with the program, or an empty text once the user has
    // been told that it is missing.
    QString shippedFile(const QString &fileName, const QString &what);
    // Hands target to the shell; a refusal is reported with advice on what to set up.
    void open(const QString &target, const QString &what, const QString &advice);

    QWidget *m_window;
};
