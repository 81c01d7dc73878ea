#include "search/FolderListingsAhead.h"

#include "platform/FileFacts.h"
#include "platform/attributes/MountPointsBelow.h"
#include "search/WalkRules.h"

#include <system_error>

FolderListingsAhead::FolderListingsAhead(const std::vector<WildcardPattern> &patterns, bool readsDates,
                                         const MountPointsBelow &mountPoints)
    : m_patterns(patterns)
    , m_readsDates(readsDates)
    , m_mountPoints(mountPoints)
{
}

FolderListingsAhead::~FolderListingsAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_cancel.store(true, std::memory_order_relaxed);
    m_workWaiting.notify_all();
    m_listed.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void FolderListingsAhead::startThreads()
{
    // Started with the first subfolders: a walk of one folder never pays for them. When the
    // system gives fewer threads, or none, the walk lists what they do not itself.
    m_threads.reserve(Threads);
    for (int i = 0; i < Threads; ++i) {
        try {
            m_threads.emplace_back(&FolderListingsAhead::run, this);
        } catch (const std::system_error &) {
            break;
        }
    }
}

FolderListingsAhead::Taken FolderListingsAhead::take(const QByteArray &path, const std::function<bool()> &keepWaiting)
{
    std::vector<std::unique_ptr<FolderListing>> released;   // closed after the lock is let go
    Taken taken;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto found = m_rankOfPath.constFind(path);
    if (found == m_rankOfPath.cend()) {
        // Not a folder this object foresaw: its subfolders are not listed ahead either.
        m_currentKnown = false;
        return taken;
    }
    const Rank rank = found.value();
    m_rankOfPath.erase(found);
    // Whatever comes before it in walk order the walk has passed by (it stopped short of
    // a folder's subfolders): never taken now, so not kept.
    for (auto it = m_jobs.begin(); it != m_jobs.end() && it->first < rank;) {
        const auto next = std::next(it);
        if (it->second.state == State::Listing) {
            it->second.abandoned = true;
            m_rankOfPath.remove(it->second.path);
        } else {
            drop(it, released);
        }
        it = next;
    }
    const auto job = m_jobs.find(rank);
    if (job == m_jobs.end()) {
        m_currentKnown = false;
        return taken;
    }
    m_current = rank;
    m_currentKnown = true;
    m_walkWaits = true;
    // Not started yet, with a thread free to start it: it is the first in walk order, so
    // that thread lists it next. Waiting for it beats listing it here, one entry after
    // another, where that thread makes the entries' lookups side by side with their
    // listing.
    if (job->second.state == State::Waiting && m_idle > 0 && m_foldersAhead < MostFoldersAhead
        && m_entriesAhead < MostEntriesAhead) {
        m_awaited = &job->second;
        m_workWaiting.notify_one();
        m_listed.wait(lock, [&] { return job->second.state != State::Waiting; });
        m_awaited = nullptr;
    }
    while (job->second.state == State::Listing) {
        // A small folder is waited for in one piece, so that the walk hands over to the
        // window exactly as often whether its folders were listed ahead or not.
        if (job->second.entries <= QuietWaitEntries) {
            m_listed.wait(lock, [&] {
                return job->second.state == State::Listed || job->second.entries > QuietWaitEntries;
            });
            continue;
        }
        if (m_listed.wait_for(lock, std::chrono::milliseconds(WaitSliceMs),
                              [&] { return job->second.state == State::Listed; }))
            break;
        lock.unlock();
        const bool goOn = keepWaiting();
        lock.lock();
        if (!goOn) {
            // Left to its thread, which drops it when done (or stopped).
            job->second.abandoned = true;
            m_walkWaits = false;
            taken.stopped = true;
            return taken;
        }
    }
    m_walkWaits = false;
    if (job->second.state == State::Listed) {
        taken.listing = std::move(job->second.listing);
        m_entriesAhead -= taken.listing->count();
        // The threads that stopped at the limit go on only once a good part of it is free:
        // woken for every folder taken, they would cost more than they save on a local disk.
        if (m_foldersAhead-- == RefillAt + 1)
            m_workWaiting.notify_all();
    }
    // A folder waiting for a thread, or left to the walk, is listed by the walk now.
    m_jobs.erase(job);
    lock.unlock();
    released.clear();
    return taken;
}

void FolderListingsAhead::subfoldersFound(const QByteArray &folderPath, const std::vector<QByteArray> &names,
                                          AttributeSource source)
{
    if (names.empty())
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_currentKnown)
        return;
    queueSubfolders(m_current, folderPath, names, source);
    if (m_threads.empty())
        startThreads();
}

