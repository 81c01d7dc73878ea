#pragma once

#include "export/ExportFileList.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

// A found-file list held in memory.
class PathList : public ExportFileList
{
public:
    PathList() = default;
    explicit PathList(QStringList paths) : m_paths(std::move(paths)) {}
    int count() const override { return int(m_paths.size()); }
    QString at(int position) const override { return m_paths.value(position - 1); }
    QStringList m_paths;
};

// The raw bytes of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of an export file, split at CR LF only (each line, the last included, must end
// with CR LF; a missing last CR LF shows as a trailing piece that is not empty).
inline QStringList crLfLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    else
        lines.append(QStringLiteral("<no CR LF at the end>"));
    return lines;
}
