#pragma once

#include "platform/GridModel.h"

#include <QTreeView>

#include <memory>

class SystemIconList;
class ResultsGridModel;

// The results grid: a report-style list over a GridModel, rows selected whole, one icon
// per row from the program-wide icon list, header clicks reported by column number.
class ResultsGrid : public QTreeView
{
    Q_OBJECT

public:
    explicit ResultsGrid(QWidget *parent = nullptr);
    ~ResultsGrid() override;

    GridModel &grid();
    const GridModel &grid() const;

    // Attaches the small-icon list and returns the one attached before. Once the list is
    // locked, every further attempt is refused: it returns nullptr and changes nothing, so
    // the program-wide list stays attached for the program's life.
    SystemIconList *setSmallImageList(SystemIconList *list);
    void lockSmallImageList() { m_imageListLocked = true; }
    SystemIconList *smallImageList() const { return m_iconList; }

    // Selection and focus by 0-based row.
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    // Selects exactly the rows in [first, last]; a contiguous block costs one call.
    void selectRowRange(int first, int last);
    QList<int> selectedRowIndexes() const;
    int focusedRow() const;
    void setFocusedRow(int row);
    void ensureRowVisible(int row);

    bool gridLines() const { return m_gridLines; }
    void setGridLines(bool on);

    // Fits one column (0-based) to the wider of its header and its cells.
    void fitColumnToContents(int section);

Q_SIGNALS:
    void columnClicked(int n);                    // 1-based column number
    void gridMousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void gridMouseMoved(QPoint pos);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyColumnWidth(int n, int width);

    std::unique_ptr<ResultsGridModel> m_model;
    SystemIconList *m_iconList = nullptr;
    bool m_imageListLocked = false;
    bool m_gridLines = false;
};
