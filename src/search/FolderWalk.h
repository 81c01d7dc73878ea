#pragma once

#include "core/Failure.h"
#include "platform/FileFacts.h"
#include "search/FoundFiles.h"
#include "search/SearchRequest.h"
#include "core/ProgramState.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Yielder;


// What the walk reports; the window shows it at each yield and at the end.
struct WalkProgress
{
    int fileCount = 0;            // FileCount
    qint64 elapsedSeconds = 0;    // SearchElapsed
    QString currentFolder;        // lblFileName text: folder path + subfolder in proper case
    bool countChanged = false;    // set when fileCount/elapsed changed since the caller last cleared it
    bool folderChanged = false;
    // Entries of the list whose path is not valid UTF-8: found and read by their bytes, but
    // shown and exported with U+FFFD in place of the bytes that are not UTF-8.
    int undecodablePaths = 0;
};

// Told of each entry added to the list whose path is not valid UTF-8, with the path's bytes.
using UndecodablePathReport = std::function<void(QByteArrayView path)>;

// Told of each folder that the walk had to pass over because it could not be opened
// (permission denied, a path longer than the system takes, ...), with the folder's bytes
// and the errno value. A folder that vanished or turned into something else since its
// parent was listed is not told: nothing in it was lost.
using SkippedFolderReport = std::function<void(QByteArrayView folder, int error)>;

// The Error.log record of such a path: error UndecodablePathError, description "File name
// is not valid UTF-8: " and the path with its bytes escaped (FileNameBytes::escaped),
// source "TotalFiles".
constexpr int UndecodablePathError = 1101;
Failure undecodablePathFailure(QByteArrayView path);
// The walk's report unless its caller gives another: appends that record to Error.log.
void logUndecodablePath(QByteArrayView path);

// Cuts text just before its first NUL character, if it has one; returns the result, which
// is also left in text.
QString StripsNulls(QString &text);

// True when the file's chosen date (modified, created or accessed) falls on a day from
// the earlier to the later picker, both included; false when no date field is chosen.
bool MatchesDateFilter(const FileFacts &file, const SearchRequest &request);

// Records folder + name at the end of found, under the key that is the decimal text of
// the new count, and leaves that count in fileCount. The name is kept exactly as listed,
// byte for byte: blanks at its ends are part of it on Linux, and a path without them could
// name another file. False, changing nothing, when the list is full (FoundFiles::MaximumCount).
bool AddFoundFile(FoundFiles &found, int &fileCount, QByteArrayView name, QByteArrayView folder);

// Who hears of what the walk passes by: paths that are not valid UTF-8 (by default their
// Error.log record; an empty report tells nobody) and folders it could not read.
struct WalkReports
{
    UndecodablePathReport undecodable = logUndecodablePath;
    SkippedFolderReport skipped;
};

// Walks the request's folder: its files matching each pattern (in list order, patterns
// used exactly as given, so an empty one finds nothing) and passing the date filter are
// added to found, the count left in fileCount; then, when subfolders are included, each
// subfolder likewise, depth first. Links to folders and recycle bins are never entered;
// folders that cannot be read contribute nothing (and are told to reports.skipped).
// state.StopRequested ends the walk at the next entry, pattern or folder, keeping what was
// found. Elapsed time counts from state.SearchStartTime.
//
// Names are taken as the file system's bytes: a folder or file whose name is not valid
// UTF-8 is walked and found like any other, counted in progress.undecodablePaths and
// told to reports.undecodable.
//
// With subfolders included, the folders the walk is about to enter are listed ahead of it,
// several at once, on a few threads of their own (FolderListingsAhead): on a file server
// their round trips overlap. The files found, their order and the folders told as passed
// over stay those of a walk that lists one folder after another (a folder listed ahead
// shows the tree as it was a moment earlier), and no such thread outlives the call.
//
// A file that vanishes before its dates can be read is simply not recorded. The one
// failure left is a list that is full: the walk then ends with a Failure (number 6,
// "Overflow", source "TotalFiles") and what was found stays. isFailure() is false otherwise.
Failure TotalFiles(const SearchRequest &request, FoundFiles &found, int &fileCount, ProgramState &state,
                   WalkProgress &progress, Yielder &yielder, const WalkReports &reports = WalkReports());
