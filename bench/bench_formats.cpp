// quillfen-export's output formats and workbooks, in one run:
//   1. the 200,000 empty files of bench/make-tree.sh, all 41 columns, written as caret
//      lines, CSV and JSON Lines: each as a whole run of the tool, and each sink alone
//      (the 41 values of 200,000 files, read once beforehand, formatted and written to
//      /dev/null in-process). Target: CSV and JSON Lines cost at most 10% over caret.
//   2. a tree of documents and images (copies of the fixtures in tests/data: compound
//      documents, OOXML and OpenDocument packages, PDFs, TIFFs, GIFs, JPEGs with EXIF; not
//      the ones made to inflate without end):
//      the whole run `quillfen-export -r --workbook x.xlsx` against the same run with an
//      .xls workbook, which LibreOffice converts, and against the run without a workbook.
//      Target: the .xlsx run at least 10 times as fast as the .xls run.
// Exit code 1 (files that could not be read: the plain tree's empty files named .jpg or
// .doc) counts as a run. Every run is a whole process, timed alike: one warm-up, then the
// best of ROUNDS; the
// processor time (user + system, the child's own) is printed beside the wall time, as it
// moves less on a machine shared with other work.
//
//   build/bin/bench_formats [PLAIN_TREE] [DOCUMENTS] [ROUNDS]
// PLAIN_TREE: a tree made by bench/make-tree.sh (made in a temporary folder when missing or
// empty, about 5 s); DOCUMENTS: how many documents and images (default 11,581), or a
// folder of documents and images to time instead (a user's kind of files, e.g. the set of
// bench_real_files beside the tree of bench/network-drive.sh); ROUNDS defaults to 5. Needs LibreOffice Calc (soffice) for the .xls run.
#include "export/ExportFormats.h"
#include "export/ExportLines.h"
#include "export/FieldSink.h"
#include "export/FormattedFields.h"
#include "export/FoundFileLine.h"
#include "metadata/FileRecord.h"
#include "metadata/ResultColumns.h"
#include "platform/TextFiles.h"

#include "CopySets.h"
#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>

using namespace ProcessTiming;

