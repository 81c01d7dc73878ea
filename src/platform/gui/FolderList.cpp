/*
 * Shows a folder as the chain of folders from "/" down to it, followed by its subfolders, with
 * each item's full path stored under PathRole. A double-click feeds that path back into setPath.
 * setPath checks the folder with opendir before changing anything, so a refused path leaves m_path
 * and the list as they were. fill rebuilds the whole list from m_path each time.
 */
#include "platform/gui/FolderList.h"

#include "core/FileNameBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace {
constexpr int PathRole = Qt::UserRole + 1;

// Returns an empty text when opendir succeeds. Otherwise it builds a message from errno: a missing
// path, or a component that is not a folder, reads "Path not found"; any other error, such as
// denied access, gets the system's strerror text.
QString describeOpenFailure(const QString &path)
{
    DIR *dir = ::opendir(FileNameBytes::encoded(path).constData());
    if (dir) {
        ::closedir(dir);
        return QString();
    }
    // Saved at once, before another call can overwrite errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return QStringLiteral("Path not found: %1").arg(path);
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}
} // namespace

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("dirSource"));
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        setPath(item->data(PathRole).toString());
    });
}

bool FolderList::setPath(const QString &path, QString *failure)
{
    // A relative path resolves against the current folder: with m_path "/home/a", "../b" becomes
    // "/home/b".
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir(m_path).absoluteFilePath(path));
    const QString problem = describeOpenFailure(clean);
    if (!problem.isEmpty()) {
        if (failure)
            *failure = problem;
        return false;
    }
    // Setting the folder already shown lists it again but is no change.
    const bool change = clean != m_path;
    m_path = clean;
    fill();
    if (change)
        Q_EMIT changed(m_path);
    return true;
}

void FolderList::refresh()
{
    fill();
}

void FolderList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QStringList chain;
    // Walks up by cutting at the last slash: "/home/a" gives "/home", then "/", which ends the
    // walk, so the chain is ["/", "/home", "/home/a"]. A slash at index 0 yields "/". An empty
    // m_path gives no chain.
    for (QString p = m_path; !p.isEmpty();) {
        chain.prepend(p);
        if (p == QLatin1String("/"))
            break;
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        p = slash <= 0 ? QStringLiteral("/") : p.left(slash);
    }
    int depth = 0;
    for (const QString &folder : chain) {
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, folder);
        ++depth;
    }
    // The last chain item is the current folder itself.
    if (count() > 0)
        setCurrentRow(count() - 1);

    const QDir dir(m_path);
    // depth now equals the chain length, so subfolders sit one step below the current folder.
    // Symbolic links to folders are left out, and names sort without regard to case.
    const QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                 QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, dir.filePath(name));
    }
}
