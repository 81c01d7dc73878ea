#include "search/gui/SearchCriteria.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "shell/gui/FrmMainUi.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

SearchCriteria::SearchCriteria(FrmMainUi &ui, QWidget *window, QObject *parent)
    : QObject(parent), m_ui(ui), m_window(window)
{
    connect(m_ui.drvTarget, &DriveList::driveChanged, this, &SearchCriteria::drvTarget_Change);
    connect(m_ui.cmdSelectPath, &QPushButton::clicked, this, &SearchCriteria::cmdSelectPath_Click);
    connect(m_ui.cboDateFields, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cboDateFields_Click(); });
    connect(m_ui.cboSearchCriteria, &QComboBox::editTextChanged, this, &SearchCriteria::cboSearchCriteria_Change);
    // An editable combo box completes the typed text from its list by default: "*.doc,"
    // would become "*.doc,*.xls" and the next Start would search for both. Typing only
    // scrolls the list (cboSearchCriteria_Change); the text stays as typed.
    m_ui.cboSearchCriteria->setCompleter(nullptr);
    m_ui.txtSearchPath->installEventFilter(this);
    m_ui.cboSearchCriteria->installEventFilter(this);
    m_ui.dirSource->viewport()->installEventFilter(this);
    m_ui.dirSource->setMouseTracking(true);
}

void SearchCriteria::drvTarget_Change()
{
    const Volume volume = m_ui.drvTarget->currentVolume();
    QString failure;
    if (!m_ui.dirSource->setPath(m_ui.drvTarget->currentFolderOf(volume.rootPath), &failure)
        && !m_ui.dirSource->setPath(volume.rootPath, &failure)) {
        // The folder list keeps its folder; the drive list keeps showing the chosen drive.
        Dialogs::message(m_window, QMessageBox::Information, QStringLiteral("Device Information"),
                         QStringLiteral("Device Not Ready"), QMessageBox::Ok);
    }
}

void SearchCriteria::cmdSelectPath_Click()
{
    const QString chosen = Dialogs::browseFolder(m_window, QStringLiteral("Select Search Path"),
                                                 m_ui.txtSearchPath->text().trimmed());
    if (!chosen.isEmpty())
        m_ui.dirSource->setPath(chosen);
}

void SearchCriteria::cboDateFields_Click()
{
    const bool chosen = m_ui.cboDateFields->currentIndex() > 0;
    m_ui.dtpFrom->setEnabled(chosen);
    m_ui.dtpTo->setEnabled(chosen);
}

void SearchCriteria::cboSearchCriteria_Change(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    QComboBox *box = m_ui.cboSearchCriteria;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).contains(text, Qt::CaseInsensitive)) {
            box->view()->scrollTo(box->model()->index(i, 0), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void SearchCriteria::txtSearchPath_GotFocus(Qt::FocusReason reason)
{
    // The window coming back to the front (after a message box, a menu or another program)
    // is no new visit: the text and its selection stay as the user left them.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_ui.txtSearchPath->selectAll();
    m_ui.txtSearchPath->setProperty("remembered", m_ui.txtSearchPath->text());
}

bool SearchCriteria::txtSearchPath_Validate()
{
    QLineEdit *box = m_ui.txtSearchPath;
    const QString typed = box->text();
    if (typed.trimmed().isEmpty() || typed == m_ui.dirSource->path())
        return true;
    QString failure;
    if (m_ui.dirSource->setPath(typed, &failure)) {
        box->setText(m_ui.dirSource->path());   // the folder list's change may not have run (busy)
        return true;
    }
    Dialogs::message(m_window, QMessageBox::Warning, Dialogs::programTitle(), failure, QMessageBox::Ok);
    box->setText(box->property("remembered").toString());
    box->end(false);
    return false;
}

void SearchCriteria::cboSearchCriteria_Validate()
{
    QComboBox *box = m_ui.cboSearchCriteria;
    const QString text = box->currentText();
    if (text.trimmed().isEmpty())
        return;
    for (int i = 0; i < box->count(); ++i) {
        if (QString::compare(box->itemText(i), text, Qt::CaseInsensitive) == 0)
            return;
    }
    box->addItem(text);
    box->setCurrentIndex(box->count() - 1);
}

bool SearchCriteria::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui.txtSearchPath) {
        // A refused path keeps the focus without a new visit: selecting all then would let
        // the next key wipe the path.
        if (event->type() == QEvent::FocusIn && !m_validating) {
            txtSearchPath_GotFocus(static_cast<QFocusEvent *>(event)->reason());
        } else if (event->type() == QEvent::FocusOut && !m_validating) {
            m_validating = true;
            if (!txtSearchPath_Validate()) {
                m_ui.txtSearchPath->setFocus(Qt::OtherFocusReason);
                m_ui.txtSearchPath->end(false);
            }
            m_validating = false;
        }
    } else if (watched == m_ui.cboSearchCriteria && event->type() == QEvent::FocusOut) {
        cboSearchCriteria_Validate();
    } else if (watched == m_ui.dirSource->viewport() && event->type() == QEvent::MouseMove) {
        m_window->unsetCursor();
        m_ui.dirSource->setToolTip(m_ui.dirSource->path());
    }
    return QObject::eventFilter(watched, event);
}
