#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The pattern box's history, SearchData.dat: one entry per line, exactly as the list
// holds it (commas, spaces and blank entries included).
namespace PatternHistory {

QString fileName();   // "SearchData.dat"

// Start-up stays quick and small whatever the file holds: at most this many entries and
// bytes are read. A longer history keeps the rest in the file, unread.
constexpr int MaximumEntries = 10000;
constexpr qint64 MaximumBytes = 1024 * 1024;

// What load left in the file, for save to keep.
struct Rest
{
    qint64 unreadFrom = -1;   // offset of the first line not read; -1: everything was read
    bool leaveAlone = false;  // not a regular file: never read, never replaced
};

// Reads the entries; a missing file is created empty. An empty history gives the single
// entry "*.*". Never fails: an unreadable file counts as empty. A history past the limits
// gives its first entries, and a file that is not a regular file (a FIFO, a device) is not
// read at all; either is noted in Error.log, and rest (when given) says what save keeps.
QStringList load(const QString &path, Rest *rest = nullptr);

// Writes every entry as one CR LF line, followed by the lines that load left unread. The
// old file stays until the new one is complete; a file that is not regular is left as it
// is (false).
bool save(const QString &path, const QStringList &entries, const Rest &rest = Rest());

} // namespace PatternHistory
