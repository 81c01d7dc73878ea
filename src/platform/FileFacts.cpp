#include "platform/FileFacts.h"

#include "core/FileNameBytes.h"
#include "platform/FileChanges.h"
#include "platform/FileTypes.h"
#include "platform/attributes/StatAttributes.h"
#include "platform/attributes/WindowsAttributes.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The last component of a path, ignoring trailing slashes ("/a/.b/" gives ".b").
QByteArrayView lastComponent(QByteArrayView path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

bool statPath(const QByteArray &nativePath, int flags, unsigned int mask, struct statx &status)
{
    // A NUL inside would cut the path short and name another file.
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return false;
    return ::statx(AT_FDCWD, nativePath.constData(), flags, mask, &status) == 0;
}

bool statPath(const QString &path, int flags, unsigned int mask, struct statx &status)
{
    return statPath(FileNameBytes::encoded(path), flags, mask, status);
}

// An absolute path that cleaning would leave as it is: no doubled or trailing slash, and
// no "." or ".." component. The walk's paths are all of this kind, and every file read
// passes here.
bool isClean(QByteArrayView path)
{
    if (!path.startsWith('/'))
        return false;
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (path[i] != '/')
            continue;
        if (i + 1 == n)
            return n == 1;
        qsizetype dots = 0;
        while (i + 1 + dots < n && dots < 3 && path[i + 1 + dots] == '.')
            ++dots;
        const qsizetype after = i + 1 + dots;
        if (path[i + 1] == '/' || ((dots == 1 || dots == 2) && (after == n || path[after] == '/')))
            return false;
    }
    return true;
}

// nativePath made absolute (against the working folder) and cleaned as QDir::cleanPath
// cleans text: "." and ".." resolved by name, doubled and trailing slashes dropped. The
// bytes go through Latin-1, which maps every byte to one character and back unchanged, so
// that the cleaning, which only looks at '/' and '.', cannot alter a name that is not UTF-8.
QByteArray absoluteCleanPath(const QByteArray &nativePath)
{
    if (isClean(nativePath))
        return nativePath;
    QByteArray full = nativePath;
    if (!full.startsWith('/')) {
        char *folder = ::getcwd(nullptr, 0);
        if (!folder)
            return QByteArray();
        full = QByteArray(folder) + '/' + full;
        ::free(folder);
    }
    return QDir::cleanPath(QString::fromLatin1(full)).toLatin1();
}

// The facts of nativePath; with opened, the file is opened first when opens(name) asks
// for it (see readFileFactsAndOpen).
bool readFacts(const QByteArray &nativePath, FileFacts &facts, bool (*opens)(const QString &name),
               OpenedFile *opened)
{
    facts = FileFacts();
    if (nativePath.isEmpty())
        return false;
    const QByteArray full = absoluteCleanPath(nativePath);
    const qsizetype slash = full.lastIndexOf('/');
    const QString name = FileNameBytes::decoded(QByteArrayView(full).sliced(slash + 1));
    constexpr unsigned int mask = STATX_BASIC_STATS | STATX_BTIME;
    struct statx status;
    bool found = false;
    if (opened && opens(name) && !full.contains('\0')) {
        // The flags of the readers' own open: O_NONBLOCK, as a FIFO would otherwise wait
        // for a writer for ever. The open follows a link as the lookup by path does.
        opened->fd.reset(::open(full.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (opened->fd) {
            if (::statx(opened->fd.get(), "", AT_EMPTY_PATH, mask, &status) != 0)
                opened->fd.reset();
            else
                found = true;
        }
    }
    // Following the link: a link to a file stands for the file, a dangling one fails.
    if (!found && !statPath(full, 0, mask, status))
        return false;
    if (S_ISDIR(status.stx_mode)) {
        if (opened)
            opened->fd.reset();
        return false;
    }
    if (opened)
        opened->regular = S_ISREG(status.stx_mode);

    facts.name = name;
    facts.path = FileNameBytes::decoded(full);
    facts.parentFolder = slash > 0 ? FileNameBytes::decoded(QByteArrayView(full).first(slash))
                                   : QStringLiteral("/");
    facts.nativePath = full;
    facts.size = qint64(status.stx_size);
    facts.created = StatAttributes::createdTime(status);
    facts.modified = StatAttributes::localTime(status.stx_mtime);
    facts.accessed = StatAttributes::localTime(status.stx_atime);
    facts.attributes = StatAttributes::fromStatx(status, facts.name);
    const AttributeSource source =
        attributeSourceOf(makedev(status.stx_dev_major, status.stx_dev_minor), full.constData());
    if (source != AttributeSource::Permissions) {
        WindowsAttributes::FileRef file;
        file.path = full.constData();
        if (const auto bits = WindowsAttributes::read(source, file, false))
            facts.attributes = *bits;
        if (!(status.stx_mask & STATX_BTIME)) {
            if (const auto created = WindowsAttributes::created(source, full.constData()))
                facts.created = *created;
        }
    }
    facts.typeDescription = typeDescription(facts.name);
    return true;
}

} // namespace

bool readFileFacts(const QByteArray &nativePath, FileFacts &facts)
{
    return readFacts(nativePath, facts, nullptr, nullptr);
}

bool readFileFactsAndOpen(const QByteArray &nativePath, FileFacts &facts, bool (*opens)(const QString &name),
                          OpenedFile &opened)
{
    opened = OpenedFile();
    return readFacts(nativePath, facts, opens, &opened);
}

bool readFileFacts(const QString &path, FileFacts &facts)
{
    return readFileFacts(FileNameBytes::encoded(path), facts);
}

quint32 fileAttributes(const QByteArray &nativePath)
{
    struct statx status;
    if (!statPath(nativePath, AT_SYMLINK_NOFOLLOW, StatAttributes::attributeMask, status))
        return FileAttribute::LookupFailed;
    // A link keeps the permissions' bits everywhere: its own word on a Windows volume
    // says nothing about the file it leads to, and its device may not be its target's.
    if (!S_ISLNK(status.stx_mode)) {
        const AttributeSource source = attributeSourceOf(
            makedev(status.stx_dev_major, status.stx_dev_minor), nativePath.constData());
        WindowsAttributes::FileRef file;
        file.path = nativePath.constData();
        file.followLink = false;
        if (const auto bits = WindowsAttributes::read(source, file, S_ISDIR(status.stx_mode)))
            return *bits;
    }
    return StatAttributes::fromStatx(status, FileNameBytes::decoded(lastComponent(nativePath)));
}

quint32 fileAttributes(const QString &path)
{
    return fileAttributes(FileNameBytes::encoded(path));
}

bool setReadOnly(const QString &path, bool readOnly)
{
    return !path.isEmpty() && setReadOnly(FileNameBytes::encoded(path), readOnly).ok();
}

bool fileExists(const QString &path)
{
    struct statx status;
    return statPath(path, 0, STATX_TYPE, status) && S_ISREG(status.stx_mode);
}

bool folderExists(const QString &path)
{
    struct statx status;
    return statPath(path, AT_SYMLINK_NOFOLLOW, STATX_TYPE, status) && S_ISDIR(status.stx_mode);
}

bool deleteFile(const QString &path)
{
    return !path.isEmpty() && removeFile(FileNameBytes::encoded(path)).ok();
}
