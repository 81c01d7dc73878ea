// quillfen-export against exiftool -csv -r on today's office documents as users have them
// (see ModernDocuments.h): .docx/.xlsx/.pptx and .odt/.ods/.odp with long property sets,
// a package laid out as Word saves it, and PDFs (1,000 pages, the same with object streams,
// one page, one with an appended update). The set holds COPIES files, each kind in its own
// folder below a folder per format; each kind's folder is timed alone, a format's figure is
// the sum of its kinds' (exiftool takes 10 to 100 ms a file here, so timing the formats'
// folders again would double the run), then the whole set. Both programs run as whole processes
// and are timed alike (one warm-up, then the best of three); both are asked for all 41
// columns' worth of tags, and before the figures count each program's lines that carry
// the document's title, so that a side that read nothing shows. Target: at least 50 times
// exiftool's throughput on every format.
//
// The second part is ours alone: quillfen-export's peak resident size over 10,000 and
// 100,000 found files (hard links to the smaller documents, in a mix), side by side.
//
//   build/bin/bench_modern_documents [FOLDER] [COPIES]
// FOLDER keeps the originals, the set and the linked folders between runs (made when
// missing; default: a temporary folder); COPIES defaults to 1000. Needs exiftool,
// LibreOffice's soffice (writer, calc, impress) and qpdf.
#include "CopySets.h"
#include "ModernDocuments.h"
#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>

using namespace ProcessTiming;

