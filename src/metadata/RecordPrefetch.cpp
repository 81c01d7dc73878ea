#include "metadata/RecordPrefetch.h"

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
    {
        // Topped up by half a window at a time, so that the readers wake once for several
        // files rather than once for each (a wake is a system call on both sides).
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_cancelled || m_slots.size() > std::size_t(Window / 2))
            return;
    }
    bool added = false;
    for (;;) {
        std::size_t held = 0;
        std::size_t waiting = 0;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            held = m_slots.size();
            waiting = held - m_unstarted;
        }
        // A reader for each entry waiting, up to the fixed number: a short list starts few.
        if (waiting > m_readers.size() && m_readers.size() < std::size_t(Readers)) {
            try {
                m_readers.emplace_back(&RecordPrefetch::readerLoop, this);
            } catch (const std::system_error &) {
                // No thread to be had: the readers there are (or take() itself) go on.
            }
        }
        if (held >= std::size_t(Window))
            break;
        std::optional<Entry> entry = m_source();
        if (!entry)
            break;
        auto slot = std::make_unique<Slot>();
        slot->entry = std::move(*entry);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_slots.push_back(std::move(slot));
        }
        added = true;
    }
    if (added)
        m_work.notify_all();
}

void RecordPrefetch::readerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_cancelled || m_unstarted < m_slots.size(); });
        if (m_cancelled)
            return;
        Slot *slot = m_slots[m_unstarted++].get();
        lock.unlock();
        // The slot stays where it is until it is done: the caller removes only finished
        // front slots, and cancel() clears the rest after every reader has ended.
        Taken taken = read(slot->entry);
        lock.lock();
        slot->taken = std::move(taken);
        slot->done = true;
        m_finished.notify_all();
    }
}

bool RecordPrefetch::ready(std::chrono::milliseconds patience)
{
    if (m_inline)
        return true;
    fill();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_slots.empty() || m_readers.empty())
        return true;
    const Slot *front = m_slots.front().get();
    return m_finished.wait_for(lock, patience, [front] { return front->done; });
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
    Slot *front = m_slots.front().get();
    if (m_readers.empty() && m_unstarted == 0) {
        // No reader thread could be started: the caller reads the file itself.
        m_unstarted = 1;
        lock.unlock();
        front->taken = read(front->entry);
        lock.lock();
        front->done = true;
    }
    m_finished.wait(lock, [front] { return front->done; });
    std::unique_ptr<Slot> slot = std::move(m_slots.front());
    m_slots.pop_front();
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
    m_unstarted = 0;
}
