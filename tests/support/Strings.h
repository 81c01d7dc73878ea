#pragma once

#include <QString>
#include <QStringList>

// Lists of texts written as plain literals, mixed freely with QString values: the build
// converts no literal to a QString on its own.
inline QString stringOf(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString stringOf(const QString &text)
{
    return text;
}

template <typename... Parts>
QStringList strings(const Parts &...parts)
{
    return QStringList{stringOf(parts)...};
}
