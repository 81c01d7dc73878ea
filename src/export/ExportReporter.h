#pragma once

#include <QString>

// How a writer shows its progress: the window implements it over its count label
// (lblExporting), its status label (lblFileName) and its progress bar (ProgressBar1).
// The writers produce the exact texts; the window only shows them. A window may keep the
// texts and bring the widgets up to date when yield() hands over, as long as it shows the
// last of them when the writer returns.
class ExportReporter
{
public:
    virtual ~ExportReporter() = default;

    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    // lblExporting
    virtual void setCountLabel(const QString &text) = 0;
    // lblFileName
    virtual void setFileNameLabel(const QString &text) = 0;
    // Called once before each row or file: hand control to pending window events, so that
    // Stop can set StopRequested before the writer tests it again.
    virtual void yield() = 0;
};