void FolderListingsAhead::queueSubfolders(const Rank &parent, const QByteArray &folderPath,
                                          const std::vector<QByteArray> &names, AttributeSource source)
{
    for (size_t i = 0; i < names.size(); ++i) {
        Rank rank = parent;
        rank.push_back(quint32(i));
        Job job;
        job.path = folderPath + names[i];
        job.source = source;
        // Another volume: its attribute source is decided on the walk's own thread.
        if (m_mountPoints.isMountPoint(job.path))
            job.state = State::LeftToWalk;
        m_rankOfPath.insert(job.path, rank);
        m_jobs.emplace(std::move(rank), std::move(job));
    }
    // Wakes as many sleeping threads as there are new folders, when they may start them.
    if (m_foldersAhead < MostFoldersAhead) {
        for (size_t i = 0; i < names.size() && i < size_t(m_idle); ++i)
            m_workWaiting.notify_one();
    }
}

std::map<FolderListingsAhead::Rank, FolderListingsAhead::Job>::iterator FolderListingsAhead::nextToList()
{
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
        if (it->second.state != State::Waiting)
            continue;
        // The folder the walk waits for is started whatever the limits: the walk would
        // wait for it forever otherwise.
        if (&it->second != m_awaited && (m_foldersAhead >= MostFoldersAhead || m_entriesAhead >= MostEntriesAhead))
            return m_jobs.end();
        return it;
    }
    return m_jobs.end();
}

void FolderListingsAhead::drop(std::map<Rank, Job>::iterator job,
                               std::vector<std::unique_ptr<FolderListing>> &released)
{
    if (job->second.state == State::Listed) {
        m_entriesAhead -= job->second.listing->count();
        if (m_foldersAhead-- == RefillAt + 1)
            m_workWaiting.notify_all();
        released.push_back(std::move(job->second.listing));
    }
    m_rankOfPath.remove(job->second.path);
    m_jobs.erase(job);
}

void FolderListingsAhead::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        auto job = m_jobs.end();
        ++m_idle;
        m_workWaiting.wait(lock, [&] { return m_stopping || (job = nextToList()) != m_jobs.end(); });
        --m_idle;
        if (m_stopping)
            return;
        // The job stays where it is while it is listed: only this thread erases a job
        // being listed.
        job->second.state = State::Listing;
        ++m_foldersAhead;
        if (m_walkWaits)
            m_listed.notify_one();
        const Rank rank = job->first;
        const QByteArray path = job->second.path;
        const AttributeSource source = job->second.source;
        lock.unlock();

        auto listing = std::make_unique<FolderListing>();
        std::vector<QByteArray> subfolders;
        if (listing->open(path, false, source)) {
            lock.lock();
            job->second.entries = listing->count();
            if (m_walkWaits && listing->count() > QuietWaitEntries)
                m_listed.notify_one();
            lock.unlock();
            lookAhead(*listing, subfolders);
        }

        lock.lock();
        if (job->second.abandoned) {
            if (m_foldersAhead-- == RefillAt + 1)
                m_workWaiting.notify_all();
            m_jobs.erase(job);
            lock.unlock();
            listing.reset();
            lock.lock();
            continue;
        }
        const bool opened = listing->isOpen();
        m_entriesAhead += listing->count();
        job->second.listing = std::move(listing);
        job->second.state = State::Listed;
        if (opened && !subfolders.empty() && !m_stopping) {
            QByteArray folderPath = path;
            folderPath += '/';
            queueSubfolders(rank, folderPath, subfolders, source);
        }
        if (m_walkWaits)
            m_listed.notify_one();
    }
}

void FolderListingsAhead::lookAhead(FolderListing &listing, std::vector<QByteArray> &subfolders) const
{
    // The walk's own questions, all of them for one entry before the next: on a file
    // server the answer of the first lookup of an entry is kept a short while by the
    // kernel, and answers the others without another round trip. The listing keeps the
    // answers. Only matching names are looked up, as the walk would.
    FileFacts facts;
    for (qsizetype i = 0; i < listing.count(); ++i) {
        if (m_cancel.load(std::memory_order_relaxed))
            return;
        if (listing.isWalkedFolder(i))
            subfolders.push_back(listing.nativeName(i).toByteArray());
        const QString &name = listing.name(i);
        bool matched = false;
        for (const WildcardPattern &pattern : m_patterns) {
            if (pattern.matches(name)) {
                matched = true;
                break;
            }
        }
        if (!matched)
            continue;
        const quint32 attributes = listing.ruleAttributes(i);
        if (WalkRules::isCandidate(name, attributes) && !WalkRules::isHiddenSystemArchive(attributes)
            && !listing.leadsToFolder(i) && m_readsDates)
            listing.readDates(i, facts);
    }
}
