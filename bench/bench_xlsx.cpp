// The .xlsx workbook written by Quillfen itself against the LibreOffice conversion of the
// same export text, at 10,000 and 100,000 found files of 41 columns. Prints per size
//   - the time of each side as a whole process (ours: this program in a child mode that
//     reads the export text and writes the workbook; the peer: soffice converting the same
//     text with the program's filter options), 1 warm-up and the best of 3, and the ratio;
//   - the peak memory of each: ours as the child's peak resident size (getrusage), the
//     peer's with /usr/bin/time -f %M around its warm-up run. Ours should be flat between
//     the two sizes.
// An .xls sheet holds 65,536 rows, so at 100,000 files the peer converts to .xlsx (the only
// workbook LibreOffice can fit them in); at 10,000 it makes the program's .xls.
// LibreOffice's start-up is printed apart: the conversion of a one-line text.
//
//   build/bin/bench_xlsx [distinct files, default 3000]
// Needs LibreOffice Calc: scripts/install-deps.sh installs libreoffice-calc-nogui.
#include "core/LocalZone.h"
#include "core/ProgramState.h"
#include "export/ConvertToWorkbook.h"
#include "export/ExportFileList.h"
#include "export/ExportReporter.h"
#include "export/ExportTarget.h"
#include "export/ExportWriters.h"
#include "export/WorkbookFiles.h"
#include "export/ProcessRunner.h"
#include "export/Workbook.h"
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
#include <QUrl>

#include <cstdio>

#include <sys/resource.h>

namespace {

class QuietReporter : public ExportReporter
{
public:
    void setProgressRange(int, int) override {}
    void setProgressValue(int) override {}
    void setCountLabel(const QString &) override {}
    void setFileNameLabel(const QString &) override {}
    void yield() override {}
};

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: the workbook for chosen, its lines those of the text beside it, given to the
// workbook one by one as the window's export gives them.
int writeWorkbook(const QString &chosen)
{
    const long before = peakKilobytes();
    WorkbookTarget workbook(chosen, TextTargetPath(chosen), WorkbookTarget::TextFile::Temporary);
    workbook.open();
    WorkbookFiles::forEachLine(TextTargetPath(chosen), [&](const QString &line) { return workbook.writeLine(line); });
    SystemProcessRunner runner;
    const WorkbookResult result = workbook.finish(runner);
    if (!result.isConverted()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.message.text));
        return 1;
    }
    std::printf("%ld %ld %lld\n", before, peakKilobytes(), qlonglong(result.lineCount));
    return 0;
}

struct Side
{
    double seconds = -1;
    long peakKb = 0;
};

// The text of the first lines of the export at from.
bool copyLines(const QString &from, const QString &to, qint64 lines)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    for (qint64 k = 0; k < lines && !in.atEnd(); ++k)
        out.write(in.readLine());
    return true;
}

Side ours(const QString &text, const QString &folder)
{
    const QString chosen = QDir(folder).filePath(QStringLiteral("Ours.xlsx"));
    Side side;
    long peak = 0;
    bool ok = true;
    side.seconds = BenchFiles::bestSeconds([&] {
        QFile::remove(TextTargetPath(chosen));
        QFile::copy(text, TextTargetPath(chosen));   // the writer removes it when done
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write"), chosen});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
        ok = ok && child.exitCode() == 0 && fields.size() == 3;
        if (fields.size() == 3)
            peak = qMax(peak, fields.at(1).toLong());
    });
    side.peakKb = peak;
    if (!ok || !QFileInfo(chosen).size())
        side.seconds = -1;
    return side;
}

