#pragma once

#include "metadata/FileRecord.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

class ExportFileList;
class FieldSink;
class LineSink;
class RecordPrefetch;

// What the loop over the found files asks of the one who runs it, besides the lines.
class FoundFileSteps : public ReadProblems
{
public:
    // Asked before each file; true ends the loop before that file.
    virtual bool stopRequested() = 0;
    // Called before each file is read: hand control to pending events.
    virtual void yield() {}
    // A file that is not to be written (the export's own output, found in the walked tree).
    virtual bool skips(const QByteArray &) { return false; }
    // The line of the file at position was stored.
    virtual void written(int, const FileRecord &) {}
    // Files that could not be read are told here; nobody listens by default.
    void fileNotRead(const QString &, const QString &) override {}
};

// How far the loop came: next is the first position not gone through.
struct FoundFilesWritten
{
    int next = 1;
    bool stopped = false;      // stopRequested() ended it
    bool sinkFailed = false;   // a line could not be stored; the sink says why
};

// The reads of the files after the one being written, kept in flight in list order (a
// file server answers each request a round trip later). A call of the loop keeps its own;
// a caller that writes a growing list in parts (the command line writes what the walk has
// found at each of its hand-overs) keeps one from call to call, so that the files found
// are read while the walk goes on.
class FoundFileReads
{
public:
    // Over found from position from on, for the chosen columns; skips tells the files the
    // loop passes over, which are not read.
    FoundFileReads(const ExportFileList &found, int from, const QList<int> &columns,
                   std::function<bool(const QByteArray &)> skips);
    // Ends every read still in flight.
    ~FoundFileReads();

    // The list was emptied once every entry was written: its positions start at 1 again.
    void restart();

private:
    friend FoundFilesWritten writeFoundFiles(FoundFileReads &, int, const QList<int> &, int, FieldSink &,
                                             FoundFileSteps &, bool);

    const ExportFileList &m_found;
    RecordNeeds m_needs;
    std::function<bool(const QByteArray &)> m_skips;
    int m_ahead;   // the next position the reads have not been given
    std::unique_ptr<RecordPrefetch> m_reads;
};

// The one loop that writes found files: the line of each entry of found from position
// from on, in list order, each file's record read as far as the chosen columns show it.
// steps.fileNotRead hears of the files that could not be read, when it listens. Each file's
// values are read once and go to sink as they are; a format makes its own text of them.
FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, FieldSink &sink, FoundFileSteps &steps);

// The same loop writing caret lines, as the window's export does.
FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, LineSink &sink, FoundFileSteps &steps);
// The same with the reads kept in reads, which must be over the same list and columns.
// Unless waitForReads, it returns at the first file whose record is still being read
// (not stopped; next names that file), so that the caller can go on meanwhile.
FoundFilesWritten writeFoundFiles(FoundFileReads &reads, int from, const QList<int> &columns,
                                  int selectedDriveType, FieldSink &sink, FoundFileSteps &steps, bool waitForReads);
