#pragma once

#include <QString>
#include <QStringList>

// The pattern box's history, SearchData.dat: one entry per line, exactly as the list
// holds it (commas, spaces and blank entries included).
namespace PatternHistory {

QString fileName();   // "SearchData.dat"

// Reads the entries; a missing file is created empty. An empty history gives the single
// entry "*.*". Never fails: an unreadable file counts as empty.
QStringList load(const QString &path);

// Writes every entry as one CR LF line. The old file stays until the new one is complete.
bool save(const QString &path, const QStringList &entries);

} // namespace PatternHistory
