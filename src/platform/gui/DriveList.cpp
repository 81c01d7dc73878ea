/*
 * A combo box with one entry per mounted volume, each entry's data holding the volume's root path,
 * and m_volumes kept in the same order so an entry's index also indexes its Volume. A hash from
 * root path to folder gives each drive its own current folder. Changes the program makes run under
 * signal blockers, so driveChanged comes only from a user's activation or from setDrive.
 */
#include "platform/gui/DriveList.h"

#include <QDir>

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("drvTarget"));
    refresh();
    const QString working = QDir::currentPath();
    // Run after refresh, so showVolumeOf finds the entry for the working folder's volume. That
    // volume starts at the working folder; every other volume starts at its root.
    m_folderOfRoot.insert(volumeOf(working).rootPath, working);
    showVolumeOf(working);
    // activated fires only on a user's choice, not on setCurrentIndex, so the program's own
    // changes do not emit here.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Q_EMIT driveChanged(); });
}

void DriveList::refresh()
{
    const QSignalBlocker blocker(this);
    // Read before m_volumes is replaced, since currentVolume looks up m_volumes by the combo's
    // index.
    const QString shown = currentVolume().rootPath;
    m_volumes = mountedVolumes();
    clear();
    for (const Volume &v : m_volumes)
        addItem(v.entryText(), v.rootPath);
    const int again = findData(shown);
    if (again >= 0)
        setCurrentIndex(again);
}

QString DriveList::drive() const
{
    return driveNameOf(currentText());
}

Volume DriveList::currentVolume() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_volumes.size() ? m_volumes.at(i) : Volume();
}

bool DriveList::setDrive(const QString &rootPath)
{
    int i = findData(rootPath);
    if (i < 0) {
        // A volume mounted since the last refresh is found on this second look.
        refresh();
        i = findData(rootPath);
    }
    if (i < 0)
        return false;
    // Choosing the drive already shown is no change.
    if (i == currentIndex())
        return true;
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(i);
    }
    Q_EMIT driveChanged();
    return true;
}

void DriveList::showVolumeOf(const QString &folder)
{
    const int i = findData(volumeOf(folder).rootPath);
    if (i >= 0 && i != currentIndex()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(i);
    }
}

QString DriveList::currentFolderOf(const QString &rootPath) const
{
    // A root with no remembered folder yields the root itself.
    return m_folderOfRoot.value(rootPath, rootPath);
}

void DriveList::rememberFolder(const QString &folder)
{
    m_folderOfRoot.insert(volumeOf(folder).rootPath, folder);
}
