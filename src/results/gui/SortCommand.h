#pragma once

#include <QObject>

class ResultsGrid;

// Sorts the results grid by a clicked column header, marking the header with the direction.
// The highlight list uses it to bring the rows of one extension together, exactly as a
// click on the Extension header does.
class SortCommand : public QObject
{
    Q_OBJECT

public:
    // The first click sorts ascending: the grid's direction before it is set to descending,
    // since every click turns the direction round. Hears the grid's header clicks.
    explicit SortCommand(ResultsGrid &grid, QObject *parent = nullptr);

    // A click on header n (1-based). Sorted mode, once on, stays on for good.
    void lvwFileList_ColumnClick(int n);

    // Sorts by column (1-based), by its keys when it has any and by its texts otherwise, in
    // the direction opposite to the last sort's, and marks the header. Fewer than two rows
    // leave order, direction and marks as they are.
    static void SortListView(ResultsGrid &grid, int column);

private:
    ResultsGrid &m_grid;
};
