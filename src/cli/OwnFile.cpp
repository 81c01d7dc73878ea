#include "cli/OwnFile.h"

#include "core/FileNameBytes.h"
#include "platform/FileFacts.h"
#include "search/Wildcard.h"
#include "search/FolderWalk.h"
#include "search/FoundFiles.h"


#include <cstdlib>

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
    const QByteArray bytes = FileNameBytes::encoded(path);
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

namespace {

// The real path of the folder at path (links and "." or ".." resolved), as bytes; empty
// when there is none.
QByteArray realFolder(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return QByteArray();
    const QByteArray result(real);
    std::free(real);
    return result;
}

} // namespace

bool walkWouldRead(const QString &path, const SearchRequest &search)
{
    const QString &folder = search.folder;
    const QByteArray file = FileNameBytes::encoded(path);
    struct stat st;
    if (::stat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Real paths on both sides: the walk follows no link below the folder it was given,
    // so a file it reaches lies in the real tree of that folder.
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray home = realFolder(folder.isEmpty() ? QByteArray("/") : FileNameBytes::encoded(folder));
    const QByteArray holder = realFolder(slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : file.first(slash));
    if (home.isEmpty() || holder.isEmpty())
        return false;
    const bool inFolder = holder == home;
    const bool below = holder.startsWith(home == "/" ? home : home + '/');
    if (!inFolder && !(search.includeSubfolders && below))
        return false;
    // Matched as the walk matches names: on their decoded text.
    const QString name = FileNameBytes::decoded(lastComponent(file));
    bool matched = false;
    for (const QString &pattern : search.patterns)
        matched = matched || WildcardPattern(pattern).matches(name);
    if (!matched)
        return false;
    if (search.dateField == 0)
        return true;
    FileFacts facts;
    return readFileFacts(file, facts) && MatchesDateFilter(facts, search);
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
