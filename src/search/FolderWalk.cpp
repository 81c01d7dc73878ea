#include "search/FolderWalk.h"

#include "core/ElapsedClock.h"
#include "core/FileNameBytes.h"
#include "core/Yielder.h"
#include "metadata/ErrorLog.h"
#include "platform/attributes/AttributeSource.h"
#include "platform/attributes/MountPointsBelow.h"
#include "search/Wildcard.h"
#include "search/FolderListing.h"
#include "search/FolderListingsAhead.h"
#include "search/WalkRules.h"


#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace {

// One walk: what stays the same through the whole recursion.
class Walker
{
public:
    Walker(const QStringList &patterns, int &fileCount, FoundFiles &found,
           const SearchRequest &request, ProgramState &state, WalkProgress &progress,
           Yielder &yielder, const UndecodablePathReport &report, const SkippedFolderReport &skipped);

    // Walks the folder at path (display form) and nativePath (its bytes, which open it and
    // go into the list); pathIsUtf8 when path is exactly those bytes decoded. Only the
    // folder the user chose may be a link. source: the attribute source of its volume
    // when it is known to be its parent's.
    void walk(const QString &path, const QByteArray &nativePath, bool pathIsUtf8, bool followLink,
              std::optional<AttributeSource> source = std::nullopt);

    const Failure &failure() const { return m_failure; }
    void setMountPoints(MountPointsBelow mountPoints) { m_mountPoints = std::move(mountPoints); }
    // Subfolders are listed ahead of the walk, several at once (set after the mount points).
    void listAhead()
    {
        m_ahead = std::make_unique<FolderListingsAhead>(m_patterns, m_request.dateField > 0, m_mountPoints);
    }

private:
    struct Subfolder
    {
        QString name;
        QByteArray nativeName;
        bool nameIsUtf8 = true;
    };

    // The folder being scanned, with a trailing slash.
    struct Folder
    {
        QString path;
        QByteArray nativePath;
        bool isUtf8 = true;
    };

    bool stopRequested() const { return m_state.StopRequested; }
    // Both passes over one folder: files found go to the list, the folders to walk next
    // to subfolders. False when the walk must end (stop or failure).
    bool scanFolder(const Folder &folder, const QByteArray &openPath, bool followLink,
                    std::optional<AttributeSource> &source, std::vector<Subfolder> &subfolders);
    // A file passed every test of the pattern pass: record it if it passes the date filter,
    // then bring count and time up to date. False when the walk must end.
    bool countFile(FolderListing &listing, qsizetype entry, const Folder &folder);
    qint64 elapsedSeconds() const;

    std::vector<WildcardPattern> m_patterns;
    int &m_fileCount;
    FoundFiles &m_found;
    const SearchRequest &m_request;
    ProgramState &m_state;
    WalkProgress &m_progress;
    Yielder &m_yielder;
    const UndecodablePathReport &m_report;
    const SkippedFolderReport &m_skipped;
    Failure m_failure;
    // Read after every file: cheap, and it does not jump at midnight or when the clock is set.
    ElapsedClock m_clock;
    // Where a subfolder's volume differs from its parent's.
    MountPointsBelow m_mountPoints;
    // Last, so that its threads are stopped before what they read goes.
    std::unique_ptr<FolderListingsAhead> m_ahead;
};

Walker::Walker(const QStringList &patterns, int &fileCount, FoundFiles &found,
               const SearchRequest &request, ProgramState &state, WalkProgress &progress,
               Yielder &yielder, const UndecodablePathReport &report, const SkippedFolderReport &skipped)
    : m_fileCount(fileCount)
    , m_found(found)
    , m_request(request)
    , m_state(state)
    , m_progress(progress)
    , m_yielder(yielder)
    , m_report(report)
    , m_skipped(skipped)
    , m_clock(state.SearchStartTime)
{
    m_patterns.reserve(size_t(patterns.size()));
    for (const QString &pattern : patterns)
        m_patterns.emplace_back(pattern);
}

qint64 Walker::elapsedSeconds() const
{
    return m_clock.elapsedSeconds();
}

