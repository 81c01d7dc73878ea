#pragma once

#include <QString>

// The read-only letter of a row's Attributes cell. The read-only commands decide from the
// cell, not from the file, and keep the cell in step with what they wrote.
namespace AttributeCell {

// The cell shows the read-only letter, R in either case.
bool showsReadOnly(const QString &cell);
// The letter R appended directly, with no blank before it ("A" gives "AR").
QString withReadOnly(const QString &cell);
// Every R and r removed; the blanks stay where they stood ("A R" gives "A ").
QString withoutReadOnly(const QString &cell);

} // namespace AttributeCell
