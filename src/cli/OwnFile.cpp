#include "cli/OwnFile.h"

#include "platform/FileFacts.h"
#include "platform/Wildcard.h"
#include "search/FolderWalk.h"
#include "search/FoundFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QByteArrayView lastComponent(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

} // namespace

void OwnFile::remember(const QString &path)
{
    m_name.clear();
    const QByteArray bytes = QFile::encodeName(path);
    struct stat st;
    if (::stat(bytes.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    m_name = lastComponent(bytes).toByteArray();
    m_device = st.st_dev;
    m_inode = st.st_ino;
}

bool OwnFile::is(QByteArrayView nativePath) const
{
    if (m_name.isEmpty() || lastComponent(nativePath) != m_name)
        return false;
    struct stat st;
    return ::stat(nativePath.toByteArray().constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode;
}

bool walkWouldRead(const QString &path, const QString &folder, const QStringList &patterns, const WalkCriteria &criteria)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return false;
    // Real paths on both sides: the walk follows no link below the folder it was given,
    // so a file it reaches lies in the real tree of that folder.
    const QString home = QFileInfo(folder.isEmpty() ? QStringLiteral("/") : folder).canonicalFilePath();
    const QString holder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (home.isEmpty() || holder.isEmpty())
        return false;
    const bool inFolder = holder == home;
    const bool below = holder.startsWith(home == QLatin1String("/") ? home : home + QLatin1Char('/'));
    if (!inFolder && !(criteria.includeSubfolders && below))
        return false;
    const QString name = file.fileName();
    bool matched = false;
    for (const QString &pattern : patterns)
        matched = matched || WildcardPattern(pattern).matches(name);
    if (!matched)
        return false;
    if (criteria.dateField == 0)
        return true;
    FileFacts facts;
    return readFileFacts(path, facts) && MatchesDateFilter(facts, criteria);
}

bool linksName(const FoundFiles &links, const QString &path)
{
    OwnFile own;
    own.remember(path);
    for (int p = 1; p <= links.count(); ++p) {
        if (own.is(links.pathBytes(p)))
            return true;
    }
    return false;
}
