/*
 * Puts the program's message boxes, file and folder choosers and beep behind one set of calls with
 * a scripted mode: while it is on, each call appends what it would have shown to a process-wide
 * record and answers from queued replies without opening a window. Otherwise each call builds and
 * runs a Qt dialog, the folder browser kept under its root by a filter model and a hook on
 * directory changes. Replies are taken in queue order, so they must be queued before the calls
 * that consume them; takeShown and clear empty the record.
 */
#include "platform/gui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QQueue>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

namespace {

// The state of scripted mode: the flag, the replies for message, one reply queue shared by the
// three choosers, and a record of every call made while scripted.
struct Script
{
    bool scripted = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> names;
    QList<Dialogs::Shown> shown;
};

Script &script()
{
    // Built on first use and kept for the life of the process.
    static Script s;
    return s;
}

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    // Scans the button bits from the lowest; Ok together with Cancel gives Ok, whose bit is lower.
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    }
    return QMessageBox::NoButton;
}

QString nextName()
{
    // An empty queue answers with an empty string, the same as a cancelled dialog.
    return script().names.isEmpty() ? QString() : script().names.dequeue();
}

// Hides every folder that is neither the root, one of its ancestors (needed to reach it in
// the tree) nor below it, so the browser cannot leave the root.
class UnderRootFilter : public QSortFilterProxyModel
{
public:
    explicit UnderRootFilter(const QString &root, QObject *parent)
        : QSortFilterProxyModel(parent), m_root(QDir::cleanPath(root)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
        // Any other source model is left unfiltered.
        if (!fs)
            return true;
        // With root /home/u, /home and /home/u/docs stay and /etc is hidden.
        const QString path = QDir::cleanPath(fs->filePath(fs->index(row, 0, parent)));
        if (path.isEmpty())
            return true;
        // The root's ancestors stay so that the tree can reach the root.
        return Dialogs::isAtOrBelow(path, m_root) || Dialogs::isAtOrBelow(m_root, path);
    }

private:
    QString m_root;
};

