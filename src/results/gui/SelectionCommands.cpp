#include "results/gui/SelectionCommands.h"

#include "metadata/ResultColumns.h"
#include "platform/gui/ResultsGrid.h"
#include "results/ExtensionRows.h"
#include "results/gui/SortCommand.h"
#include "shell/gui/FrmMainUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The keys with which a closed combo box opens its list.
bool opensList(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        return key->modifiers() & Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace

SelectionCommands::SelectionCommands(FrmMainUi &ui, SortCommand &sort, QObject *parent)
    : QObject(parent), m_ui(ui), m_sort(sort), m_yielder([] { QApplication::processEvents(); })
{
    m_ui.cboExt->installEventFilter(this);
    // toggled, not clicked: the box acts only on a real change, whoever makes it.
    connect(m_ui.chkSelectall, &QCheckBox::toggled, this, &SelectionCommands::chkSelectall_Click);
    connect(m_ui.SelectAll, &QAction::triggered, this, &SelectionCommands::SelectAll_Click);
    connect(m_ui.Edit, &QMenu::aboutToShow, this, &SelectionCommands::Edit_Click);
    // activated, not currentIndexChanged: picking the entry already shown highlights again.
    connect(m_ui.cboExt, &QComboBox::activated, this,
            [this](int index) { cboExt_Click(m_ui.cboExt->itemText(index)); });
}

bool SelectionCommands::eventFilter(QObject *watched, QEvent *event)
{
    // The entries must be there before the combo box decides whether it has a list to show.
    if (watched == m_ui.cboExt && m_ui.cboExt->isEnabled()) {
        const bool press = event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        const bool key = event->type() == QEvent::KeyPress && opensList(static_cast<QKeyEvent *>(event));
        if (press || key)
            cboExt_DropDown();
    }
    return QObject::eventFilter(watched, event);
}

void SelectionCommands::chkSelectall_Click()
{
    ResultsGrid &view = *m_ui.lvwFileList;
    const int rows = view.grid().rows();
    if (m_ui.chkSelectall->isChecked())
        view.selectRowRange(0, rows - 1);
    else
        view.selectionModel()->clearSelection();
    if (rows >= 1 && view.isVisible()) {
        view.setFocus();
        m_ui.cmdControl[2]->setEnabled(true);
    }
}

void SelectionCommands::SelectAll_Click()
{
    m_ui.chkSelectall->setChecked(true);
    m_ui.lblExporting->setText(QString());
}

void SelectionCommands::Edit_Click()
{
    m_ui.SelectAll->setEnabled(m_ui.lvwFileList->grid().rows() >= 1);
}

void SelectionCommands::cboExt_DropDown()
{
    QComboBox &list = *m_ui.cboExt;
    if (list.count() > 0)
        return;
    const QString patterns = m_ui.cboSearchCriteria->currentText();
    if (patterns.isEmpty())
        return;
    list.addItems(patterns.split(QLatin1Char(',')));
    // The list offers the patterns; none of them is chosen until the user picks one.
    list.setCurrentIndex(-1);
}

void SelectionCommands::cboExt_Click(const QString &entry)
{
    ResultsGrid &view = *m_ui.lvwFileList;
    GridModel &grid = view.grid();
    m_sort.lvwFileList_ColumnClick(ResultColumns::Extension + 1);
    m_ui.chkSelectall->setChecked(false);

    const int rows = grid.rows();
    m_yielder.restart();
    const ExtensionRows::Runs runs = ExtensionRows::of(grid, entry, [this] { m_yielder.yield(); });
    // Rows the user reloaded or cleared while the walk yielded are not the rows it looked at.
    if (grid.rows() != rows)
        return;

    QItemSelection selection;
    for (const auto &[first, last] : runs)
        selection.select(grid.index(first, 0), grid.index(last, grid.columns() - 1));
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (runs.empty())
        return;
    view.ensureRowVisible(runs.back().second);
    m_ui.cmdControl[2]->setEnabled(true);
}
