/*
 * Maps each document cell from First to Last to a text field of DocumentInfo through a table of
 * member pointers. Each cell also has a sort-key kind. text returns the field as it is. key builds
 * a number key from that shown text, or a date key from the stored QDateTime value behind it. A
 * cell number outside the range gives an empty text and an empty key.
 */
#include "metadata/DocumentCells.h"

#include "metadata/SortKeys.h"

namespace DocumentCells {

namespace {

// None means the cell sorts by no key of its own; Number and Date select how keyFor builds one.
enum class KeyKind { None, Number, Date };

struct CellLayout
{
    // The member that holds the cell's shown text.
    QString DocumentInfo::*text;
    KeyKind key;
    // This is null for every kind except Date, and keyFor reads it only for Date.
    QDateTime DocumentInfo::*date; // the value behind a date text
};

// Cells 11 to 32, in order.
const CellLayout kCells[Last - First + 1] = {
    {&DocumentInfo::title, KeyKind::None, nullptr},                                      // 11
    {&DocumentInfo::subject, KeyKind::None, nullptr},                                    // 12
    {&DocumentInfo::author, KeyKind::None, nullptr},                                     // 13
    {&DocumentInfo::keywords, KeyKind::None, nullptr},                                   // 14
    {&DocumentInfo::templateName, KeyKind::None, nullptr},                               // 15
    {&DocumentInfo::pageCount, KeyKind::Number, nullptr},                                // 16
    {&DocumentInfo::wordCount, KeyKind::Number, nullptr},                                // 17
    {&DocumentInfo::characterCount, KeyKind::Number, nullptr},                           // 18
    {&DocumentInfo::paragraphs, KeyKind::Number, nullptr},                               // 19
    {&DocumentInfo::lines, KeyKind::Number, nullptr},                                    // 20
    {&DocumentInfo::comments, KeyKind::Number, nullptr},                                 // 21
    {&DocumentInfo::lastSavedBy, KeyKind::None, nullptr},                                // 22
    {&DocumentInfo::revisionNumber, KeyKind::Number, nullptr},                           // 23
    {&DocumentInfo::applicationName, KeyKind::None, nullptr},                            // 24
    {&DocumentInfo::company, KeyKind::None, nullptr},                                    // 25
    {&DocumentInfo::dateOfCreation, KeyKind::Date, &DocumentInfo::dateOfCreationValue},  // 26
    {&DocumentInfo::dateLastSaved, KeyKind::Date, &DocumentInfo::dateLastSavedValue},    // 27
    {&DocumentInfo::dateLastPrinted, KeyKind::Date, &DocumentInfo::dateLastPrintedValue},// 28
    {&DocumentInfo::totalEditingTime, KeyKind::None, nullptr},                           // 29
    {&DocumentInfo::version, KeyKind::Number, nullptr},                                  // 30
    {&DocumentInfo::linksDirty, KeyKind::None, nullptr},                                 // 31
    {&DocumentInfo::creator, KeyKind::None, nullptr},                                    // 32
};

// Cell First maps to kCells[0], and each later cell to the next entry. Anything outside First to
// Last gives null.
const CellLayout *layoutOf(int k)
{
    return (k >= First && k <= Last) ? &kCells[k - First] : nullptr;
}

QString keyFor(const CellLayout &cell, const DocumentInfo &info, const QString &shown)
{
    // An empty shown text gives an empty key, even for a date cell, so empty cells sort together
    // whatever value is stored.
    if (shown.isEmpty())
        return QString();
    switch (cell.key) {
    case KeyKind::Number:
        return SortKeys::numberKey(shown);
    case KeyKind::Date:
        // The shown text leaves the time out at midnight; the value keeps it, seconds
        // included, and gives the same key the full text would.
        return SortKeys::dateKey(info.*cell.date);
    case KeyKind::None:
        break;
    }
    // Reached only for KeyKind::None, which has no key.
    return QString();
}

} // namespace

QString text(const DocumentInfo &info, int k)
{
    const CellLayout *cell = layoutOf(k);
    return cell ? info.*cell->text : QString();
}

QString key(const DocumentInfo &info, int k)
{
    const CellLayout *cell = layoutOf(k);
    // The key is built from the text the cell shows, so a number key always matches what is seen.
    return cell ? keyFor(*cell, info, info.*cell->text) : QString();
}

} // namespace DocumentCells
