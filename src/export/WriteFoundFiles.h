#pragma once

#include "metadata/FileRecord.h"

#include <QByteArray>
#include <QList>

class ExportFileList;
class FieldSink;
class LineSink;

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

// The one loop that writes found files: the line of each entry of found from position
// from on, in list order, each file's record read as far as the chosen columns show it.
// steps.fileNotRead hears of the files that could not be read, when it listens. Each file's
// values are read once and go to sink as they are; a format makes its own text of them.
FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, FieldSink &sink, FoundFileSteps &steps);

// The same loop writing caret lines, as the window's export does.
FoundFilesWritten writeFoundFiles(const ExportFileList &found, int from, const QList<int> &columns,
                                  int selectedDriveType, LineSink &sink, FoundFileSteps &steps);
