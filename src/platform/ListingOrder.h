#pragma once

#include <QString>

// The order a folder's entries are listed in: most Linux file systems keep a folder in hash
// order, which would scatter its files differently from one run to the next, so entries are
// listed by name with letter case ignored, as Windows users see them, and names that differ
// only in case by their exact text.
namespace ListingOrder {

inline bool listedBefore(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace ListingOrder
