#pragma once

#include <QString>

#include <QtGlobal>

// The line on standard error that follows a run: files walked, files written and the time
// since the start, rewritten in place a few times a second. Only a terminal gets it; a
// redirected standard error (a log file, a pipe) stays free of it.
class ProgressLine
{
public:
    // Shown only when enabled (standard error is a terminal).
    explicit ProgressLine(bool enabled);

    bool enabled() const { return m_enabled; }
    // Rewrites the line, at most every 100 ms.
    void update(qint64 walked, qint64 written, qint64 elapsedSeconds);
    // Rubs the line out, so that a message can take its place; the next update redraws it.
    void clear();
    // The last values, and the line is left standing.
    void finish(qint64 walked, qint64 written, qint64 elapsedSeconds);

    static QString text(qint64 walked, qint64 written, qint64 elapsedSeconds);

private:
    void show(qint64 walked, qint64 written, qint64 elapsedSeconds);

    bool m_enabled;
    bool m_shown = false;
    qint64 m_lastNs = 0;
};
