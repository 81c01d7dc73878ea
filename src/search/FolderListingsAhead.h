#pragma once

#include "platform/attributes/AttributeSource.h"
#include "search/FolderListing.h"
#include "search/Wildcard.h"

#include <QByteArray>
#include <QHash>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MountPointsBelow;

// The folders a depth-first walk is about to enter, listed ahead of it on a few threads of
// its own. On a file server every listing and every lookup of an entry is a round trip;
// one folder after another, the walk would wait through them all in turn. Here several
// folders are opened, read and looked up at once, nearest in walk order first, while the
// walk still takes them one by one in its own order and applies its rules to them itself.
//
// Each folder listed ahead is read exactly as the walk would read it (FolderListing), and
// the lookups the walk's rules will ask of its entries (attribute bits, the folder tests,
// the dates when the date filter needs them) are made there too and kept by the listing.
// Its subfolders are queued in turn, so that the listing runs ahead through the tree
// without waiting for the walk. A folder on another volume than its parent (a mount point)
// is left to the walk, which decides the volume's attribute source on its own thread.
//
// Bounded: a fixed number of threads, and at most a fixed number of folders listed and not
// yet taken, holding at most a fixed number of entries between them. Destroying it stops
// the threads: a folder being listed is finished (its lookups are not), nothing stays running.
class FolderListingsAhead
{
public:
    // patterns and mountPoints must outlive this object; readsDates: the date filter is on.
    FolderListingsAhead(const std::vector<WildcardPattern> &patterns, bool readsDates,
                        const MountPointsBelow &mountPoints);
    ~FolderListingsAhead();
    FolderListingsAhead(const FolderListingsAhead &) = delete;
    FolderListingsAhead &operator=(const FolderListingsAhead &) = delete;

    struct Taken
    {
        // The folder's listing, opened or failed; null when it was not listed ahead.
        std::unique_ptr<FolderListing> listing;
        // The walk was stopped while it waited for the listing.
        bool stopped = false;
    };
    // The walk enters the folder at path (its bytes, opened without a trailing slash, links
    // not followed): its listing when it was listed ahead, waiting for it while it is being
    // listed. While a large folder's entries are looked up, keepWaiting is called about
    // every WaitSliceMs, so that the walk can hand over to the window; when it returns
    // false the wait ends, stopped. Without a listing the walk lists the folder itself
    // and then tells its subfolders through subfoldersFound().
    Taken take(const QByteArray &path, const std::function<bool()> &keepWaiting);

    // The subfolders the walk will enter, in its order, of the folder it listed itself last
    // (the chosen folder first): folderPath with a trailing slash, the subfolders' names,
    // and the attribute source of the folder's volume.
    void subfoldersFound(const QByteArray &folderPath, const std::vector<QByteArray> &names,
                         AttributeSource source);

    // The number of threads that list, and how far ahead they may go.
    static constexpr int Threads = 8;
    static constexpr size_t MostFoldersAhead = 64;
    static constexpr size_t RefillAt = 48;
    static constexpr qsizetype MostEntriesAhead = 200'000;
    // A folder of up to this many entries is waited for in one piece: its lookups take a
    // few round trips at most. Longer waits hand over to the window between slices.
    static constexpr qsizetype QuietWaitEntries = 32;
    static constexpr int WaitSliceMs = 10;

private:
    // A folder's place in a depth-first walk: the positions of it and its parents among
    // their siblings. Walk order is the order of these, compared element by element.
    using Rank = std::vector<quint32>;

    enum class State { Waiting, LeftToWalk, Listing, Listed };
    struct Job
    {
        QByteArray path;
        AttributeSource source = AttributeSource::Permissions;
        State state = State::Waiting;
        bool abandoned = false;   // passed by the walk while being listed
        qsizetype entries = 0;    // known once the folder is read
        std::unique_ptr<FolderListing> listing;
    };

    void startThreads();
    void run();
    // Under the lock: the first folder waiting in walk order, when one may be started.
    std::map<Rank, Job>::iterator nextToList();
    // Under the lock: queues the subfolders of the folder at rank.
    void queueSubfolders(const Rank &parent, const QByteArray &folderPath,
                         const std::vector<QByteArray> &names, AttributeSource source);
    // Makes the lookups the walk will ask of the open listing's entries; the names of the
    // folders it will enter next go to subfolders.
    void lookAhead(FolderListing &listing, std::vector<QByteArray> &subfolders) const;
    // Under the lock: forgets a job that is not being listed.
    void drop(std::map<Rank, Job>::iterator job, std::vector<std::unique_ptr<FolderListing>> &released);

    const std::vector<WildcardPattern> &m_patterns;
    const bool m_readsDates;
    const MountPointsBelow &m_mountPoints;

    std::mutex m_mutex;
    std::condition_variable m_workWaiting;   // the threads wait here for a folder to list
    std::condition_variable m_listed;        // the walk waits here for the folder it enters
    std::map<Rank, Job> m_jobs;
    QHash<QByteArray, Rank> m_rankOfPath;
    // The folder the walk entered last, whose subfolders subfoldersFound() tells of.
    Rank m_current;
    bool m_currentKnown = true;
    size_t m_foldersAhead = 0;       // being listed, or listed and not taken
    qsizetype m_entriesAhead = 0;    // in listed folders not taken
    int m_idle = 0;                  // threads waiting for a folder to list
    bool m_walkWaits = false;        // the walk waits for the folder it enters
    const Job *m_awaited = nullptr;  // that folder, while no thread has started it
    bool m_stopping = false;
    std::atomic<bool> m_cancel{false};
    std::vector<std::thread> m_threads;
};
