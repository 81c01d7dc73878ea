/*
 * Holds the paging arithmetic and nothing more. With PageSize 50 and 120 entries, three Next pages
 * give 1-50, 51-100 and 101-120, the last setting PageRows to 20. A Previous after that sets
 * PageStart to 121-20-50 = 51 and NextPosition back to 101, so takePrevious gives 51 to 100.
 */
#include "search/PageCursor.h"

void PageCursor::newList()
{
    NextPosition = 1;
    PageStart = 1;
    PageRows = 0;
}

void PageCursor::beginNext()
{
    PageStart = NextPosition;
    m_taken = 0;
}

std::optional<int> PageCursor::takeNext(int entries)
{
    if (m_taken >= PageSize)
        return std::nullopt;
    // Reached only when the list ends before the page fills, and this is the only place PageRows
    // is set from the rows of a short page.
    if (NextPosition > entries) {
        PageRows = NextPosition - PageStart;
        return std::nullopt;
    }
    ++m_taken;
    return NextPosition++;
}

void PageCursor::beginPrevious()
{
    if (PageRows <= 0) {
        PageStart -= PageSize;
        if (PageSize < NextPosition - 1)
            NextPosition -= PageSize;
    } else {
        // Back from a short last page: NextPosition returns to where that page began.
        PageStart = NextPosition - PageRows - PageSize;
        NextPosition -= PageRows;
        PageRows = 0;
    }
    m_taken = 0;
}

std::optional<int> PageCursor::takePrevious()
{
    if (m_taken >= PageSize || NextPosition < 2)
        return std::nullopt;
    return PageStart + m_taken++;
}

QString PageCursor::rangeText() const
{
    if (NextPosition <= 1)
        return QString();
    return QString::number(PageStart) + QLatin1Char('-') + QString::number(NextPosition - 1);
}
