// The longest time the window goes without handling its events while a search loads a
// page of 10,000 rows (mixed plain files, documents and images): Stop must answer at once,
// so the target is at most 50 ms. Also prints the time the page load took.
//
//   xvfb-run -a build/bin/bench_pageload [rows]     (or QT_QPA_PLATFORM=offscreen)
//
// With a FOLDER (a tree on a file server, e.g. through ../shared/tools/on-latency-mount.sh
// as bench/network-drive.sh serves it), the search walks that folder and its subfolders
// with pages of 100 rows, and the load of a page of 100 rows (Next) is timed on its own:
// the time the window takes to show a page once the walk has ended. Target: 0.5 s at 1 ms.
//
//   build/bin/bench_pageload 0 FOLDER
#include "core/LocalZone.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/ProgramFolder.h"
#include "search/gui/SearchRun.h"
#include "app/gui/FrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    // As the program starts: the zone read once, not at every local time.
    LocalZone::readOncePerRun();
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir tree;
    QTemporaryDir programFolder;
    ProgramFolder::setOverride(programFolder.path());
    const QStringList samples = {QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/documents/lo-writer.doc"),
                                 QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/images/jpeg-640x480.jpg"),
                                 QStringLiteral(QUILLFEN_SOURCE_DIR "/tests/data/images/tiff-3pages.tif")};
    // A third plain files; the rest the three samples in turn (the document's rows are
    // the dearest to build, so a page without them would flatter the figure).
    int copies[3] = {0, 0, 0};
    int plain = 0;
    for (int i = 0; i < rows; ++i) {
        const QString target = QStringLiteral("%1/%2").arg(tree.path()).arg(i, 6, 10, QLatin1Char('0'));
        if (i % 3 == 0) {
            QFile f(target + QStringLiteral(".txt"));
            f.open(QIODevice::WriteOnly);
            f.write("plain");
            ++plain;
        } else {
            const int which = (i - i / 3 - 1) % int(samples.size());
            const QString sample = samples.at(which);
            if (QFile::copy(sample, target + sample.mid(sample.lastIndexOf(QLatin1Char('.')))))
                ++copies[which];
        }
    }
    std::printf("files: %d plain, %d documents, %d JPEG images, %d TIFF images\n", plain, copies[0], copies[1],
                copies[2]);

    if (argc > 2) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        FrmMain window({});
        window.show();
        window.ui().chkRecursive->setChecked(true);
        window.ui().dirSource->setPath(folder);
        window.ui().txtSearchPath->setText(folder);
        window.ui().cboLimit->setCurrentText(QStringLiteral("100"));
        window.ui().cboSearchCriteria->setEditText(QStringLiteral("*.*"));
        QElapsedTimer timer;
        timer.start();
        window.searchRun().Start();
        std::printf("search and first page: %d rows in %.2f s\n", window.ui().lvwFileList->grid().rows(),
                    timer.nsecsElapsed() / 1e9);
        timer.start();
        window.searchRun().Next();
        std::printf("next page: %d rows in %.3f s (target: at most 0.5 s)\n", window.ui().lvwFileList->grid().rows(),
                    timer.nsecsElapsed() / 1e9);
        std::printf("longest gap between two hand-overs to the window: %.1f ms\n",
                    window.searchRun().longestYieldGapNs() / 1e6);
        return 0;
    }

    FrmMain window({});
    window.show();
    window.ui().chkRecursive->setChecked(true);
    window.ui().dirSource->setPath(tree.path());
    window.ui().chkRecursive->setChecked(false);
    window.ui().txtSearchPath->setText(tree.path());
    window.ui().cboLimit->setCurrentText(QStringLiteral("10000"));
    window.ui().cboSearchCriteria->setEditText(QStringLiteral("*.*"));

    QElapsedTimer timer;
    timer.start();
    window.searchRun().Start();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("search and first page: %d rows in %.2f s (%.0f rows/s)\n", window.ui().lvwFileList->grid().rows(),
                seconds, window.ui().lvwFileList->grid().rows() / seconds);
    std::printf("longest gap between two hand-overs to the window: %.1f ms (target: at most 50 ms)\n",
                window.searchRun().longestYieldGapNs() / 1e6);
    return 0;
}
