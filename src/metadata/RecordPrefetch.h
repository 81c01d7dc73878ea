#pragma once

#include "metadata/FileRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Reads the records of the files that come next while the caller uses the one before them.
// On a file server every request waits a round trip, and one file costs several: read one
// after another, a tree takes many times as long as listing it. A few reader threads keep
// the next files' reads in flight; the caller takes the records back strictly in its own
// order, on its own thread, and builds its lines or rows there as before.
//
// The source of the files is asked on the caller's thread only (in take() and ready()), at
// most Window entries ahead of the one taken, so that only the records of that window are
// ever held. The reader threads run readFileRecord() and nothing else; the problems it
// tells are kept with the record and handed over with it, so that they are told in order
// and on the caller's thread.
//
// When the needs ask for nothing but the path, nothing is read ahead and no thread starts:
// each record is made when it is taken.
class RecordPrefetch
{
public:
    // One file, as the source gives it.
    struct Entry
    {
        int position = 0;    // the caller's own number for it, handed back with its record
        QByteArray path;     // opened by these bytes
    };

    // What a reader told while it read a record (ReadProblems::fileNotRead).
    struct Problem
    {
        QString path;
        QString reason;
    };

    struct Taken
    {
        Entry entry;
        FileRecord record;
        QList<Problem> problems;   // in the order they were told
    };

    // The next file in the caller's order, or none while there is no other (it is asked
    // again later: a list may grow while it is read). Asked on the caller's thread only.
    using Source = std::function<std::optional<Entry>()>;

    // Fixed: enough to keep a file server's round trips overlapping, few enough not to
    // crowd a local disk or the machine's cores. How many files are read ahead at most:
    // on a local disk the readers and the caller take turns on the processors, and a
    // window of a few runs lets neither side run dry while the other has its turn.
    static constexpr int Readers = 8;
    static constexpr int Window = 128;
    // A caller that has to wait is woken when this many records in a row are finished
    // (or every record begun is); the window is topped up when this many places are free.
    static constexpr int WakeAfter = 16;
    // Longer than a read from a local disk's cache takes: readers beyond one a processor
    // start only for reads that wait this long.
    static constexpr std::chrono::milliseconds SlowRead{1};

    // collectProblems: keep what the readers tell (else nobody listens, and the readers do
    // not look for the reason a file could not be read).
    RecordPrefetch(Source source, const RecordNeeds &needs, bool collectProblems);
    // Stops as cancel() does.
    ~RecordPrefetch();

    RecordPrefetch(const RecordPrefetch &) = delete;
    RecordPrefetch &operator=(const RecordPrefetch &) = delete;

    // Waits at most patience for the next record; true when take() will not wait (the
    // record is there, or the source has none now).
    bool ready(std::chrono::milliseconds patience);
    // The next file with its record, in source order, waiting for it if needed; none when
    // the source has none now.
    std::optional<Taken> take();
    // No read starts any more; returns once every read begun has ended (each is the read of
    // one file). The records not taken are dropped; take() gives none after it.
    void cancel();

private:
    struct Slot
    {
        Entry entry;
        bool done = false;
        Taken taken;
    };

    // Asks the source for more entries until the window is full. On the caller's thread.
    void fill();
    // Before the caller waits for the front record: another reader is woken or started
    // when every reader is busy and files wait unclaimed. With m_mutex held.
    // readsWait: the front record has kept the caller waiting longer than SlowRead.
    void wantMoreReaders(bool readsWait);
    // Waits until the front record is done, at most patience (forever when none); true
    // when it is. With m_mutex held in lock.
    bool waitForFront(std::unique_lock<std::mutex> &lock, std::optional<std::chrono::milliseconds> patience);
    // What a waiting caller is woken for: the front record and the run of finished ones
    // after it, up to WakeAfter. With m_mutex held.
    bool enoughDone() const;
    void readerLoop();
    Taken read(const Entry &entry) const;

    Source m_source;
    RecordNeeds m_needs;
    bool m_collectProblems;
    bool m_inline;                  // nothing to read: no threads

    // Every wake of a thread is a system call on both sides, and on a local disk the
    // readers outrun the caller: readers start only when the caller finds its next record
    // unfinished, a waiting caller is woken for a run of finished records, not for each,
    // and sleeping readers are woken once for a run of new files.
    std::mutex m_mutex;
    std::condition_variable m_work;       // readers wait for entries
    std::condition_variable m_finished;   // the caller waits for the front record
    std::deque<std::unique_ptr<Slot>> m_slots;   // in source order; the front is taken next
    std::size_t m_unstarted = 0;          // index in m_slots of the first entry no reader took
    int m_sleeping = 0;                   // readers waiting on m_work
    bool m_callerWaiting = false;         // the caller waits on m_finished
    bool m_cancelled = false;             // set on the caller's thread, read by the readers with the lock
    std::size_t m_held = 0;               // m_slots.size(), kept by the caller's thread for itself
    std::vector<std::thread> m_readers;
};
