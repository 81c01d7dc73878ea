// Rows per second that AddGeneral builds for a folder of mixed files (plain files, office
// documents, images, broken ones among them), against exiftool reading the same files in
// one call for the same facts. The documents and images are copies of the committed
// fixtures. Both sides get one warm-up run and the best of three; exiftool's start-up is
// timed apart. Prints both rates and the ratio ours / exiftool.
//
//   build/bin/bench_rows [files]
// Needs exiftool for the comparison: apt-get install libimage-exiftool-perl
#include "core/LocalZone.h"
#include "core/FileNameBytes.h"
#include "metadata/ResultColumns.h"
#include "metadata/FileRecord.h"
#include "metadata/RowBuilder.h"
#include "platform/FileFacts.h"
#include "platform/GridModel.h"
#include "platform/ProgramFolder.h"

#include "BenchFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void buildRows(const QStringList &paths)
{
    GridModel grid;
    AddColumnHeaders(grid);
    for (const QString &path : paths) {
        // A page holds at most 10,000 rows; start a new one as the program does.
        if (grid.rows() == 10000)
            grid.clearRows();
        const FileRecord record = readFileRecord(FileNameBytes::encoded(path), RecordNeeds::everything());
        if (record.hasFacts)
            AddGeneral(grid, record, 2);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts: the zone read once, not at every local time.
    LocalZone::readOncePerRun();
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3000;
    QTemporaryDir dir;
    QTemporaryDir programFolder;   // the error log of the broken files goes here
    ProgramFolder::setOverride(programFolder.path());
    const QStringList paths = BenchFiles::makeMixedFolder(dir.path(), count);

    const double ours = BenchFiles::bestSeconds([&] { buildRows(paths); });
    std::printf("files: %lld (plain, documents and images in equal parts)\n", qlonglong(paths.size()));
    std::printf("AddGeneral, in-process (%s): %.4f s, %.0f rows/s, %.1f us/row\n", BenchFiles::timingNote(), ours,
                paths.size() / ours, ours * 1e6 / paths.size());

    const QStringList options = BenchFiles::gridColumnTags();
    return BenchFiles::compareWithExiftool(options, dir.path(), paths.size(), ours, "AddGeneral");
}