namespace {

// The kinds of file, and how many of every 19 files are of each.
struct Kind
{
    const char *original;
    int share;
};
const Kind kinds[] = {
    {"report.docx", 2}, {"word.docx", 3}, {"report.odt", 2}, {"budget.xlsx", 1}, {"excel.xlsx", 2}, {"budget.ods", 1},
    {"slides.pptx", 1}, {"slides.odp", 1}, {"big.pdf", 1}, {"big-objstm.pdf", 1}, {"small.pdf", 3},
    {"incremental.pdf", 1},
};

// The files linked many times over for the memory part: every kind but the big PDFs, whose
// reading time would only lengthen the run.
const char *const linkedKinds[] = {"report.docx", "word.docx",  "report.odt", "budget.xlsx", "excel.xlsx",
                                   "budget.ods",  "slides.pptx", "slides.odp", "small.pdf",  "incremental.pdf"};

QString formatOf(const QString &original)
{
    return QFileInfo(original).suffix();
}

// set/<format>/<base>-<format>/00000-<original>
QString kindFolder(const QString &set, const QString &original)
{
    const QFileInfo info(original);
    return QStringLiteral("%1/%2/%3-%2").arg(set, info.suffix(), info.completeBaseName());
}

// count files as hard links to the linked kinds in turn, 1,000 to a folder as a user's
// folders hold them; a file system allows some 65,000 links to one file, so the mix of
// ten keeps well below that.
bool makeLinks(const QString &originals, const QString &folder, int count)
{
    const int kindCount = int(sizeof linkedKinds / sizeof *linkedKinds);
    for (int i = 0; i < count; ++i) {
        const QString sub = QStringLiteral("%1/%2").arg(folder).arg(i / 1000, 3, 10, QLatin1Char('0'));
        if (i % 1000 == 0)
            QDir().mkpath(sub);
        const QString original = QLatin1String(linkedKinds[i % kindCount]);
        const QString target = QStringLiteral("%1/%2-%3").arg(sub).arg(i, 6, 10, QLatin1Char('0')).arg(original);
        if (QFile::exists(target))
            continue;
        if (::link(QFile::encodeName(originals + QLatin1Char('/') + original).constData(),
                   QFile::encodeName(target).constData()) != 0) {
            std::perror(qPrintable(target));
            return false;
        }
    }
    return true;
}

// exiftool's options of the older benchmarks, and the names these formats give the same
// facts (OOXML and OpenDocument properties, a PDF's Info dictionary).
QStringList exiftoolCommand(const QString &exe, const QString &folder)
{
    QStringList command = exiftool(exe, folder);
    command.removeLast();
    command << strings({"-Creator", "-Description", "-Application", "-AppVersion", "-LinksUpToDate", "-Producer",
                        "-Keyword", "-Initial-creator", "-Generator", "-Editing-cycles", "-Editing-duration",
                        "-Creation-date", "-Date", "-Document-statistic*"})
            << folder;
    return command;
}

qint64 linesWith(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 count = 0;
    while (!file.atEnd()) {
        if (file.readLine().contains(text))
            ++count;
    }
    return count;
}

struct Compared
{
    Measured ours, peer;
    int processes = 0;                          // runs of each program the times add up
    qint64 files = 0, peerRows = 0;
    qint64 oursTitled = -1, peerTitled = -1;   // lines carrying the expected title, when one is expected
};

Compared compare(const QString &tool, const QString &exif, const QString &folder, const QString &out,
                 const QString &title = QString())
{
    Compared c;
    c.processes = 1;
    c.ours = timed({tool, QStringLiteral("-r"), folder}, out);
    c.files = lineCount(out) - 1;
    if (!title.isEmpty())
        c.oursTitled = linesWith(out, title.toUtf8());
    c.peer = timed(exiftoolCommand(exif, folder), out);
    c.peerRows = lineCount(out) - 1;
    if (!title.isEmpty())
        c.peerTitled = linesWith(out, title.toUtf8());
    return c;
}

// Each program's start-up alone, so that a row's ratio can also be read without it: in a
// folder of a hundred files quillfen-export's start-up is most of its time.
struct StartUps
{
    double ours = 0, peer = 0;
};

// "-" when the time left after the start-ups is within the noise.
QByteArray netRatio(const Compared &c, const StartUps &startUps)
{
    const double ours = c.ours.seconds - c.processes * startUps.ours;
    const double peer = c.peer.seconds - c.processes * startUps.peer;
    if (ours < 0.002 || peer <= 0)
        return QByteArrayLiteral("-");
    return QByteArray::number(peer / ours, 'f', 1) + 'x';
}

void printRow(const QString &name, const Compared &c, const StartUps &startUps)
{
    std::printf("%-22s %6lld %12.1f %12.1f %7.1fx %8s", qPrintable(name), c.files, c.ours.seconds * 1e6 / c.files,
                c.peer.seconds * 1e6 / c.files, c.peer.seconds / c.ours.seconds, netRatio(c, startUps).constData());
    if (c.oursTitled >= 0)
        std::printf("   %5lld/%-5lld %5lld/%-5lld", c.oursTitled, c.files, c.peerTitled, c.peerRows);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QElapsedTimer wall;
    wall.start();
    const QString tool = quillfenExport();
    const QString exif = exiftoolOrSay();
    if (exif.isEmpty())
        return 1;
    QTemporaryDir temporary;
    const QString root = app.arguments().value(1, temporary.path());
    const int copies = app.arguments().value(2, QStringLiteral("1000")).toInt();
    const QString originals = root + QStringLiteral("/originals");
    const QString set = root + QStringLiteral("/set-%1").arg(copies);
    if (!QFile::exists(originals + QStringLiteral("/incremental.pdf"))) {
        std::printf("making the original files in %s ...\n", qPrintable(originals));
        if (!ModernDocuments::makeOriginals(originals))
            return 1;
    }
    const auto folderOf = [&set](const QString &source) -> QString { return kindFolder(set, QFileInfo(source).fileName()); };
    if (!CopySets::makeKindSet(originals, copies, kinds, folderOf, CopySets::Copies::Files))
        return 1;
    std::printf("originals:\n");
    for (const Kind &kind : kinds) {
        std::printf("  %-18s %9lld bytes\n", kind.original,
                    QFileInfo(originals + QLatin1Char('/') + QLatin1String(kind.original)).size());
    }

    const QString out = temporary.filePath(QStringLiteral("out.txt"));
    std::printf("every time below: %s; all 41 columns\n", timing);
    const QString empty = temporary.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    StartUps startUps;
    startUps.ours = timed({tool, QStringLiteral("-r"), empty}, out).seconds;
    startUps.peer = timed({exif, QStringLiteral("-ver")}).seconds;
    std::printf("start-up alone, in every row's time: quillfen-export (an empty folder) %.3f s, exiftool (-ver) %.3f s\n"
                "net: the ratio with each program's start-ups taken off its time\n"
                "titles: lines with the document's title, quillfen-export / exiftool\n",
                startUps.ours, startUps.peer);
    std::printf("%-22s %6s %12s %12s %8s %8s   %11s %11s\n", "kind", "files", "ours us/file", "exif us/file", "ratio",
                "net", "titles ours", "exif");
    QMap<QString, Compared> formats;
    for (const Kind &kind : kinds) {
        const QString original = QLatin1String(kind.original);
        const QString folder = kindFolder(set, original);
        const Compared c = compare(tool, exif, folder, out, ModernDocuments::titleOf(original));
        printRow(QFileInfo(folder).fileName(), c, startUps);
        Compared &format = formats[formatOf(original)];
        ++format.processes;
        format.ours.seconds += c.ours.seconds;
        format.peer.seconds += c.peer.seconds;
        format.files += c.files;
    }
    std::printf("\nper format: the sums of its kinds' rows above (target: at least 50x)\n");
    std::printf("%-22s %6s %12s %12s %8s %8s\n", "format", "files", "ours us/file", "exif us/file", "ratio", "net");
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        printRow(it.key(), it.value(), startUps);
    const Compared all = compare(tool, exif, set, out);
    std::printf("\nwhole set: %lld files, quillfen-export %.3f s (%.0f files/s, peak %ld KB), exiftool %.2f s "
                "(%.0f files/s, %lld rows)\n",
                all.files, all.ours.seconds, all.files / all.ours.seconds, all.ours.peakKb, all.peer.seconds,
                all.files / all.peer.seconds, all.peerRows);
    std::printf("throughput ratio quillfen-export / exiftool: %.1fx (target: at least 50x); net of start-ups: %s\n",
                all.peer.seconds / all.ours.seconds, netRatio(all, startUps).constData());

    // Memory: ours alone. One warm-up (the walk's inodes in the cache), then one measured run.
    std::printf("\nmemory of quillfen-export -r over hard links to the documents above but the big PDFs\n");
    std::printf("%-8s %10s %10s %12s %12s\n", "found", "lines", "peak KB", "seconds", "us/file");
    long peaks[2] = {0, 0};
    const int counts[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        const QString folder = root + QStringLiteral("/links-%1").arg(counts[i]);
        if (!makeLinks(originals, folder, counts[i]))
            return 1;
        const QStringList command{tool, QStringLiteral("-r"), folder};
        measure(command, out);
        const Measured m = measure(command, out);
        peaks[i] = m.peakKb;
        std::printf("%-8d %10lld %10ld %12.3f %12.1f\n", counts[i], lineCount(out) - 1, m.peakKb, m.seconds,
                    m.seconds * 1e6 / counts[i]);
    }
    std::printf("peak growth from 10,000 to 100,000 files: %ld KB (%.0f bytes a found file), x%.2f\n",
                peaks[1] - peaks[0], (peaks[1] - peaks[0]) * 1024.0 / 90000, double(peaks[1]) / peaks[0]);
    std::printf("\nbenchmark wall time: %.0f s\n", wall.elapsed() / 1000.0);
    return 0;
}