// Hears the hide of the dialog it belongs to; see Dialogs::markAsProgramDialog.
class ProgramDialogWatcher : public QObject
{
public:
    // Made a child of the dialog, so it goes when the dialog is deleted.
    ProgramDialogWatcher(QDialog *dialog, std::function<void()> onClosed)
        : QObject(dialog), m_dialog(dialog), m_onClosed(std::move(onClosed))
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a hide of the dialog as a top-level window counts, not one while it is embedded in
        // another widget.
        if (watched == m_dialog && event->type() == QEvent::Hide && m_dialog->isWindow()) {
            QObject *waitsOn = m_dialog->parentWidget();
            // Queued, on the parent or else the application, so onClosed runs from the event loop
            // after the hide has finished.
            QMetaObject::invokeMethod(waitsOn ? waitsOn : QCoreApplication::instance(), m_onClosed,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog *m_dialog;
    std::function<void()> m_onClosed;
};

} // namespace

QMessageBox::StandardButton Dialogs::message(QWidget *parent, QMessageBox::Icon icon,
                                             const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    // An empty title shows the program's title, and the record holds the title actually shown.
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    Shown record;
    record.kind = Kind::Message;
    record.title = shownTitle;
    record.text = text;
    record.icon = icon;
    record.buttons = buttons;
    if (script().scripted) {
        script().shown.append(record);
        // A scripted reply is the next queued answer, else the default button, else the lowest
        // button offered.
        if (!script().answers.isEmpty())
            return script().answers.dequeue();
        return defaultButton != QMessageBox::NoButton ? defaultButton : firstButton(buttons);
    }
    QMessageBox box(icon, shownTitle, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

QString Dialogs::openFileName(QWidget *parent, const QString &title, const QString &folder,
                              const QStringList &filters)
{
    Shown record;
    record.kind = Kind::OpenFile;
    record.title = title;
    record.initialName = folder;
    record.filters = filters;
    if (script().scripted) {
        script().shown.append(record);
        return nextName();
    }

    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // Cancelling, or accepting with nothing chosen, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString Dialogs::saveFileName(QWidget *parent, const QString &title, const QString &initialName,
                              const QStringList &filters, const QString &defaultSuffix)
{
    Shown record;
    record.kind = Kind::SaveFile;
    record.title = title;
    record.initialName = initialName;
    record.filters = filters;
    record.defaultSuffix = defaultSuffix;
    if (script().scripted) {
        script().shown.append(record);
        return nextName();
    }

    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The native dialogs cannot honour every filter and default suffix; Qt's own can.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Overwriting an existing file is not confirmed here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    // A name typed without an extension gets the one of the type chosen in the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        // Only a filter ending in a single pattern matches: "Text (*.txt)" sets txt, while "Data
        // (*.txt *.csv)" leaves the suffix as it was.
        const QRegularExpressionMatch one = QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)\\)$")).match(filter);
        if (one.hasMatch())
            dialog.setDefaultSuffix(one.captured(1));
    });
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString Dialogs::browseFolder(QWidget *parent, const QString &title, const QString &root)
{
    Shown record;
    record.kind = Kind::Folder;
    record.title = title;
    record.root = root;
    if (script().scripted) {
        script().shown.append(record);
        return nextName();
    }

    const QString rootFolder = root.trimmed().isEmpty() ? QStringLiteral("/") : root;
    QFileDialog dialog(parent, title, rootFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    // The filter is a child of the dialog and is deleted with it.
    dialog.setProxyModel(new UnderRootFilter(rootFolder, &dialog));
    // Typing or navigating above the root is turned back to the root.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, rootFolder](const QString &dir) {
        // With root /home/u, entering /home moves the dialog back to /home/u.
        if (!isAtOrBelow(dir, rootFolder))
            dialog.setDirectory(rootFolder);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = QDir::cleanPath(dialog.selectedFiles().constFirst());
    // A choice outside the root returns an empty string, as if cancelled.
    return isAtOrBelow(chosen, rootFolder) ? chosen : QString();
}

bool Dialogs::isAtOrBelow(const QString &path, const QString &root)
{
    const QString p = QDir::cleanPath(path);
    const QString r = QDir::cleanPath(root);
    // Both are cleaned first, so /home/u/./docs counts as below /home/u; an empty path or root is
    // never inside.
    if (p.isEmpty() || r.isEmpty())
        return false;
    // For equal paths and under the root / only an absolute path counts, so relative paths never
    // match.
    if (p == r || r == QLatin1String("/"))
        return p.startsWith(QLatin1Char('/'));
    // The added slash keeps /home/user from counting as below /home/u.
    return p.startsWith(r + QLatin1Char('/'));
}

void Dialogs::beep()
{
    // Outside scripted mode a beep leaves no record.
    if (!script().scripted) {
        QApplication::beep();
        return;
    }
    Shown record;
    record.kind = Kind::Beep;
    script().shown.append(record);
}

void Dialogs::markAsProgramDialog(QDialog *dialog, std::function<void()> onClosed)
{
    // The watcher is owned by the dialog as its child; nothing else holds it.
    new ProgramDialogWatcher(dialog, std::move(onClosed));
}

void Dialogs::setScripted(bool scripted) { script().scripted = scripted; }
bool Dialogs::isScripted() { return script().scripted; }
void Dialogs::setNextAnswer(QMessageBox::StandardButton answer) { script().answers.enqueue(answer); }
void Dialogs::setNextFileName(const QString &name) { script().names.enqueue(name); }
const QList<Dialogs::Shown> &Dialogs::shown() { return script().shown; }

QList<Dialogs::Shown> Dialogs::takeShown()
{
    QList<Shown> taken;
    // Swapping hands the record over and leaves it empty.
    taken.swap(script().shown);
    return taken;
}

void Dialogs::clear()
{
    // The scripted flag is left as it is.
    script().answers.clear();
    script().names.clear();
    script().shown.clear();
}