void Walker::walk(const QString &path, const QByteArray &nativePath, bool pathIsUtf8, bool followLink,
                  std::optional<AttributeSource> source)
{
    m_yielder.yield();

    Folder folder{path, nativePath, pathIsUtf8};
    if (!folder.path.endsWith(QLatin1Char('/')))
        folder.path += QLatin1Char('/');
    if (!folder.nativePath.endsWith('/'))
        folder.nativePath += '/';

    std::vector<Subfolder> subfolders;
    // Opened without the trailing slash, which would make O_NOFOLLOW follow a link.
    if (!scanFolder(folder, nativePath.isEmpty() ? folder.nativePath : nativePath, followLink, source, subfolders))
        return;
    if (!m_request.includeSubfolders)
        return;
    for (const Subfolder &subfolder : subfolders) {
        m_progress.currentFolder = WalkRules::properCase(folder.path + subfolder.name);
        m_progress.folderChanged = true;
        const QByteArray subfolderPath = folder.nativePath + subfolder.nativeName;
        walk(folder.path + subfolder.name, subfolderPath, folder.isUtf8 && subfolder.nameIsUtf8, false,
             m_mountPoints.isMountPoint(subfolderPath) ? std::nullopt : source);
        if (m_failure.isFailure())
            return;
        if (stopRequested())
            break;
    }
}

bool Walker::scanFolder(const Folder &folder, const QByteArray &openPath, bool followLink,
                        std::optional<AttributeSource> &source, std::vector<Subfolder> &subfolders)
{
    // The names come from the listing cut at their first NUL already (the file system
    // gives them NUL-terminated), which is all StripsNulls would do to them. The listing
    // lives only as long as this scan: a level of a deep walk keeps just its subfolders'
    // names. A subfolder may have been listed ahead (not the chosen folder, which may be
    // a link); otherwise the walk lists it now.
    std::unique_ptr<FolderListing> listedAhead;
    if (m_ahead && !followLink) {
        FolderListingsAhead::Taken taken = m_ahead->take(openPath, [this] {
            m_yielder.yield();
            return !stopRequested();
        });
        if (taken.stopped)
            return false;
        listedAhead = std::move(taken.listing);
    }
    FolderListing ownListing;
    FolderListing &listing = listedAhead ? *listedAhead : ownListing;
    const bool opened = listedAhead ? listing.isOpen() : listing.open(openPath, followLink, source);
    if (opened)
        source = listing.attributeSource();
    if (!opened && m_skipped) {
        const int error = listing.openError();
        // Gone, or no longer a folder (replaced by a file or a link) since it was listed.
        if (error != ENOENT && error != ENOTDIR && error != ELOOP)
            m_skipped(QByteArrayView(folder.nativePath).chopped(folder.nativePath.size() > 1 ? 1 : 0), error);
    }

    // Subfolder pass.
    std::vector<qsizetype> folders;
    for (qsizetype i = 0; i < listing.count(); ++i) {
        if (stopRequested())
            break;
        if (listing.isWalkedFolder(i))
            folders.push_back(i);
        m_yielder.yield();
    }
    if (stopRequested())
        return false;
    // A folder listed here tells its subfolders to be listed ahead, while its files are
    // matched; one listed ahead has had its subfolders queued already.
    if (m_ahead && !listedAhead && opened && !folders.empty()) {
        std::vector<QByteArray> names;
        names.reserve(folders.size());
        for (const qsizetype i : folders)
            names.push_back(listing.nativeName(i).toByteArray());
        m_ahead->subfoldersFound(folder.nativePath, names, *source);
    }

    // Pattern pass: each pattern sees the entries it matches in listing order, as an
    // enumeration of the folder with that pattern would report them. Stop is looked at,
    // and the window gets its turn, for every entry looked at, matched or not: thousands
    // of patterns that match nothing in a large folder must not hold the window.
    for (const WildcardPattern &pattern : m_patterns) {
        if (opened) {
            for (qsizetype i = 0; i < listing.count(); ++i) {
                if (stopRequested())
                    return false;
                const QString &name = listing.name(i);
                if (pattern.matches(name)) {
                    const quint32 attributes = listing.ruleAttributes(i);
                    if (WalkRules::isCandidate(name, attributes)
                        && !WalkRules::isHiddenSystemArchive(attributes)
                        && !listing.leadsToFolder(i)
                        && !countFile(listing, i, folder))
                        return false;
                }
                m_yielder.yield();
            }
        }
        if (stopRequested())
            break;
    }
    if (stopRequested())
        return false;

    if (!m_request.includeSubfolders)
        return true;
    subfolders.reserve(folders.size());
    for (const qsizetype i : folders)
        subfolders.push_back({listing.name(i), listing.nativeName(i).toByteArray(), listing.nameIsUtf8(i)});
    return true;
}

