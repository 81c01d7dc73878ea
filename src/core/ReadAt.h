#pragma once

#include <QtGlobal>

// Reads up to length bytes of the file at offset into buffer. pread may return less than
// asked for without being at the end (signals, network file systems), so this goes on until
// the end of the file or an error. Returns the count read (short only at the end), or -1 on
// an error.
qint64 readAt(int fd, void *buffer, qint64 length, qint64 offset);
