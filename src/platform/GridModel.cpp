/*
 * Keeps the grid as a vector of columns and a vector of rows, each row holding its text, tag, icon
 * index and a growable vector of cells, plus a hash from row key to row index that has to follow
 * every reordering. The public calls take 1-based column numbers and 1-based cell numbers and map
 * them to Qt's 0-based columns, where column 0 is the row text and column k is cell k. Each change
 * a view can see is wrapped in the matching begin/end call or followed by a change signal, so
 * attached views and persistent indexes stay in step. data() and headerData() answer the roles
 * they know and pass any other role to presentation(), which a subclass overrides.
 */
#include "platform/GridModel.h"

#include <algorithm>

namespace {
// One empty cell built on first use and never written, so reads of a missing row or cell can
// return a reference instead of a copy.
const GridModel::Cell &emptyCell()
{
    static const GridModel::Cell cell;
    return cell;
}
} // namespace

// Nothing in the program catches an exception, so a row index out of range must not reach
// std::vector::at(): reads give an empty result and writes do nothing. Debug builds stop
// at the caller's mistake.
bool GridModel::isRow(int row) const
{
    const bool inRange = row >= 0 && row < rows();
    Q_ASSERT_X(inRange, "GridModel", "row index out of range");
    return inRange;
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// ---- columns ----

void GridModel::addColumn(const QString &text, int width)
{
    // The new column takes index n, the present count; with 3 columns it becomes Qt column 3,
    // which callers then address as n = 4.
    const int n = columns();
    beginInsertColumns(QModelIndex(), n, n);
    m_columns.push_back(Column{text, width, 0, ColumnStyle()});
    endInsertColumns();
}

void GridModel::clearColumns()
{
    // Skipped when empty, since removing columns 0 to -1 would describe no valid range.
    if (m_columns.empty())
        return;
    beginRemoveColumns(QModelIndex(), 0, columns() - 1);
    m_columns.clear();
    endRemoveColumns();
}

QString GridModel::columnText(int n) const
{
    // Column n is m_columns[n - 1]; n = 0 or a number past the end gives an empty text.
    return n >= 1 && n <= columns() ? m_columns[n - 1].text : QString();
}

int GridModel::columnWidth(int n) const
{
    return n >= 1 && n <= columns() ? m_columns[n - 1].width : -1;
}

void GridModel::setColumnWidth(int n, int width)
{
    // An unchanged width emits nothing, so listeners hear only real changes.
    if (n < 1 || n > columns() || m_columns[n - 1].width == width)
        return;
    m_columns[n - 1].width = width;
    Q_EMIT columnWidthChanged(n, width);
}

int GridModel::columnIcon(int n) const
{
    return n >= 1 && n <= columns() ? m_columns[n - 1].icon : 0;
}

void GridModel::setColumnIcon(int n, int icon)
{
    if (n < 1 || n > columns() || m_columns[n - 1].icon == icon)
        return;
    m_columns[n - 1].icon = icon;
    // Header sections are 0-based, hence n - 1 for both ends of the range.
    Q_EMIT headerDataChanged(Qt::Horizontal, n - 1, n - 1);
}

GridModel::ColumnStyle GridModel::columnStyle(int n) const
{
    return n >= 1 && n <= columns() ? m_columns[n - 1].style : ColumnStyle();
}

void GridModel::setColumnStyle(int n, const ColumnStyle &style)
{
    if (n < 1 || n > columns())
        return;
    m_columns[n - 1].style = style;
    // The style covers every row of the column, so the column from row 0 to the last row is
    // reported; an empty model has no index to report.
    if (rows() > 0)
        Q_EMIT dataChanged(index(0, n - 1), index(rows() - 1, n - 1));
}

// ---- rows ----

int GridModel::appendRow(Row &&r)
{
    // A duplicate key drops the row before any insert signal, leaving the model and its views as
    // they were.
    if (m_rowOfKey.contains(r.key))
        return -1;
    const int row = rows();
    beginInsertRows(QModelIndex(), row, row);
    // The key maps to the appended row's index, which holds until a removal or a sort shifts rows.
    m_rowOfKey.insert(r.key, row);
    m_rows.push_back(std::move(r));
    endInsertRows();
    return row;
}

int GridModel::addRow(const QString &key, const QString &text)
{
    return addRow(key, text, key.toUtf8());
}

int GridModel::addRow(const QString &key, const QString &text, const QByteArray &nativePath)
{
    Row r;
    r.key = key;
    r.nativePath = nativePath;
    r.text = text;
    return appendRow(std::move(r));
}

void GridModel::clearRows()
{
    // A reset drops all rows and every persistent index at once, instead of one removal per row.
    beginResetModel();
    m_rows.clear();
    m_rowOfKey.clear();
    endResetModel();
}

void GridModel::removeRowAt(int row)
{
    if (row < 0 || row >= rows())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rowOfKey.remove(m_rows[size_t(row)].key);
    m_rows.erase(m_rows.begin() + row);
    // The rows after the removed one each moved up by one and are renumbered; removing row 2 of 5
    // makes the old rows 3 and 4 into rows 2 and 3.
    for (int r = row; r < rows(); ++r)
        m_rowOfKey[m_rows[size_t(r)].key] = r;
    endRemoveRows();
}

int GridModel::rowOf(const QString &key) const
{
    return m_rowOfKey.value(key, -1);
}

QString GridModel::rowKey(int row) const { return isRow(row) ? m_rows[size_t(row)].key : QString(); }
QByteArray GridModel::rowNativePath(int row) const { return isRow(row) ? m_rows[size_t(row)].nativePath : QByteArray(); }
QString GridModel::rowText(int row) const { return isRow(row) ? m_rows[size_t(row)].text : QString(); }
QString GridModel::rowTag(int row) const { return isRow(row) ? m_rows[size_t(row)].tag : QString(); }
int GridModel::rowIcon(int row) const { return isRow(row) ? m_rows[size_t(row)].icon : 0; }

void GridModel::setRowText(int row, const QString &text)
{
    if (!isRow(row))
        return;
    m_rows[size_t(row)].text = text;
    // The row text is shown in Qt column 0, so only that index is reported changed.
    cellChanged(row, 0);
}

void GridModel::setRowTag(int row, const QString &tag)
{
    if (isRow(row))
        m_rows[size_t(row)].tag = tag;
}

void GridModel::setRowIcon(int row, int iconIndex)
{
    if (!isRow(row))
        return;
    m_rows[size_t(row)].icon = iconIndex;
    cellChanged(row, 0);
}

// ---- cells ----

const GridModel::Cell &GridModel::cell(int row, int k) const
{
    if (!isRow(row))
        return emptyCell();
    const Row &r = m_rows[size_t(row)];
    // Reads never grow the row: k below 1 or past the cells it holds returns the shared empty
    // cell.
    if (k < 1 || size_t(k) > r.cells.size())
        return emptyCell();
    return r.cells[size_t(k - 1)];
}

GridModel::Cell *GridModel::writableCell(int row, int k)
{
    Q_ASSERT(k >= 1);
    if (!isRow(row) || k < 1)
        return nullptr;
    Row &r = m_rows[size_t(row)];
    // With 8 columns, writing cell 3 to a row without cells reserves 7, the number of cell
    // columns, and sizes it to 3; the cells between become empty.
    if (size_t(k) > r.cells.size()) {
        // A row rarely has more than the catalogue's cells; reserve them once.
        r.cells.reserve(std::max<size_t>(size_t(k), size_t(std::max(columns() - 1, 0))));
        r.cells.resize(size_t(k));
    }
    // The pointer is valid only until this row's cells grow or the rows are reordered or removed.
    return &r.cells[size_t(k - 1)];
}

void GridModel::cellChanged(int row, int k)
{
    // Cell k sits in Qt column k; a cell at or past the column count has no index, so its change
    // is not reported.
    if (k < columns()) {
        const QModelIndex i = index(row, k);
        Q_EMIT dataChanged(i, i);
    }
}

void GridModel::setCellText(int row, int k, const QString &text)
{
    Cell *c = writableCell(row, k);
    if (!c)
        return;
    c->text = text;
    cellChanged(row, k);
}

void GridModel::setCellTag(int row, int k, const QString &tag)
{
    Cell *c = writableCell(row, k);
    if (!c)
        return;
    c->tag = tag;
}

int GridModel::cellCount(int row) const
{
    return isRow(row) ? int(m_rows[size_t(row)].cells.size()) : 0;
}

void GridModel::addCell(int row)
{
    // No signal is sent: the new cell is empty and reads the same as one past the end.
    if (isRow(row))
        m_rows[size_t(row)].cells.emplace_back();
}

// ---- sorting ----

void GridModel::setSorted(bool sorted)
{
    m_sorted = sorted;
    // Turning sorted mode off only stops later sorting; the present order stays.
    if (m_sorted)
        sortNow();
}

void GridModel::setSortKey(int key)
{
    m_sortKey = key;
    if (m_sorted)
        sortNow();
}

void GridModel::setSortOrder(Order order)
{
    m_sortOrder = order;
    if (m_sorted)
        sortNow();
}

void GridModel::sortNow()
{
    // Zero or one row is already in order, so no layout signals are sent.
    if (m_rows.size() < 2)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are remembered by the key of the row they point at, because the sort
    // moves rows and keys move with them.
    const QModelIndexList before = persistentIndexList();
    std::vector<QString> keysBefore;
    keysBefore.reserve(size_t(before.size()));
    for (const QModelIndex &i : before)
        keysBefore.push_back(m_rows[size_t(i.row())].key);

    const int key = m_sortKey;
    // Returns a reference into the row or the shared empty cell, so comparisons copy no strings; a
    // sort key past a row's cells sorts that row as empty text.
    auto text = [key](const Row &r) -> const QString & {
        if (key == 0)
            return r.text;
        return (key >= 1 && size_t(key) <= r.cells.size()) ? r.cells[size_t(key - 1)].text : emptyCell().text;
    };
    // stable_sort keeps equal texts in their present order; descending uses the reversed
    // comparison rather than reversing the result, so ties keep their order there too. Ascending
    // turns "b", "A", "a" into "A", "a", "b".
    if (m_sortOrder == Ascending) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
            return QString::compare(text(a), text(b), Qt::CaseInsensitive) < 0;
        });
    } else {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
            return QString::compare(text(a), text(b), Qt::CaseInsensitive) > 0;
        });
    }
    // Any row may have moved, so the key hash is rebuilt whole.
    rebuildKeyIndex();

    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        after.append(index(m_rowOfKey.value(keysBefore[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::rebuildKeyIndex()
{
    m_rowOfKey.clear();
    m_rowOfKey.reserve(qsizetype(m_rows.size()));
    for (size_t r = 0; r < m_rows.size(); ++r)
        m_rowOfKey.insert(m_rows[r].key, int(r));
}

// ---- QAbstractItemModel ----

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : rows();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows())
        return QVariant();
    const int row = index.row();
    const int k = index.column();
    const Row &r = m_rows[size_t(row)];
    switch (role) {
    case Qt::DisplayRole:
        // Qt column 0 is the row text; column k is cell k, empty when the row holds fewer cells.
        return k == 0 ? r.text : cell(row, k).text;
    case Qt::ToolTipRole: {
        // Styles are numbered from 1, so Qt column k uses style k + 1; an empty tooltip gives no
        // tooltip at all.
        const QString tip = columnStyle(k + 1).toolTip;
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case KeyRole:
        return r.key;
    case TagRole:
        return k == 0 ? r.tag : cell(row, k).tag;
    case IconIndexRole:
        // Every column of a row reports the row's one icon index.
        return r.icon;
    case BoldRole:
        return columnStyle(k + 1).bold;
    case ColourRole:
        return columnStyle(k + 1).colour;
    default:
        // The row and the 0-based column are passed as they are.
        return presentation(row, k, role);
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].text;
    // Row -1, which no data row has, marks a header request.
    return presentation(-1, section, role);
}

QVariant GridModel::presentation(int, int, int) const
{
    // The base model answers no further roles.
    return QVariant();
}
