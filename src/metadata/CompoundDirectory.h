#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>

// The directory of a compound file (one 128-byte entry per stream and storage) as libgsf
// reads it: all at once, each storage's entries kept in a sorted list that grows one
// insertion at a time (time quadratic in the entries), following the entries' links by
// recursion (a chain of 130,000 entries overflows the stack). A document carries a few
// dozen entries, one with embedded objects a few hundred; a directory far longer is no
// document of ours and is not handed to libgsf.
namespace CompoundDirectory {

// Directories of up to this many entries are read (about 50 ms in the worst layout).
constexpr qint64 MostEntries = 4096;

// Reads count bytes of the file at offset; false when they are not all there.
using Reader = std::function<bool(qint64 offset, unsigned char *bytes, std::size_t count)>;

// False when the directory chain of the compound file that read reads holds more than
// MostEntries entries, or leads to a sector beyond any real compound file. A header or
// allocation table that cannot be read is left for libgsf to judge (true). Each sector of
// the allocation tables is read at most once per link asked for, and the DIFAT once.
bool isWithinBounds(const Reader &read);

} // namespace CompoundDirectory
