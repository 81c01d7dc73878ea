#pragma once

#include <QString>

#include <functional>
#include <optional>

class FoundFiles;
struct FileRecord;
struct FrmMainUi;
struct ProgramState;
class RunScope;
class Yielder;
class QWidget;

// Loads rows of the found-file list into the grid: a page of a search (Next, Previous, the
// first page) or any other set of positions (a reviewed link list). It runs as a long run
// of its own: begin() locks the window, load() builds the rows and yields between them,
// end() shows the grid and unlocks. Which positions to load is the caller's business.
class PageLoader
{
public:
    // window: the parent of the question a stopped search asks.
    PageLoader(FrmMainUi &ui, ProgramState &state, RunScope &scope, QWidget *window, Yielder &yielder);

    // Entries in the found-file list (none before the first search).
    int entries() const;

    // Empties and hides the grid, locks the criteria and the run commands, plays the
    // reviewing animation.
    void begin();
    // After a stopped search that found something: asks whether to see its result; Yes
    // forgets the stop, so the page loads.
    void askAfterStoppedSearch();
    // The positions a load goes through, one at a time, none at the end.
    using Positions = std::function<std::optional<int>()>;

    // Adds the row of each position next() gives until it gives none or a stop is requested,
    // yielding after every row. With showPath the file name label follows the rows. ahead
    // gives the same positions in the same order without moving anything (a copy of the
    // cursor): the files of the rows to come are read while the rows before them are built.
    void load(const Positions &next, const Positions &ahead, bool showPath);
    // The same over another list than the found files (links under review); rowAdded hears
    // each position that gave a row, before the yield that follows it.
    void load(const FoundFiles &from, const Positions &next, const Positions &ahead, bool showPath,
              const std::function<void(int)> &rowAdded);
    // Shows the range (a null range leaves the label as it is), brings the labels up to
    // date, enables Previous and Next as told, shows the grid and unlocks the window.
    void end(const QString &range, bool previousEnabled, bool nextEnabled);

    // Part of the hand-over to the window: the path of the last row loaded since the last
    // hand-over goes to the file name label.
    void showPendingPath();

private:
    // The one row loop of both loads; from may be null (no search yet).
    void loadFrom(const FoundFiles *from, const Positions &next, const Positions &ahead, bool showPath,
                  const std::function<void(int)> &rowAdded);
    // Builds the row of the entry at this position from its record. A file deleted since
    // the search gives no row; its position is still used up.
    bool addRowAt(const FoundFiles *found, int position, const FileRecord &record, bool showPath);

    FrmMainUi &m_ui;
    ProgramState &m_state;
    RunScope &m_scope;
    QWidget *m_window;
    Yielder &m_yielder;
    QString m_pendingPath;
};