bool Walker::countFile(FolderListing &listing, qsizetype entry, const Folder &folder)
{
    bool record = true;
    if (m_request.dateField > 0) {
        FileFacts facts;
        // A file gone (or a link broken) since the folder was listed has no date to
        // match, so it is passed over like any file outside the range: one file deleted
        // during a long search must not end the search.
        record = listing.readDates(entry, facts) && MatchesDateFilter(facts, m_request);
    }
    if (record && !AddFoundFile(m_found, m_fileCount, listing.nativeName(entry), folder.nativePath)) {
        m_failure.number = 6;
        m_failure.description = QStringLiteral("Overflow");
        m_failure.source = QStringLiteral("TotalFiles");
        return false;
    }
    if (record && !(folder.isUtf8 && listing.nameIsUtf8(entry))) {
        ++m_progress.undecodablePaths;
        if (m_report)
            m_report(m_found.pathBytes(m_fileCount));
    }

    const qint64 elapsed = elapsedSeconds();
    m_state.SearchElapsedSeconds = elapsed;
    if (m_progress.fileCount != m_fileCount || m_progress.elapsedSeconds != elapsed) {
        m_progress.fileCount = m_fileCount;
        m_progress.elapsedSeconds = elapsed;
        m_progress.countChanged = true;
    }
    return true;
}

} // namespace

QString StripsNulls(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool MatchesDateFilter(const FileFacts &file, const SearchRequest &request)
{
    QDateTime when;
    switch (request.dateField) {
    case 1:
        when = file.modified;
        break;
    case 2:
        when = file.created;
        break;
    case 3:
        when = file.accessed;
        break;
    default:
        return false;
    }
    // Whole days: the time of day plays no part.
    const QDate day = when.date();
    if (!day.isValid())
        return false;
    if (request.from > request.to)
        return request.to <= day && day <= request.from;
    return request.from <= day && day <= request.to;
}

Failure undecodablePathFailure(QByteArrayView path)
{
    return Failure{UndecodablePathError,
                   QStringLiteral("File name is not valid UTF-8: ") + FileNameBytes::escaped(path),
                   QStringLiteral("TotalFiles")};
}

void logUndecodablePath(QByteArrayView path)
{
    ErrorLog::append(undecodablePathFailure(path));
}

bool AddFoundFile(FoundFiles &found, int &fileCount, QByteArrayView name, QByteArrayView folder)
{
    // The list's count is the file count: the position of each entry is its key number.
    const int position = found.appendBytes(folder, name);
    if (position == 0)
        return false;
    fileCount = position;
    return true;
}

Failure TotalFiles(const SearchRequest &request, FoundFiles &found, int &fileCount, ProgramState &state,
                   WalkProgress &progress, Yielder &yielder, const WalkReports &reports)
{
    Walker walker(request.patterns, fileCount, found, request, state, progress, yielder, reports.undecodable,
                  reports.skipped);
    // The folder typed or chosen is text, so its bytes are its UTF-8; a command-line
    // argument may also carry bytes that are not, which encoded() gives back.
    const QByteArray root = FileNameBytes::encoded(request.folder);
    AttributeSources::system().forgetDevices();
    if (request.includeSubfolders) {
        walker.setMountPoints(MountPointsBelow(root.isEmpty() ? QByteArray("/") : root));
        walker.listAhead();
    }
    walker.walk(FileNameBytes::decoded(root), root, FileNameBytes::isValidUtf8(root), true);
    return walker.failure();
}
