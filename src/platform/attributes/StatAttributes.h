#pragma once

#include <QDateTime>
#include <QStringView>

#include <sys/stat.h>

// The one place where what the kernel reports about a file becomes the attribute bits and
// dates of Windows, shared by the lookup by path and the enumeration so that
// both always agree.
namespace StatAttributes {

// The statx fields the attribute bits need.
constexpr unsigned int attributeMask = STATX_TYPE | STATX_MODE;

// Attribute bits (FileAttribute) of a file with this status and this name (the last path
// component: a leading dot hides it).
quint32 fromStatx(const struct statx &status, QStringView name);

// A kernel time stamp as a local date-time, to the millisecond.
QDateTime localTime(const struct statx_timestamp &stamp);

// The creation time: the birth time where the file system records it, else the last status
// change, the closest the other file systems keep.
QDateTime createdTime(const struct statx &status);

} // namespace StatAttributes
