#pragma once

// Programs timed as whole processes, alike on both sides of a comparison: quillfen-export
// and its peers (find, exiftool).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

extern char **environ;

namespace ProcessTiming {

inline QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The program under test, built beside the benchmark.
inline QString quillfenExport()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillfen-export");
}

// The peer on PATH; empty, after saying how to get it, when it is missing.
inline QString exiftoolOrSay()
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exe.isEmpty())
        std::fprintf(stderr, "exiftool not found (apt-get install libimage-exiftool-perl)\n");
    return exe;
}

struct Measured
{
    double seconds = 0;
    // User and system time of the child: what it cost whatever else the machine was doing.
    double cpuSeconds = 0;
    long peakKb = 0;
    int exitCode = -1;
};

// Runs the program with its output to outputPath and its errors to nowhere, and measures
// the wall time and the child's own peak resident size (wait4 reports it per child).
inline Measured measure(const QStringList &command, const QString &outputPath = QStringLiteral("/dev/null"))
{
    std::vector<QByteArray> arguments;
    for (const QString &argument : command)
        arguments.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray output = QFile::encodeName(outputPath);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    Measured result;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.seconds = timer.nsecsElapsed() / 1e9;
    result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
                        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.peakKb = usage.ru_maxrss;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// Every program is timed alike: one untimed warm-up run (the page cache, the libraries,
// Perl's modules), then the fastest of three, each as a whole process.
inline const char *const timing = "whole process, 1 warm-up, best of 3";

inline Measured timed(const QStringList &command, const QString &outputPath = QStringLiteral("/dev/null"))
{
    measure(command, outputPath);
    Measured fastest;
    double leastCpu = 0;
    for (int i = 0; i < 3; ++i) {
        const Measured m = measure(command, outputPath);
        if (i == 0 || m.seconds < fastest.seconds)
            fastest = m;
        if (i == 0 || m.cpuSeconds < leastCpu)
            leastCpu = m.cpuSeconds;
    }
    fastest.cpuSeconds = leastCpu;
    return fastest;
}

inline qint64 lineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines;
}

// exiftool told to read roughly what the tool writes, not every tag it knows, from every
// file (in a folder it reads only the extensions it knows; the tool reads every file).
inline QStringList exiftool(const QString &exe, const QString &folder)
{
    const QStringList options = strings(
        {"-csv", "-r", "-q", "-q", "-m", "-ext", "*", "-FileName", "-FileSize", "-FileModifyDate", "-FileAccessDate",
         "-FileInodeChangeDate", "-FilePermissions", "-FileType", "-Title", "-Subject", "-Author", "-Keywords",
         "-Comments", "-Template", "-LastModifiedBy", "-RevisionNumber", "-TotalEditTime", "-CreateDate",
         "-ModifyDate", "-LastPrinted", "-Pages", "-Words", "-Characters", "-Software", "-Company", "-Lines",
         "-Paragraphs", "-ImageWidth", "-ImageHeight", "-XResolution", "-YResolution", "-BitsPerSample",
         "-Compression", "-PageCount"});
    return QStringList{exe} + options << folder;
}

} // namespace ProcessTiming
