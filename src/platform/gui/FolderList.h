#pragma once

#include <QListWidget>

// The folder list: the folders from the root down to the current folder, each one step
// further indented, followed by the current folder's subfolders. Double-clicking a folder
// makes it the current one. Setting a path that cannot be listed is refused with the
// platform's description of the failure, and the list keeps its folder.
class FolderList : public QListWidget
{
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Makes the folder current and reports the change; false (with a description of the
    // failure) when the folder does not exist or cannot be read.
    bool setPath(const QString &path, QString *failure = nullptr);
    // Lists the current folder again (folders may have come or gone).
    void refresh();

Q_SIGNALS:
    void changed(const QString &path);

private:
    void fill();

    QString m_path;
};
