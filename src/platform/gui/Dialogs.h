#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Every message box, file dialog, folder browser and beep of the program goes through this
// class. In scripted mode (tests) nothing is shown: each request is recorded and answered
// from a queue, so every text, title, icon and button can be checked headless. Outside it
// nothing is recorded, so a long session keeps no growing record.
class Dialogs
{
public:
    // The program's title, carried by every message box that names no title of its own.
    static QString programTitle() { return QStringLiteral("Quillfen"); }

    enum class Kind { Message, OpenFile, SaveFile, Folder, Beep };

    struct Shown
    {
        Kind kind = Kind::Message;
        QString title;
        QString text;                       // message text
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString initialName;                // file dialogs: initial file name or folder
        QStringList filters;                // file dialogs: Qt filter texts
        QString defaultSuffix;              // save dialog
        QString root;                       // folder browser: the only folder offered, with its subfolders
    };

    static QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Returns the chosen path, or an empty text when cancelled.
    static QString openFileName(QWidget *parent, const QString &title, const QString &folder,
                                const QStringList &filters);
    static QString saveFileName(QWidget *parent, const QString &title, const QString &initialName,
                                const QStringList &filters, const QString &defaultSuffix);
    // Offers only root and the folders below it; empty when cancelled.
    static QString browseFolder(QWidget *parent, const QString &title, const QString &root);

    static void beep();

    // Marks a dialog window of the program's own (not a message box or a file dialog): each
    // time it closes or hides, onClosed runs, queued, once the command that showed it has
    // gone on, as the main window takes the focus back only then. The call waits on the
    // dialog's parent (the application without one), so a dialog gone by then still calls,
    // and a parent gone by then drops the call.
    static void markAsProgramDialog(QDialog *dialog, std::function<void()> onClosed);

    // True when path is root itself or a folder below it (by whole path components:
    // /data/a2 is not below /data/a).
    static bool isAtOrBelow(const QString &path, const QString &root);

    // ---- test hooks ----
    static void setScripted(bool scripted);
    static bool isScripted();
    // Answers for the next message boxes, in order; without one the default button (or
    // the first of the buttons) answers.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // Names for the next file dialogs and folder browsers, in order; an empty text cancels.
    static void setNextFileName(const QString &name);
    static const QList<Shown> &shown();
    static QList<Shown> takeShown();
    static void clear();
};
