#include "export/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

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

    if (!process.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        endGroup(group, TerminateGraceMs);
        process.waitForFinished(-1);
    } else {
        // Nothing it started may outlive it, even a helper left behind on a normal exit.
        endGroup(group, TerminateGraceMs);
    }
    result.normalExit = !result.timedOut && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
