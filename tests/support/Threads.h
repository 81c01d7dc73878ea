#pragma once

#include <QDir>
#include <QString>

// The threads of this process as the kernel lists them: the test's own, and any it started
// and left running. A thread just joined may still be listed for a moment, while the kernel
// lets it go after it has woken the joiner: a check that none is left polls this briefly
// (QTRY_COMPARE_WITH_TIMEOUT) rather than reading it once.
inline int runningThreads()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Long enough for the kernel to let joined threads go, short enough that a thread left
// running past its join would still be seen.
constexpr int ThreadsGoneMs = 500;
