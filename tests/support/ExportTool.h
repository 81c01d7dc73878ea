#pragma once

#include "export/ExportFileList.h"
#include "export/ExportReporter.h"
#include "support/SilentReporter.h"
#include "export/ExportTarget.h"
#include "export/ExportWriters.h"
#include "platform/Volumes.h"
#include "search/FolderWalk.h"
#include "search/FoundFiles.h"
#include "core/Yielder.h"
#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

// Running the built quillfen-export, and what the window's writers make of the same files.
namespace ExportTool {

// Every program and test is built into one folder (CMAKE_RUNTIME_OUTPUT_DIRECTORY).
inline QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillfen-export");
}

struct Run
{
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;

    QStringList errLines() const
    {
        return QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Runs a program to its end; setup may change the process before it starts.
inline Run runProgram(const QString &name, const QStringList &arguments,
                      const std::function<void(QProcess &)> &setup = {})
{
    QProcess process;
    if (setup)
        setup(process);
    process.start(name, arguments);
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Runs the tool to its end; setup may change the process before it starts.
inline Run run(const QStringList &arguments, const std::function<void(QProcess &)> &setup = {})
{
    return runProgram(program(), arguments, setup);
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QList<int> allColumns()
{
    QList<int> columns;
    for (int n = 1; n <= 41; ++n)
        columns << n;
    return columns;
}

// What the window's "Export All" writes for the found files.
inline QByteArray windowExport(const FoundFiles &found, const QList<int> &columns, int driveType)
{
    QTemporaryDir dir;
    ExportChoice choice;
    choice.columns = columns;
    choice.scope = ExportChoice::ExportAll;
    ProgramState state;
    state.StopRequested = false;
    SilentReporter reporter;
    const QString chosen = dir.filePath(QStringLiteral("reference.txt"));
    if (!ExportAllFiles(ExportFileListOf<FoundFiles>(&found), chosen, choice, driveType, state, reporter).isWritten())
        return QByteArray();
    return bytesOf(TextTargetPath(chosen));
}

// The files the window's Start finds in folder.
inline FoundFiles windowSearch(const QString &folder, const QStringList &patterns, SearchRequest request)
{
    request.folder = folder;
    request.patterns = patterns;
    FoundFiles found;
    int count = 0;
    ProgramState state;
    state.StopRequested = false;
    WalkProgress progress;
    Yielder yielder(nullptr);
    TotalFiles(request, found, count, state, progress, yielder);
    return found;
}

// Reads every file once. A first read after a file is written moves its access time
// (relatime); later reads within a day do not. Settled so, the access dates stay put
// whichever export reads the files first.
inline void settleAccessTimes(const QString &root)
{
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
}

} // namespace ExportTool
