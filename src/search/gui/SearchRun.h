#pragma once

#include "search/FolderWalk.h"
#include "core/Yielder.h"

#include <QObject>

class FrmMain;

// Runs a search from the criteria to its first page, and pages through the found files.
// Only the rows of the page shown exist in the grid.
class SearchRun : public QObject
{
    Q_OBJECT

public:
    explicit SearchRun(FrmMain &window);

    // The paging cursor. Positions are 32-bit throughout, so paging stays correct for any
    // list the found-file list can hold.
    int PageSize = 0;       // rows per page, read from the data limit when a search starts
    int NextPosition = 0;   // one past the last row loaded by Next
    int PageStart = 0;      // first row of the page shown
    int PageRows = 0;       // rows of the last page when the list ran out during a Next

    void Start();
    void Stop();
    void SSearch_Click();
    void SStop_Click();
    // The folder list shows another folder: searched at once when idle without subfolders.
    void dirSource_Change();
    void Next();
    void Previous();

    // The longest time the last run went without handing control to the window (benchmarks).
    qint64 longestYieldGapNs() const { return m_yielder.longestGapNs(); }

private:
    void walk();
    // The search's first page and a Next chosen by the user load the same way.
    void nextPage();
    void pageLoadBegin();
    void pageLoadEnd();
    void loadNext();
    void loadPrevious();
    // Builds the row of the entry at this position; false when there is no such entry.
    void addRowAt(int position, bool showPath);
    void showPageRange();
    void handOver();
    void readPageSize();
    WalkCriteria criteria() const;

    FrmMain &m_w;
    WalkProgress m_progress;
    Yielder m_yielder;
    QString m_lastPathShown;
};
