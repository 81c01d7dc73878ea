#include "metadata/RecordPrefetch.h"

#include <algorithm>
#include <system_error>

namespace {

// Keeps what a reader tells with the record it reads.
class KeptProblems : public ReadProblems
{
public:
    explicit KeptProblems(QList<RecordPrefetch::Problem> &into) : m_into(into) {}
    void fileNotRead(const QString &path, const QString &reason) override { m_into.append({path, reason}); }

private:
    QList<RecordPrefetch::Problem> &m_into;
};

} // namespace

RecordPrefetch::RecordPrefetch(Source source, const RecordNeeds &needs, bool collectProblems)
    : m_source(std::move(source)), m_needs(needs), m_collectProblems(collectProblems), m_inline(!needs.facts)
{
}

RecordPrefetch::~RecordPrefetch()
{
    cancel();
}

RecordPrefetch::Taken RecordPrefetch::read(const Entry &entry) const
{
    Taken taken;
    taken.entry = entry;
    KeptProblems problems(taken.problems);
    taken.record = readFileRecord(entry.path, m_needs, m_collectProblems ? &problems : nullptr);
    return taken;
}

void RecordPrefetch::fill()
{
    // Topped up a run of files at a time, so that sleeping readers wake once for several
    // files rather than once for each, and soon enough that the readers seldom find every
    // file held taken while the caller still works through the records they finished.
    // Only this thread adds and removes slots, so it counts them without the lock.
    if (m_cancelled || m_held > std::size_t(Window - WakeAfter))
        return;
    // The source is asked without the lock: the readers go on meanwhile.
    std::vector<std::unique_ptr<Slot>> added;
    while (m_held + added.size() < std::size_t(Window)) {
        std::optional<Entry> entry = m_source();
        if (!entry)
            break;
        auto slot = std::make_unique<Slot>();
        slot->entry = std::move(*entry);
        added.push_back(std::move(slot));
    }
    if (added.empty())
        return;
    m_held += added.size();
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (std::unique_ptr<Slot> &slot : added)
        m_slots.push_back(std::move(slot));
    if (m_sleeping > 0)
        m_work.notify_all();
}

void RecordPrefetch::wantMoreReaders(bool readsWait)
{
    if (m_unstarted >= m_slots.size())
        return;   // every file held is being read already
    if (m_sleeping > 0) {
        m_work.notify_one();
        return;
    }
    // Readers that keep the processors busy gain nothing from more of them; only reads
    // that wait for the drive (the writer waited a while for one) do.
    const std::size_t busy = std::max(1u, std::thread::hardware_concurrency());
    if (m_readers.size() >= std::size_t(Readers) || (m_readers.size() >= busy && !readsWait))
        return;
    try {
        m_readers.emplace_back(&RecordPrefetch::readerLoop, this);
    } catch (const std::system_error &) {
        // No thread to be had: the readers there are (or the caller itself) go on.
    }
}

bool RecordPrefetch::waitForFront(std::unique_lock<std::mutex> &lock, std::optional<std::chrono::milliseconds> patience)
{
    Slot *front = m_slots.front().get();
    if (front->done)
        return true;
    wantMoreReaders(false);
    if (m_readers.empty() && m_unstarted == 0) {
        // No reader thread could be started: the caller reads the file itself.
        m_unstarted = 1;
        lock.unlock();
        Taken taken = read(front->entry);
        lock.lock();
        front->taken = std::move(taken);
        front->done = true;
        return true;
    }
    m_callerWaiting = true;
    // A record that takes longer than a local read is waiting for a drive: more readers
    // then keep more of its requests in flight.
    const auto start = std::chrono::steady_clock::now();
    const auto isDone = [this] { return enoughDone(); };
    bool done = m_finished.wait_for(lock, std::min(SlowRead, patience.value_or(SlowRead)), isDone);
    while (!done && !front->done) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (patience && waited >= *patience)
            break;
        wantMoreReaders(true);
        const auto rest = patience ? std::chrono::duration_cast<std::chrono::milliseconds>(*patience - waited)
                                   : SlowRead;
        done = m_finished.wait_for(lock, std::min(SlowRead, std::max(rest, std::chrono::milliseconds(1))), isDone);
    }
    m_callerWaiting = false;
    return done || front->done;
}

bool RecordPrefetch::enoughDone() const
{
    if (m_slots.empty() || !m_slots.front()->done)
        return false;
    // Woken for a run of records, not for each: the caller catches up with the readers at
    // once and then waits once for the next run. It waits no longer when the run reaches
    // the files no reader has taken (the readers have nothing else to finish first).
    std::size_t run = 1;
    while (run < std::size_t(WakeAfter) && run < m_slots.size() && m_slots[run]->done)
        ++run;
    return run >= std::size_t(WakeAfter) || run >= m_unstarted;
}

void RecordPrefetch::readerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        while (!m_cancelled && m_unstarted >= m_slots.size()) {
            ++m_sleeping;
            m_work.wait(lock);
            --m_sleeping;
        }
        if (m_cancelled)
            return;
        Slot *slot = m_slots[m_unstarted++].get();
        lock.unlock();
        // The slot stays where it is until it is done: the caller removes only finished
        // front slots, and cancel() clears the rest after every reader has ended.
        // Until done is set the slot's record is this reader's alone; the caller reads it
        // only after seeing done under the lock.
        slot->taken = read(slot->entry);
        lock.lock();
        slot->done = true;
        if (m_callerWaiting && enoughDone())
            m_finished.notify_one();
    }
}

bool RecordPrefetch::ready(std::chrono::milliseconds patience)
{
    if (m_inline)
        return true;
    fill();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_slots.empty())
        return true;
    return waitForFront(lock, patience);
}

std::optional<RecordPrefetch::Taken> RecordPrefetch::take()
{
    if (m_inline) {
        if (m_cancelled)
            return std::nullopt;
        const std::optional<Entry> entry = m_source();
        if (!entry)
            return std::nullopt;
        return read(*entry);
    }
    fill();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_slots.empty())
        return std::nullopt;
    waitForFront(lock, std::nullopt);
    std::unique_ptr<Slot> slot = std::move(m_slots.front());
    m_slots.pop_front();
    --m_held;
    --m_unstarted;
    lock.unlock();
    // The next reads start while the caller uses this record.
    fill();
    return std::move(slot->taken);
}

void RecordPrefetch::cancel()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
    }
    m_work.notify_all();
    for (std::thread &reader : m_readers)
        reader.join();
    m_readers.clear();
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_slots.clear();
    m_held = 0;
    m_unstarted = 0;
}
