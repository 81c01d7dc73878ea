#include "platform/attributes/StatAttributes.h"

#include "platform/FileAttribute.h"

namespace StatAttributes {

quint32 fromStatx(const struct statx &status, QStringView name)
{
    quint32 bits = 0;
    if (!(status.stx_mode & S_IWUSR))
        bits |= FileAttribute::ReadOnly;
    if (name.startsWith(QLatin1Char('.')))
        bits |= FileAttribute::Hidden;
    if (S_ISDIR(status.stx_mode))
        bits |= FileAttribute::Directory;
    if ((status.stx_attributes_mask & STATX_ATTR_COMPRESSED)
        && (status.stx_attributes & STATX_ATTR_COMPRESSED))
        bits |= FileAttribute::Compressed;
    // A file without any attribute reports "normal", so that a plain file still has a bit
    // besides the directory bit, which is how the walk tells files from folders.
    return bits ? bits : quint32(FileAttribute::Normal);
}

QDateTime localTime(const struct statx_timestamp &stamp)
{
    const qint64 msecs = qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
}

QDateTime createdTime(const struct statx &status)
{
    if (status.stx_mask & STATX_BTIME)
        return localTime(status.stx_btime);
    return localTime(status.stx_ctime);
}

} // namespace StatAttributes