Side peer(const QString &text, const QString &folder, bool toXlsx)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString sheet = QDir(folder).filePath(QStringLiteral("in/PEER.txt"));
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("in")));
    QFile::remove(sheet);
    QFile::copy(text, sheet);
    const QString out = QDir(folder).filePath(QStringLiteral("out"));
    const QString result = out + (toXlsx ? QStringLiteral("/PEER.xlsx") : QStringLiteral("/PEER.xls"));
    int round = 0;
    const auto arguments = [&] {
        QStringList a = WorkbookConverterArguments(QDir(folder).filePath(QStringLiteral("profile-%1").arg(round++)), out, sheet);
        if (toXlsx)
            a[a.indexOf(QStringLiteral("xls:MS Excel 97"))] = QStringLiteral("xlsx:Calc MS Excel 2007 XML");
        return a;
    };
    Side side;
    bool ok = true;
    // The peak memory from the warm-up run; a fresh profile each run, as each conversion has.
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"), {QStringLiteral("/usr/bin")});
    const QString memory = QDir(folder).filePath(QStringLiteral("memory"));
    bool first = true;
    side.seconds = BenchFiles::bestSeconds([&] {
        QFile::remove(result);
        if (first && !time.isEmpty()) {
            ok = BenchFiles::runProgram(time, QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), memory, soffice} + arguments());
            QFile f(memory);
            if (f.open(QIODevice::ReadOnly))
                side.peakKb = f.readAll().trimmed().toLong();
        } else {
            ok = BenchFiles::runProgram(soffice, arguments()) && ok;
        }
        first = false;
        ok = ok && QFileInfo(result).size() > 0;
    });
    if (!ok)
        side.seconds = -1;
    return side;
}

} // namespace

int main(int argc, char **argv)
{
    LocalZone::readOncePerRun();
    QCoreApplication app(argc, argv);
    QTemporaryDir programFolder;
    ProgramFolder::setOverride(programFolder.path());
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--write"))
        return writeWorkbook(args.at(2));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        std::fprintf(stderr, "soffice not found: run scripts/install-deps.sh (libreoffice-calc-nogui)\n");
        return 1;
    }

    const int distinct = args.size() > 1 ? args.at(1).toInt() : 3000;
    QTemporaryDir dir;
    const QString files = dir.filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    const QStringList paths = BenchFiles::makeMixedFolder(files, distinct);

    // One export of 100,000 found files, every column; the 10,000 text is its start.
    const QString full = dir.filePath(QStringLiteral("FULL.TXT"));
    {
        ProgramState state;
        state.StopRequested = false;
        QuietReporter reporter;
        ExportChoice choice;
        for (int n = 1; n <= 41; ++n)
            choice.columns << n;
        const ExportResult written = ExportAllFiles(CyclingList(paths, 100000), full, choice, DriveType::Fixed, state, reporter);
        if (!written.isWritten()) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(written.message.text));
            return 1;
        }
    }
    std::printf("found files from %lld distinct (plain, documents and images in equal parts), 41 columns; %s\n",
                qlonglong(paths.size()), BenchFiles::timingNote());

    // LibreOffice's start-up: the conversion of the header line alone.
    {
        QTemporaryDir work;
        const QString one = work.filePath(QStringLiteral("one.txt"));
        copyLines(full, one, 1);
        const Side startUp = peer(one, work.path(), false);
        std::printf("soffice start-up (a one-line text to .xls): %.2f s\n", startUp.seconds);
    }

    long oursPeak[2] = {0, 0};
    const int sizes[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        QTemporaryDir work;
        const QString text = work.filePath(QStringLiteral("export.txt"));
        copyLines(full, text, sizes[i] + 1);
        const qint64 lines = WorkbookFiles::countLines(text);
        const bool peerToXlsx = lines > WorkbookLimits::SheetRows;
        const Side a = ours(text, work.path());
        const Side b = peer(text, work.path(), peerToXlsx);
        if (a.seconds < 0 || b.seconds < 0) {
            std::fprintf(stderr, "a workbook of %d files was not written (ours %.2f, peer %.2f)\n", sizes[i], a.seconds,
                         b.seconds);
            return 1;
        }
        oursPeak[i] = a.peakKb;
        std::printf("%6d files (%.1f MB of text): Quillfen .xlsx %.2f s, peak RSS %ld KB | soffice to %s %.2f s, "
                    "peak RSS %ld KB | ratio %.1fx\n",
                    sizes[i], QFileInfo(text).size() / 1e6, a.seconds, a.peakKb, peerToXlsx ? ".xlsx" : ".xls",
                    b.seconds, b.peakKb, b.seconds / a.seconds);
    }
    std::printf("Quillfen's peak RSS, 100,000 vs 10,000 files: %+ld KB (flat when near 0)\n", oursPeak[1] - oursPeak[0]);
    return 0;
}
