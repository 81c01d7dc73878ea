#include "search/gui/SearchCriteria.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/DriveList.h"
#include "platform/gui/FolderList.h"
#include "shell/gui/FrmMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

SearchCriteria::SearchCriteria(FrmMain &window) : QObject(&window), m_w(window)
{
    connect(m_w.drvTarget, &DriveList::driveChanged, this, &SearchCriteria::drvTarget_Change);
    connect(m_w.cmdSelectPath, &QPushButton::clicked, this, &SearchCriteria::cmdSelectPath_Click);
    connect(m_w.cboDateFields, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cboDateFields_Click(); });
    connect(m_w.cboSearchCriteria, &QComboBox::editTextChanged, this, &SearchCriteria::cboSearchCriteria_Change);
    m_w.txtSearchPath->installEventFilter(this);
    m_w.cboSearchCriteria->installEventFilter(this);
    m_w.dirSource->viewport()->installEventFilter(this);
    m_w.dirSource->setMouseTracking(true);
}

void SearchCriteria::drvTarget_Change()
{
    const Volume volume = m_w.drvTarget->currentVolume();
    QString failure;
    if (!m_w.dirSource->setPath(m_w.drvTarget->currentFolderOf(volume.rootPath), &failure)
        && !m_w.dirSource->setPath(volume.rootPath, &failure)) {
        // The folder list keeps its folder; the drive list keeps showing the chosen drive.
        Dialogs::message(&m_w, QMessageBox::Information, QStringLiteral("Device Information"),
                         QStringLiteral("Device Not Ready"), QMessageBox::Ok);
    }
}

void SearchCriteria::cmdSelectPath_Click()
{
    const QString chosen = Dialogs::browseFolder(&m_w, QStringLiteral("Select Search Path"),
                                                 m_w.txtSearchPath->text().trimmed());
    if (!chosen.isEmpty())
        m_w.dirSource->setPath(chosen);
}

void SearchCriteria::cboDateFields_Click()
{
    const bool chosen = m_w.cboDateFields->currentIndex() > 0;
    m_w.dtpFrom->setEnabled(chosen);
    m_w.dtpTo->setEnabled(chosen);
}

void SearchCriteria::cboSearchCriteria_Change(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    QComboBox *box = m_w.cboSearchCriteria;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).contains(text, Qt::CaseInsensitive)) {
            m_scrolledRow = i;
            box->view()->scrollTo(box->model()->index(i, 0), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void SearchCriteria::txtSearchPath_GotFocus()
{
    m_w.txtSearchPath->selectAll();
    m_w.txtSearchPath->setProperty("remembered", m_w.txtSearchPath->text());
}

bool SearchCriteria::txtSearchPath_Validate()
{
    QLineEdit *box = m_w.txtSearchPath;
    const QString typed = box->text();
    if (typed.trimmed().isEmpty() || typed == m_w.dirSource->path())
        return true;
    QString failure;
    if (m_w.dirSource->setPath(typed, &failure)) {
        box->setText(m_w.dirSource->path());   // the folder list's change may not have run (busy)
        return true;
    }
    Dialogs::message(&m_w, QMessageBox::Warning, Dialogs::programTitle(), failure, QMessageBox::Ok);
    box->setText(box->property("remembered").toString());
    box->end(false);
    return false;
}

void SearchCriteria::cboSearchCriteria_Validate()
{
    QComboBox *box = m_w.cboSearchCriteria;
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
    if (watched == m_w.txtSearchPath) {
        if (event->type() == QEvent::FocusIn) {
            txtSearchPath_GotFocus();
        } else if (event->type() == QEvent::FocusOut && !m_validating) {
            m_validating = true;
            if (!txtSearchPath_Validate())
                m_w.txtSearchPath->setFocus(Qt::OtherFocusReason);
            m_validating = false;
        }
    } else if (watched == m_w.cboSearchCriteria && event->type() == QEvent::FocusOut) {
        cboSearchCriteria_Validate();
    } else if (watched == m_w.dirSource->viewport() && event->type() == QEvent::MouseMove) {
        m_w.unsetCursor();
        m_w.dirSource->setToolTip(m_w.dirSource->path());
    }
    return QObject::eventFilter(watched, event);
}
