#pragma once

// The mixed folder the metadata benchmarks measure: a third plain files, a third copies of
// the document fixtures, a third copies of the image fixtures (broken ones included); and
// the comparison with exiftool that they share.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <initializer_list>

namespace BenchFiles {

// Command lines and name lists written as plain literals.
inline QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// exiftool's options for the tags that match the grid's columns, quiet and short, as the
// row and review benchmarks ask for them.
inline QStringList gridColumnTags()
{
    return strings(
        {"-q", "-q", "-m", "-s", "-FileName", "-FileSize", "-FileModifyDate", "-FileAccessDate",
         "-FileInodeChangeDate", "-FilePermissions", "-FileType", "-Title", "-Subject", "-Author", "-Keywords",
         "-Comments", "-Template", "-LastModifiedBy", "-RevisionNumber", "-TotalEditTime", "-CreateDate",
         "-ModifyDate", "-LastPrinted", "-Pages", "-Words", "-Characters", "-Software", "-Company", "-Lines",
         "-Paragraphs", "-ImageWidth", "-ImageHeight", "-XResolution", "-YResolution", "-BitsPerSample",
         "-Compression", "-PageCount"});
}

inline QStringList fixtures(const QString &folder)
{
    QStringList sources;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".py")) && !name.endsWith(QLatin1String(".sh")))
            sources << QDir(folder).filePath(name);
    }
    return sources;
}

inline QStringList makeMixedFolder(const QString &folder, int count)
{
    const QStringList documents = fixtures(QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/documents"));
    const QStringList images = fixtures(QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/images"));
    const QStringList plainNames =
        strings({"notes.txt", "data.csv", "archive.zip", "README", "page.html", "script.py"});
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString prefix = QStringLiteral("%1/%2-").arg(folder).arg(i, 6, 10, QLatin1Char('0'));
        QString target;
        if (i % 3 == 0) {
            target = prefix + plainNames.at((i / 3) % plainNames.size());
            QFile f(target);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(100 + (i % 5000), 'x'));
        } else {
            const QStringList &sources = i % 3 == 1 ? documents : images;
            const QString source = sources.at((i / 3) % sources.size());
            target = prefix + QFileInfo(source).fileName();
            QFile::copy(source, target);
        }
        paths << target;
    }
    return paths;
}

// Both sides of a comparison are timed alike: one untimed warm-up run (the page cache, the
// libraries, Perl's modules), then the fastest of Rounds timed runs.
constexpr int Rounds = 3;
inline const char *timingNote() { return "1 warm-up, best of 3"; }

template <typename Run>
double bestSeconds(Run run)
{
    run();
    double best = -1;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (best < 0 || seconds < best)
            best = seconds;
    }
    return best;
}

inline QString exiftool()
{
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// In a folder exiftool reads only the files whose extension it knows; Quillfen reads every
// file, and so must exiftool for a fair comparison.
inline QStringList exiftoolEveryFile()
{
    return {QStringLiteral("-ext"), QStringLiteral("*")};
}

// Runs a program to its end with its output to outputFile; false when it did not run.
inline bool runProgram(const QString &program, const QStringList &arguments,
                       const QString &outputFile = QProcess::nullDevice())
{
    QProcess process;
    process.setStandardOutputFile(outputFile);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
}

// How many files exiftool reads in folder (and below it with recursive), so that a ratio
// is only printed when both sides read the same files.
inline qsizetype exiftoolFileCount(const QString &folder, bool recursive)
{
    QProcess process;
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("-s"),
                          QStringLiteral("-FileName")};
    if (recursive)
        arguments << QStringLiteral("-r");
    process.start(exiftool(), arguments << exiftoolEveryFile() << folder);
    process.waitForFinished(-1);
    return process.readAllStandardOutput().count("FileName");
}

// exiftool as a whole process, and its start-up alone (Perl and its modules, timed with
// exiftool -ver), each timed as bestSeconds() times ours.
struct PeerSeconds
{
    double whole = -1;
    double startUp = -1;
    double work() const { return whole - startUp; }
};

inline PeerSeconds timeExiftool(const QStringList &arguments, const QString &outputFile = QProcess::nullDevice())
{
    const QString program = exiftool();
    PeerSeconds peer;
    bool ran = true;
    peer.whole = bestSeconds([&] { ran = runProgram(program, arguments, outputFile) && ran; });
    peer.startUp = bestSeconds([&] { runProgram(program, {QStringLiteral("-ver")}); });
    if (!ran)
        peer.whole = -1;
    return peer;
}

// Times exiftool with these options over folder (after checking it reads the same number
// of files as ours did), prints what was measured and the ratio of ours, which ran
// in-process, against exiftool's work without its start-up. The exit code for main (0
// without exiftool).
inline int compareWithExiftool(const QStringList &options, const QString &folder, qsizetype files,
                               double oursSeconds, const char *ours)
{
    if (exiftool().isEmpty()) {
        std::printf("exiftool not found (apt-get install libimage-exiftool-perl): no ratio\n");
        return 0;
    }
    const qsizetype seen = exiftoolFileCount(folder, options.contains(QStringLiteral("-r")));
    if (seen != files) {
        std::fprintf(stderr, "exiftool reads %lld files where %s read %lld: no ratio\n", qlonglong(seen), ours,
                     qlonglong(files));
        return 1;
    }
    const PeerSeconds peer = timeExiftool(QStringList(options) << exiftoolEveryFile() << folder);
    if (peer.whole < 0) {
        std::fprintf(stderr, "exiftool did not run\n");
        return 1;
    }
    const double oursRate = files / oursSeconds;
    std::printf("exiftool, one call as a whole process (%s): %.3f s\n", timingNote(), peer.whole);
    std::printf("exiftool start-up alone, exiftool -ver (%s): %.3f s\n", timingNote(), peer.startUp);
    std::printf("exiftool without its start-up: %.3f s, %.0f files/s, %.1f us/file\n", peer.work(),
                files / peer.work(), peer.work() * 1e6 / files);
    std::printf("ratio %s / exiftool, both without start-up: %.1fx (target: at least 50x)\n", ours,
                oursRate / (files / peer.work()));
    std::printf("ratio %s / exiftool with its start-up: %.1fx\n", ours, oursRate / (files / peer.whole));
    return 0;
}

} // namespace BenchFiles
