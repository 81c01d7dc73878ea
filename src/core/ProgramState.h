#pragma once

#include <QTime>

#include <memory>

class FoundFiles;

// The few values every long run shares. One instance lives in the main window; runs get a
// reference and read and write the fields directly.
struct ProgramState
{
    // Tested by every long run between files. True from program start until the first run
    // begins; set false when a run begins and when it ends; set true by Stop, by Yes to the
    // close guard and by No to the question after a stopped search.
    bool StopRequested = true;
    // Time of day when the current search or review began, and the time passed since.
    QTime SearchStartTime;
    qint64 SearchElapsedSeconds = 0;
    // The found-file list: none before the first search or import (read as empty); a
    // search creates a new one, an import replaces it.
    std::shared_ptr<::FoundFiles> FoundFiles;
};
