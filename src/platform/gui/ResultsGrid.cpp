/*
 * ResultsGrid is a QTreeView set up as a flat report over its own ResultsGridModel, which turns
 * GridModel's plain values into the roles a Qt view draws. Engine column numbers are 1-based while
 * Qt sections are 0-based, so every crossing between them adds or subtracts one. Column widths
 * flow both ways. A width change in the model resizes the header section with the header's signals
 * blocked. A width the user drags is written back with the model's signals blocked, so neither
 * direction echoes into the other. The row helpers take 0-based rows.
 */
#include "platform/gui/ResultsGrid.h"

#include "platform/SystemIconList.h"
#include "platform/gui/SortMarkIcon.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <vector>

// Turns the engine's plain values (icon index, column styles, header mark) into what a Qt
// view draws.
class ResultsGridModel : public GridModel
{
public:
    explicit ResultsGridModel(const ResultsGrid *view) : m_view(view) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant value = GridModel::data(index, role);
        if (role != Qt::DisplayRole)
            return value;
        // Every row is as high as the first (uniform heights keep a long page fast), so a
        // value with line breaks, such as a document's comments, is shown on one line:
        // first in the list it would make every row as many lines high. The cell keeps
        // its text.
        QString text = value.toString();
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            return value;
        // "\r\n" is replaced first so it becomes one space rather than two: "a\r\nb" gives "a b",
        // while "a\n\nb" gives "a  b".
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }

protected:
    QVariant presentation(int row, int column, int role) const override
    {
        // A negative row stands for the header, which gets only a decoration. A columnIcon of 0
        // means no mark, 1 means ascending, and any other value means descending.
        if (row < 0) {
            if (role != Qt::DecorationRole)
                return QVariant();
            const int mark = columnIcon(column + 1);
            if (mark == 0)
                return QVariant();
            return sortMark(mark);
        }
        switch (role) {
        case Qt::DecorationRole:
            return column == 0 ? icon(rowIcon(row)) : QVariant();
        case Qt::FontRole:
            if (columnStyle(column + 1).bold) {
                // Starts from the view's font, so only the weight differs from the plain cells.
                QFont font = m_view->font();
                font.setBold(true);
                return font;
            }
            return QVariant();
        case Qt::ForegroundRole:
            // A colour of 0 means the column has no colour of its own; any other value is read as
            // ARGB.
            if (columnStyle(column + 1).colour != 0)
                return QColor::fromRgba(columnStyle(column + 1).colour);
            return QVariant();
        default:
            return QVariant();
        }
    }

private:
    // Drawn once, when a header first shows a mark.
    QIcon sortMark(int mark) const
    {
        // A reference into the mutable cache, so the first request fills it and later ones reuse
        // it.
        QIcon &icon = mark == 1 ? m_ascending : m_descending;
        if (icon.isNull())
            icon = mark == 1 ? SortMarkIcon::ascending() : SortMarkIcon::descending();
        return icon;
    }

    QVariant icon(int index) const
    {
        const SystemIconList *list = m_view->smallImageList();
        // Index 0, and any index outside the list, give no icon.
        if (!list || index <= 0 || index >= list->count())
            return QVariant();
        // The cache grows to the list's size on demand; its entries stay null until first drawn.
        if (size_t(index) >= m_icons.size())
            m_icons.resize(size_t(list->count()));
        QIcon &icon = m_icons[size_t(index)];
        if (icon.isNull()) {
            // Each theme name is tried in turn and the first one found wins; when none is found,
            // the style's generic file icon is used. Either result is cached, so the lookup runs
            // once per index.
            for (const QString &name : list->namesAt(index)) {
                icon = QIcon::fromTheme(name);
                if (!icon.isNull())
                    break;
            }
            if (icon.isNull())
                icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        }
        return icon;
    }

    const ResultsGrid *m_view;
    mutable std::vector<QIcon> m_icons;
    mutable QIcon m_ascending;
    mutable QIcon m_descending;
};

