// The export of all found files (ExportAllFiles, every one of the 41 columns, each file's
// values read afresh) over a folder of mixed files: plain files and copies of the document
// and image fixtures in tests/data. Prints
//   - files per second against exiftool -csv reading the same files in one call, and the
//     ratio ours / exiftool (target: at least 50x); both sides get one warm-up run and the
//     best of three, and exiftool's start-up is timed apart;
//   - the peak memory (ru_maxrss) that an export of 10,000 and of 100,000 found files adds,
//     each measured in a fresh process of its own: the writer goes line by line and keeps
//     nothing, so both should add about the same.
//
//   build/bin/bench_export [distinct files, default 3000]
// Needs exiftool for the comparison: apt-get install libimage-exiftool-perl
#include "core/LocalZone.h"
#include "core/ProgramState.h"
#include "export/ExportFileList.h"
#include "export/ExportReporter.h"
#include "export/ExportTarget.h"
#include "export/ExportWriters.h"
#include "platform/ProgramFolder.h"
#include "platform/Volumes.h"

#include "BenchFiles.h"
#include "CyclingList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

// What a window does with the reports: keeps the latest texts for its next repaint.
class KeepingReporter : public ExportReporter
{
public:
    void setProgressRange(int, int maximum) override { m_maximum = maximum; }
    void setProgressValue(int value) override { m_value = value; }
    void setCountLabel(const QString &text) override { m_count = text; }
    void setFileNameLabel(const QString &text) override { m_fileName = text; }
    void yield() override {}

private:
    int m_maximum = 0, m_value = 0;
    QString m_count, m_fileName;
};

ExportChoice everyColumn()
{
    ExportChoice choice;
    for (int n = 1; n <= 41; ++n)
        choice.columns << n;
    return choice;
}

double exportAll(const ExportFileList &files, const QString &target)
{
    ProgramState state;
    state.StopRequested = false;
    KeepingReporter reporter;
    QElapsedTimer timer;
    timer.start();
    const ExportResult result = ExportAllFiles(files, target, everyColumn(), DriveType::Fixed, state, reporter);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!result.isWritten())
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result.message.text));
    return seconds;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child of the memory measurement: one export of count entries, printing the peak
// resident size before and after.
int measureMemory(const QString &folder, int count, const QString &target)
{
    QStringList paths;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        paths << QDir(folder).filePath(name);
    const CyclingList list(paths, count);
    exportAll(CyclingList(paths, qMin(count, 200)), target);   // libraries and caches warmed up
    const long before = peakKilobytes();
    const double seconds = exportAll(list, target);
    const long after = peakKilobytes();
    std::printf("%ld %ld %.3f %lld\n", before, after, seconds, qlonglong(QFileInfo(TextTargetPath(target)).size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts: the zone read once, not at every local time.
    LocalZone::readOncePerRun();
    QCoreApplication app(argc, argv);
    QTemporaryDir programFolder;
    ProgramFolder::setOverride(programFolder.path());
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--memory"))
        return measureMemory(args.at(2), args.at(3).toInt(), args.at(4));

    const int count = args.size() > 1 ? args.at(1).toInt() : 3000;
    QTemporaryDir dir;
    QTemporaryDir out;
    const QString files = dir.filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    const QStringList paths = BenchFiles::makeMixedFolder(files, count);
    const QString target = out.filePath(QStringLiteral("export.txt"));

    class Paths : public ExportFileList
    {
    public:
        explicit Paths(const QStringList &p) : m_p(p) {}
        int count() const override { return int(m_p.size()); }
        QString at(int position) const override { return m_p.at(position - 1); }
        const QStringList &m_p;
    } list(paths);
    const double ours = BenchFiles::bestSeconds([&] { exportAll(list, target); });
    std::printf("files: %lld (plain, documents and images in equal parts), 41 columns\n", qlonglong(paths.size()));
    std::printf("ExportAllFiles, in-process (%s): %.4f s, %.0f files/s, %.1f us/file\n", BenchFiles::timingNote(),
                ours, paths.size() / ours, ours * 1e6 / paths.size());
    const int compared = BenchFiles::compareWithExiftool(
        BenchFiles::strings(
            {"-csv", "-q", "-q", "-m", "-FileName", "-FileSize", "-FileModifyDate", "-FileAccessDate",
             "-FileInodeChangeDate", "-FilePermissions", "-FileType", "-Title", "-Subject", "-Author", "-Keywords",
             "-Comments", "-Template", "-LastModifiedBy", "-RevisionNumber", "-TotalEditTime", "-CreateDate",
             "-ModifyDate", "-LastPrinted", "-Pages", "-Words", "-Characters", "-Software", "-Company", "-Lines",
             "-Paragraphs", "-ImageWidth", "-ImageHeight", "-XResolution", "-YResolution", "-BitsPerSample",
             "-Compression", "-PageCount"}),
        files, paths.size(), ours, "ExportAllFiles");
    if (compared != 0)
        return compared;

    // Peak memory, each size in a process of its own so that one peak cannot hide another.
    long added[2] = {0, 0};
    const int sizes[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory"), files, QString::number(sizes[i]), target});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
        if (fields.size() != 4) {
            std::fprintf(stderr, "memory run of %d files failed\n", sizes[i]);
            return 1;
        }
        added[i] = fields.at(1).toLong() - fields.at(0).toLong();
        std::printf("export of %6d found files: peak RSS %ld KB before, %ld KB after (+%ld KB), %.2f s, "
                    "%.1f MB written\n",
                    sizes[i], fields.at(0).toLong(), fields.at(1).toLong(), added[i], fields.at(2).toDouble(),
                    fields.at(3).toLongLong() / 1e6);
    }
    std::printf("memory added, 100,000 vs 10,000 files: %+ld KB (flat when near 0)\n", added[1] - added[0]);
    return 0;
}
