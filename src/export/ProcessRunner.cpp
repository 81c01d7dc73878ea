#include "export/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cerrno>

#include <sys/types.h>
#include <unistd.h>

namespace {

bool groupAlive(pid_t group)
{
    return ::kill(-group, 0) == 0 || errno == EPERM;
}

// Ends every process of the group: SIGTERM first so that the office can let go of its
// files, SIGKILL for whatever is still there after the grace time.
void endGroup(pid_t group, int graceMs)
{
    if (group <= 0 || !groupAlive(group))
        return;
    ::kill(-group, SIGTERM);
    QDeadlineTimer grace(graceMs);
    while (groupAlive(group) && !grace.hasExpired())
        QThread::msleep(20);
    if (groupAlive(group))
        ::kill(-group, SIGKILL);
}

// How a wait for the child ended.
enum class Waited { Finished, TimedOut, Stopped };

// Waits for the process to end, at most timeoutMs (-1: no limit), calling whileWaiting
// between short waits. The state is asked, not waitForFinished's answer: whileWaiting may
// run the event loop, which can see the end first.
Waited waitFor(QProcess &process, int timeoutMs, const std::function<bool()> &whileWaiting)
{
    if (!whileWaiting)
        return process.waitForFinished(timeoutMs) ? Waited::Finished : Waited::TimedOut;
    constexpr qint64 sliceMs = 20;
    const QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return Waited::TimedOut;
        process.waitForFinished(int(remaining < 0 ? sliceMs : std::min(remaining, sliceMs)));
        if (process.state() != QProcess::NotRunning && !whileWaiting())
            return Waited::Stopped;
    }
    return Waited::Finished;
}

} // namespace

QString SystemProcessRunner::findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

ProcessResult SystemProcessRunner::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ProcessResult result;
    QProcess process;
    // A group of its own: the child's own children can then be ended with it, and a
    // signal meant for our terminal's group does not reach it.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return result;
    result.started = true;
    const pid_t group = pid_t(process.processId());

    const Waited waited = waitFor(process, timeoutMs, m_whileWaiting);
    if (waited != Waited::Finished) {
        result.timedOut = waited == Waited::TimedOut;
        result.stopped = waited == Waited::Stopped;
        endGroup(group, m_terminateGraceMs);
        process.waitForFinished(-1);
    } else {
        // Nothing it started may outlive it, even a helper left behind on a normal exit.
        endGroup(group, m_terminateGraceMs);
    }
    result.normalExit = waited == Waited::Finished && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