ResultsGrid::ResultsGrid(QWidget *parent)
    : QTreeView(parent), m_model(std::make_unique<ResultsGridModel>(this))
{
    setObjectName(QStringLiteral("lvwFileList"));
    setModel(m_model.get());
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting stays off in the view: header clicks go out as columnClicked, and the model's
    // content decides the order.
    setSortingEnabled(false);
    setMouseTracking(true);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultSectionSize(100);

    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Converts the 0-based section to the 1-based column number.
        Q_EMIT columnClicked(section + 1);
    });
    connect(m_model.get(), &GridModel::columnWidthChanged, this, &ResultsGrid::applyColumnWidth);
    connect(m_model.get(), &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex &, int first, int last) {
        // New columns take the width the model already holds for them.
        for (int c = first; c <= last; ++c)
            applyColumnWidth(c + 1, m_model->columnWidth(c + 1));
    });
    // A width the user drags is the column's width from then on.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        // Stops the model's columnWidthChanged from calling applyColumnWidth back.
        const QSignalBlocker blocker(m_model.get());
        m_model->setColumnWidth(section + 1, newSize);
    });
}

ResultsGrid::~ResultsGrid()
{
    // Detaches the model before m_model is destroyed, so the base view's destructor never touches
    // a model that is already gone.
    setModel(nullptr);
}

GridModel &ResultsGrid::grid() { return *m_model; }
const GridModel &ResultsGrid::grid() const { return *m_model; }

SystemIconList *ResultsGrid::setSmallImageList(SystemIconList *list)
{
    if (m_imageListLocked)
        return nullptr;
    SystemIconList *previous = m_iconList;
    m_iconList = list;
    // Repaints so the rows pick up icons from the new list.
    viewport()->update();
    return previous;
}

bool ResultsGrid::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void ResultsGrid::setRowSelected(int row, bool selected)
{
    if (row < 0 || row >= m_model->rows())
        return;
    selectionModel()->select(m_model->index(row, 0),
                             (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                 | QItemSelectionModel::Rows);
}

void ResultsGrid::selectRowRange(int first, int last)
{
    // An empty or out-of-range span clears the selection instead of being ignored: for example,
    // selectRowRange(-1, -1) deselects everything.
    if (first < 0 || last < first || last >= m_model->rows()) {
        selectionModel()->clearSelection();
        return;
    }
    // Spans every column; with the Rows flag, whole rows are selected in one call.
    const QItemSelection range(m_model->index(first, 0), m_model->index(last, m_model->columns() - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QList<int> ResultsGrid::selectedRowIndexes() const
{
    QList<int> rows;
    // A selection can hold several ranges that cover the same rows, so sorting followed by unique
    // gives each row once, in ascending order.
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ResultsGrid::focusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ResultsGrid::setFocusedRow(int row)
{
    if (row < 0 || row >= m_model->rows()) {
        // NoUpdate moves or clears the focus without touching the selection.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void ResultsGrid::ensureRowVisible(int row)
{
    if (row >= 0 && row < m_model->rows())
        scrollTo(m_model->index(row, 0));
}

void ResultsGrid::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void ResultsGrid::fitColumnToContents(int section)
{
    if (section < 0 || section >= m_model->columns())
        return;
    resizeColumnToContents(section);
}

void ResultsGrid::applyColumnWidth(int n, int width)
{
    // n is 1-based. A negative width means the default size, which is 100 as set in the
    // constructor.
    const int section = n - 1;
    if (section < 0 || section >= header()->count())
        return;
    // Keeps sectionResized from writing this width back into the model.
    const QSignalBlocker blocker(header());
    header()->resizeSection(section, width < 0 ? header()->defaultSectionSize() : width);
}

void ResultsGrid::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!m_gridLines)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    // Draws a line along the bottom of the row and one at the right edge of each visible section;
    // hidden and zero-width sections are skipped so they draw no extra line.
    const int y = option.rect.bottom();
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    for (int c = 0; c < header()->count(); ++c) {
        if (header()->isSectionHidden(c) || header()->sectionSize(c) == 0)
            continue;
        // sectionViewportPosition follows horizontal scrolling, so the lines stay on the column
        // edges.
        const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
        painter->drawLine(x, option.rect.top(), x, y);
    }
    painter->restore();
}

void ResultsGrid::mousePressEvent(QMouseEvent *event)
{
    // Reported before the view selects: what the press does to the selection (Select All
    // unchecked clears it) comes first, and the row under the mouse is selected after.
    Q_EMIT gridMousePressed(event->button(), event->modifiers(), event->position().toPoint());
    QTreeView::mousePressEvent(event);
}

void ResultsGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is on, so moves arrive here even when no button is held.
    QTreeView::mouseMoveEvent(event);
    Q_EMIT gridMouseMoved(event->position().toPoint());
}