namespace {

int rounds = 5;

struct Timed
{
    double seconds = -1;
    double cpu = -1;
    int exitCode = -1;
};

// One warm-up, then the best of rounds, wall and processor time each at its best.
Timed timedRun(const QStringList &command, const std::function<void()> &before = {})
{
    if (before)
        before();
    measure(command);
    Timed best;
    for (int i = 0; i < rounds; ++i) {
        if (before)
            before();
        rusage start{};
        getrusage(RUSAGE_CHILDREN, &start);
        const Measured m = measure(command);
        rusage end{};
        getrusage(RUSAGE_CHILDREN, &end);
        const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
        const double cpu = seconds(end.ru_utime) - seconds(start.ru_utime) + seconds(end.ru_stime) - seconds(start.ru_stime);
        if (best.seconds < 0 || m.seconds < best.seconds)
            best.seconds = m.seconds;
        if (best.cpu < 0 || cpu < best.cpu)
            best.cpu = cpu;
        best.exitCode = m.exitCode;
    }
    return best;
}

void printRun(const char *what, const Timed &run, const Timed &base)
{
    std::printf("  %-34s %7.3f s  (cpu %6.3f s)  %+6.1f%% wall  %+6.1f%% cpu%s\n", what, run.seconds, run.cpu,
                100.0 * (run.seconds / base.seconds - 1), 100.0 * (run.cpu / base.cpu - 1),
                run.exitCode <= 1 ? "" : "  (the run failed)");
}

int countFiles(const QString &tree)
{
    int count = 0;
    for (QDirIterator it(tree, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}

// The sinks alone: the values of the files read once, then formatted and written again
// and again, as the loop hands them over.
void sinksAlone(const QString &tree)
{
    QList<int> columns;
    QStringList names;
    for (int n = ExportLines::FirstColumn; n <= ExportLines::LastColumn; ++n) {
        columns << n;
        names << ResultColumns::headerText(n);
    }
    constexpr int Distinct = 20000;
    constexpr int Records = 200000;
    QList<QStringList> values;
    QList<QByteArray> paths;
    QDirIterator it(tree, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const RecordNeeds needs = RecordNeeds::of(columns);
    while (it.hasNext() && values.size() < Distinct) {
        const QByteArray path = QFile::encodeName(it.next());
        const FileRecord record = readFileRecord(path, needs, nullptr);
        values << ExportLines::recordValues(record, columns, 0);
        paths << path;
    }
    const auto time = [&](FieldSink &sink, TextFileWriter &writer) {
        double best = -1;
        for (int round = 0; round <= rounds; ++round) {
            writer.open(QStringLiteral("/dev/null"), TextFileWriter::Create);
            QElapsedTimer timer;
            timer.start();
            sink.writeHeader(names);
            for (int i = 0; i < Records; ++i)
                sink.writeFields(values.at(i % values.size()), paths.at(i % paths.size()));
            writer.close();
            const double seconds = timer.nsecsElapsed() / 1e9;
            if (round > 0 && (best < 0 || seconds < best))
                best = seconds;
        }
        return best;
    };
    TextFileWriter writer;
    LineSinkOver<TextFileWriter> lines(writer);
    CaretFields caret(lines);
    FormattedFields csv(ExportFormat::Csv, writer);
    FormattedFields jsonl(ExportFormat::JsonLines, writer);
    const double caretSeconds = time(caret, writer);
    const double csvSeconds = time(csv, writer);
    const double jsonSeconds = time(jsonl, writer);
    std::printf("sinks alone: %d files' values (%lld distinct), 41 columns, to /dev/null, best of %d\n", Records,
                qlonglong(values.size()), rounds);
    std::printf("  %-10s %7.3f s\n", "caret", caretSeconds);
    std::printf("  %-10s %7.3f s  %+6.1f%%\n", "csv", csvSeconds, 100.0 * (csvSeconds / caretSeconds - 1));
    std::printf("  %-10s %7.3f s  %+6.1f%%\n", "jsonl", jsonSeconds, 100.0 * (jsonSeconds / caretSeconds - 1));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/quillfen-export");
    const QStringList args = app.arguments();
    QTemporaryDir work;
    QString plain = args.value(1);
    const QString documentsArgument = args.value(2);
    int documents = documentsArgument.isEmpty() ? 11581 : documentsArgument.toInt();
    if (args.size() > 3)
        rounds = qMax(1, args.at(3).toInt());
    if (plain.isEmpty() || !QFileInfo(plain).isDir() || QDir(plain).isEmpty()) {
        if (plain.isEmpty())
            plain = work.filePath(QStringLiteral("plain"));
        std::printf("making the plain tree with bench/make-tree.sh ...\n");
        QProcess::execute(QStringLiteral(QUILLFEN_SOURCE_DIR "/bench/make-tree.sh"), {plain});
    }

    // --- 1. the formats on the plain tree
    const QString out = work.filePath(QStringLiteral("out"));
    std::printf("formats: quillfen-export -r PLAIN_TREE -o FILE, all 41 columns; whole process, 1 warm-up, best of %d\n",
                rounds);
    const Timed caret = timedRun({tool, QStringLiteral("-r"), QStringLiteral("-o"), out, plain});
    const qint64 files = lineCount(out) - 1;
    std::printf("  %lld files\n", qlonglong(files));
    printRun("--format caret (default)", caret, caret);
    printRun("--format csv", timedRun({tool, QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("-r"),
                                       QStringLiteral("-o"), out, plain}),
             caret);
    printRun("--format jsonl", timedRun({tool, QStringLiteral("--format"), QStringLiteral("jsonl"), QStringLiteral("-r"),
                                         QStringLiteral("-o"), out, plain}),
             caret);
    sinksAlone(plain);

    // --- 2. workbooks of documents and images
    // A folder of the user's kind of files may be given instead of the copies of the
    // fixtures, which hold more encrypted PDFs than a user's folders do (two of 145: qpdf's
    // password key derivation then takes a third of the reading).
    QString tree = work.filePath(QStringLiteral("documents"));
    if (QFileInfo(documentsArgument).isDir()) {
        tree = documentsArgument;
        documents = countFiles(tree);
    } else {
        CopySets::copyFixtures(tree, documents, {"documents", "documents/packages", "documents/pdf", "images"});
    }
    std::printf("workbooks: quillfen-export -r %s > /dev/null, %d documents and images; whole process, 1 warm-up, "
                "best of %d\n",
                qPrintable(tree), documents, rounds);
    const QString xlsx = work.filePath(QStringLiteral("x.xlsx"));
    const QString xls = work.filePath(QStringLiteral("x.xls"));
    const Timed none = timedRun({tool, QStringLiteral("-r"), tree});
    const Timed book = timedRun({tool, QStringLiteral("-r"), QStringLiteral("--workbook"), xlsx, tree},
                                [&] { QFile::remove(xlsx); });
    printRun("no workbook", none, none);
    printRun("--workbook x.xlsx", book, none);
    std::printf("  x.xlsx: %lld bytes\n", qlonglong(QFileInfo(xlsx).size()));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        std::printf("  --workbook x.xls: soffice not found (libreoffice-calc-nogui)\n");
        return 0;
    }
    const Timed old = timedRun({tool, QStringLiteral("-r"), QStringLiteral("--workbook"), xls, tree},
                               [&] { QFile::remove(xls); });
    printRun("--workbook x.xls (LibreOffice)", old, none);
    std::printf("  the .xlsx run is %.1f times as fast as the .xls run (target: 10)\n", old.seconds / book.seconds);
    return 0;
}
