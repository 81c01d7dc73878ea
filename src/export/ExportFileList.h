#pragma once

#include "core/FileNameBytes.h"

#include <QByteArray>
#include <QString>

// The found-file list as the export of all files reads it: count() entries, the path of
// each at positions 1 to count(), as text to show and as the bytes that open the file.
class ExportFileList
{
public:
    virtual ~ExportFileList() = default;
    virtual int count() const = 0;
    virtual QString at(int position) const = 0;
    // A list that holds text only opens its paths by their UTF-8.
    virtual QByteArray pathBytes(int position) const { return FileNameBytes::encoded(at(position)); }
};

// Reads any list that offers count(), at(position) and pathBytes(position) with 1-based
// positions (FoundFiles) through a pointer that may be null: no list yet reads as an
// empty one.
template <class List>
class ExportFileListOf : public ExportFileList
{
public:
    explicit ExportFileListOf(const List *list) : m_list(list) {}
    int count() const override { return m_list ? int(m_list->count()) : 0; }
    QString at(int position) const override { return m_list ? m_list->at(position) : QString(); }
    QByteArray pathBytes(int position) const override
    {
        return m_list ? m_list->pathBytes(position) : QByteArray();
    }

private:
    const List *m_list;
};
