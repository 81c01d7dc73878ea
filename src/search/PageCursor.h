#pragma once

#include <QString>

#include <optional>

// Where paging through the found-file list stands. Only the rows of the page shown exist
// in the grid, so Next and Previous ask the cursor which positions (1-based) to load; the
// loader checks the stop flag between rows, the cursor only counts.
//
// Positions are 32-bit throughout, so paging stays correct for any list the found-file
// list can hold. The arithmetic is the program's long-standing one, quirks included: after
// a full page, Previous steps NextPosition back only while PageSize < NextPosition - 1.
class PageCursor
{
public:
    int PageSize = 0;       // rows per page, read from the data limit when a search starts
    int NextPosition = 0;   // one past the last row loaded by Next
    int PageStart = 0;      // first row of the page shown
    int PageRows = 0;       // rows of the last page when the list ran out during a Next

    // A new list: the next page is the first.
    void newList();

    // Starts a Next page; then takeNext() gives its positions.
    void beginNext();
    // The next position of a Next page, or none once the page is full or the list of
    // this many entries ran out (then PageRows holds the rows of that last page).
    std::optional<int> takeNext(int entries);

    // Steps back one page; then takePrevious() gives its positions.
    void beginPrevious();
    // The next position of a Previous page, or none once the page is full or there is no
    // page before. A page stepped back past the start of the list gives positions of 0
    // and below, which hold no file.
    std::optional<int> takePrevious();

    bool previousEnabled() const { return PageStart > 1; }
    bool nextEnabled(int entries) const { return entries >= 1 && NextPosition <= entries; }
    // The range label of the page shown ("51-100"), or a null string when nothing has
    // been paged yet (the label then keeps its text).
    QString rangeText() const;

private:
    int m_taken = 0;   // positions given out since the page began
};
