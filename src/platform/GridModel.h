#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The rows and columns of the results grid, without any widget: a row per listed file,
// keyed by the file's full path, with its text (column 1), tag, icon index and cells.
// Cell k (1-based) is column k + 1, as in the column catalogue. The engine fills it and
// reads it; the window shows it through a view (ResultsGrid).
//
// Rows are addressed by a 0-based row index in the present order; cells by their 1-based
// cell number. A cell that was never written reads as empty; a row that does not exist
// reads as empty and ignores writes.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Order { Ascending = 0, Descending = 1 };
    // Item-data roles beyond Qt's own, for the view and for tests.
    enum Role { KeyRole = Qt::UserRole + 1, TagRole, IconIndexRole, BoldRole, ColourRole };

    struct Cell
    {
        QString text;
        QString tag;
    };

    // One row, built whole and appended at once.
    struct Row
    {
        QString key;
        QByteArray nativePath;   // the file's path as the file system's bytes
        QString text;
        QString tag;
        int icon = 0;
        std::vector<Cell> cells;
    };

    // How every cell of a column looks, whatever its row: the look belongs to the column
    // (the Url column is a link), not to the values a row holds.
    struct ColumnStyle
    {
        bool bold = false;
        quint32 colour = 0;   // 0xAARRGGBB; 0 is the grid's default text colour
        QString toolTip;
    };

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // ---- columns (1-based n) ----
    // Adds a column at the end; width in pixels, or -1 for the grid's default width.
    void addColumn(const QString &text, int width = -1);
    void clearColumns();
    int columns() const { return int(m_columns.size()); }
    QString columnText(int n) const;
    int columnWidth(int n) const;
    void setColumnWidth(int n, int width);
    // Header icon: 0 none, 1 ascending mark, 2 descending mark.
    int columnIcon(int n) const;
    void setColumnIcon(int n, int icon);
    ColumnStyle columnStyle(int n) const;
    void setColumnStyle(int n, const ColumnStyle &style);

    // ---- rows (0-based row index) ----
    // Appends the row whole; returns its index, or -1 when a row with its key exists already
    // (keys are unique, so a file is listed once at a time) and the row is dropped.
    int appendRow(Row &&row);
    // Appends a row with its key and text and no cells yet.
    int addRow(const QString &key, const QString &text);
    // The same for a file: nativePath is the path as the file system's bytes, which the
    // file actions reach the file by (the key and the shown texts are decoded).
    int addRow(const QString &key, const QString &text, const QByteArray &nativePath);
    void clearRows();
    void removeRowAt(int row);
    int rows() const { return int(m_rows.size()); }
    int rowOf(const QString &key) const;

    QString rowKey(int row) const;
    // The bytes given with the row; for a row added without them, its key as UTF-8.
    QByteArray rowNativePath(int row) const;
    QString rowText(int row) const;
    void setRowText(int row, const QString &text);
    QString rowTag(int row) const;
    void setRowTag(int row, const QString &tag);
    int rowIcon(int row) const;
    void setRowIcon(int row, int iconIndex);

    // ---- cells (1-based cell number k; column k + 1) ----
    const Cell &cell(int row, int k) const;
    QString cellText(int row, int k) const { return cell(row, k).text; }
    QString cellTag(int row, int k) const { return cell(row, k).tag; }
    void setCellText(int row, int k, const QString &text);
    void setCellTag(int row, int k, const QString &tag);
    // The number of cells the row holds (written or added); cells past it read as empty.
    int cellCount(int row) const;
    // Appends one empty cell to the row.
    void addCell(int row);

    // ---- sorting ----
    // In sorted mode the rows are ordered by the text of the sort-key column (0 is the row
    // text, k is cell k), ignoring case, in the sort order; equal texts keep their order.
    // Setting any of the three while sorted mode is on sorts at once. Rows added later are
    // appended where they come, not placed.
    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);
    int sortKey() const { return m_sortKey; }
    void setSortKey(int key);
    Order sortOrder() const { return m_sortOrder; }
    void setSortOrder(Order order);

    // ---- QAbstractItemModel ----
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void columnWidthChanged(int n, int width);

protected:
    // The window's subclass turns icon indexes and the column styles into Qt's Gui types;
    // the engine cannot name them.
    virtual QVariant presentation(int row, int column, int role) const;

private:
    struct Column
    {
        QString text;
        int width = -1;
        int icon = 0;
        ColumnStyle style;
    };

    bool isRow(int row) const;
    // Null for a row that does not exist.
    Cell *writableCell(int row, int k);
    void cellChanged(int row, int k);
    void sortNow();
    void rebuildKeyIndex();

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    QHash<QString, int> m_rowOfKey;
    bool m_sorted = false;
    int m_sortKey = 0;
    Order m_sortOrder = Ascending;
};
