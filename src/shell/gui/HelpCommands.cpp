/*
 * Carries out the four Help menu commands, each wired to its menu action in the constructor. The
 * help page and the problem-report message are looked up among the program's read-only files by
 * shippedFile, which warns and returns an empty path when the file is absent. Anything found goes
 * to open, which hands it to the desktop shell and warns with setup advice if the shell refuses.
 * About runs a modal dialog and passes its close on as programDialogClosed.
 */
#include "shell/gui/HelpCommands.h"

#include "platform/ProgramFolder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "shell/SupportPage.h"
#include "shell/gui/DlgAbout.h"
#include "shell/gui/FrmMainUi.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString HelpPage = QStringLiteral("help.htm");
const QString BugMessage = QStringLiteral("bug.msg");

QString helpPageName() { return QStringLiteral("help page"); }

QString browserAdvice()
{
    return QStringLiteral("Set a default web browser for this desktop and try again.");
}

} // namespace

HelpCommands::HelpCommands(FrmMainUi &ui, QWidget *window, QObject *parent) : QObject(parent), m_window(window)
{
    connect(ui.IntSuppage, &QAction::triggered, this, &HelpCommands::IntSuppage_Click);
    connect(ui.ReportBug, &QAction::triggered, this, &HelpCommands::ReportBug_Click);
    connect(ui.mnuHelp, &QAction::triggered, this, &HelpCommands::mnuHelp_Click);
    connect(ui.about, &QAction::triggered, this, &HelpCommands::about_Click);
}

void HelpCommands::mnuHelp_Click()
{
    const QString path = shippedFile(HelpPage, helpPageName());
    if (!path.isEmpty())
        open(path, helpPageName(), browserAdvice());
}

void HelpCommands::ReportBug_Click()
{
    const QString what = QStringLiteral("problem-report message");
    const QString path = shippedFile(BugMessage, what);
    if (!path.isEmpty())
        open(path, what,
             QStringLiteral("Set a default mail program for this desktop, or open the file in a text editor and "
                            "copy its text into a new email."));
}

void HelpCommands::IntSuppage_Click()
{
    // A configured address takes precedence, and the help page is consulted only when none is set.
    const QString configured = SupportPage::configuredAddress();
    if (!configured.isEmpty()) {
        open(configured, QStringLiteral("support page"), browserAdvice());
        return;
    }
    // Without an address of its own, the support page is a section of the help page.
    const QString path = shippedFile(HelpPage, helpPageName());
    if (!path.isEmpty())
        open(SupportPage::helpSection(path), helpPageName(), browserAdvice());
}

void HelpCommands::about_Click()
{
    DlgAbout dialog(m_window);
    // The QPointer guards the callback: if this object is destroyed before the callback runs,
    // nothing is emitted.
    Dialogs::markAsProgramDialog(&dialog, [self = QPointer<HelpCommands>(this)] {
        if (self)
            Q_EMIT self->programDialogClosed();
    });
    dialog.exec();
}

QString HelpCommands::shippedFile(const QString &fileName, const QString &what)
{
    const QString path = ProgramFolder::readOnlyFile(fileName);
    // Only an existing regular file counts, so a folder with that name, or an empty path, falls
    // through to the warning.
    if (QFileInfo(path).isFile())
        return path;
    // The two folders readOnlyFile looks in: beside the executable, and the installed data.
    const QString own = QDir::cleanPath(ProgramFolder::path());
    // cleanPath folds the "..", so the message names a plain folder one level above the
    // executable's folder.
    const QString installed = QDir::cleanPath(own + QStringLiteral("/../share/quillfen"));
    Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(),
                     QStringLiteral("The %1 %2 was not found in %3 or in %4.\n\nReinstalling Quillfen puts it back.")
                         .arg(what, fileName, own, installed));
    return QString();
}

void HelpCommands::open(const QString &target, const QString &what, const QString &advice)
{
    // A true return from the shell ends the command with no message.
    if (Shell::open(target))
        return;
    Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(),
                     QStringLiteral("The %1 could not be opened:\n%2\n\n%3").arg(what, target, advice));
}
