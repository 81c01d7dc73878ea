#pragma once

#include "export/ExportFileList.h"

#include <QStringList>

// A found-file list of count entries that goes round the given files again and again, so
// that a long list needs no more files on disk (nor memory of its own).
class CyclingList : public ExportFileList
{
public:
    CyclingList(QStringList paths, int count) : m_paths(std::move(paths)), m_count(count) {}
    int count() const override { return m_count; }
    QString at(int position) const override { return m_paths.at((position - 1) % m_paths.size()); }

private:
    QStringList m_paths;
    int m_count;
};
