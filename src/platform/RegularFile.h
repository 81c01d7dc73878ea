#pragma once

#include <QString>

class QFile;

// The program's own files (the pattern history, the error log) are regular files. Anything
// else found under their names is left alone: a FIFO would block the window for ever on
// open or read, a device would never end.
namespace RegularFile {

// Opens path for reading, or for appending (made when missing, with mode 0644), into
// file, which then owns the descriptor. The open never blocks. False, with errno set,
// when it cannot be opened or is not a regular file (EINVAL then).
bool openForReading(QFile &file, const QString &path);
bool openForAppending(QFile &file, const QString &path);

// The same as a descriptor the caller owns; -1, with errno set, on failure.
int openDescriptorForAppending(const QString &path);

// True when nothing is at path, or a regular file is (links followed).
bool isRegularOrMissing(const QString &path);

} // namespace RegularFile
