#pragma once

#include <QStringList>

class GridModel;
class QComboBox;

// The entries of the highlight list: one per distinct extension among the grid's rows
// (compared trimmed and ignoring case), in proper case ("JPG" and "jpg" give "Jpg"), sorted
// ignoring case; rows without an extension give no entry.
QStringList extensionEntries(const GridModel &grid);
