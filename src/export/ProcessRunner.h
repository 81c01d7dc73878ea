#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// How a child program ended.
struct ProcessResult
{
    bool started = false;      // false: the program could not be started at all
    bool timedOut = false;     // it ran past the timeout and its process group was ended
    bool stopped = false;      // the caller asked to stop waiting and its process group was ended
    bool normalExit = false;   // it returned from main (not killed by a signal)
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts child programs. The engine goes through this so that tests can script what a
// program does (or that it is missing) without running it.
class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;

    // The full path of the program found on PATH; empty when it is not installed.
    virtual QString findProgram(const QString &name) = 0;
    // Runs program with arguments (never through a shell), waits at most timeoutMs and
    // returns how it ended. Nothing it started is left running afterwards.
    virtual ProcessResult run(const QString &program, const QStringList &arguments, int timeoutMs) = 0;
};

// The real thing: QProcess, with the child in a process group of its own, so that a
// child which starts children of its own (soffice starts oosplash, which starts
// soffice.bin) can be ended as a whole.
class SystemProcessRunner : public ProcessRunner
{
public:
    // whileWaiting, when given, is called on the calling thread about every 20 ms while a
    // child runs: a window keeps itself painted through it during a long conversion, a
    // command-line run looks for Ctrl+C. When it answers false the child's process group
    // is ended at once and the run reports stopped. terminateGraceMs: how long the group
    // gets between SIGTERM and SIGKILL (tests that end hung children give it less).
    explicit SystemProcessRunner(std::function<bool()> whileWaiting = {}, int terminateGraceMs = TerminateGraceMs)
        : m_whileWaiting(std::move(whileWaiting)), m_terminateGraceMs(terminateGraceMs) {}

    QString findProgram(const QString &name) override;
    ProcessResult run(const QString &program, const QStringList &arguments, int timeoutMs) override;

    // The program's grace between SIGTERM and SIGKILL: the office lets go of its files.
    static constexpr int TerminateGraceMs = 2000;

private:
    std::function<bool()> m_whileWaiting;
    int m_terminateGraceMs;
};
