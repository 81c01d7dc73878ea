#pragma once

#include "platform/Volumes.h"

#include <QComboBox>
#include <QHash>

// The drive list: one entry per mounted volume ("/ [ext4]"), each remembering its own
// current folder, which starts at the volume's root, or at the working folder for the
// volume that holds it.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(QWidget *parent = nullptr);

    void refresh();
    // The drive name of the shown entry: its text before the first "[", trimmed.
    QString drive() const;
    Volume currentVolume() const;
    // Shows the entry of the volume mounted at rootPath ("/" is the system volume) and
    // reports the change (none when it is shown already); false when no such volume is listed.
    bool setDrive(const QString &rootPath);
    // Shows the entry of the volume holding this folder, without reporting a change.
    void showVolumeOf(const QString &folder);

    QString currentFolderOf(const QString &rootPath) const;
    void rememberFolder(const QString &folder);

Q_SIGNALS:
    // The user or the program chose another drive.
    void driveChanged();

private:
    QList<Volume> m_volumes;
    QHash<QString, QString> m_folderOfRoot;
};
