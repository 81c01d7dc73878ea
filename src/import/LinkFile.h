#pragma once

#include "core/Failure.h"

#include <QString>

class FoundFiles;

// Reads the link file at path into links, which is emptied first: every line after the first
// (the first is a header and never a link), with the blanks at both ends removed, in file
// order, so that the link at position p is stored under the key "p". Lines end at LF or CR LF
// (a lone CR is part of its line) and lines that are empty once trimmed are left out.
// Nothing checks that a link names a file, and duplicates stay. Links are kept as the
// file's bytes, so a line that is not UTF-8 still names its file.
//
// When the file cannot be opened or read, or is not text (it holds NUL bytes, or a line
// longer than 1 MiB, which no path is), links is
// left as it was and the failure (source "IMportFile") says why. (A file of more links than
// a list takes ends with the failure "Overflow", links holding those that fit.) The window's
// import dialog and the command-line export both read link files through this.
Failure IMportFile(const QString &path, FoundFiles &links);
