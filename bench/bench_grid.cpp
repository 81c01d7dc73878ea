// How the results grid takes a page of 10,000 rows of 42 columns, against Qt's stock
// QTreeWidget filled with the same texts: load (rows written while the grid is hidden, as a
// page load does), first paint after showing, scrolling to the end, a sort, fitting the
// columns, and clearing. Prints milliseconds and the ratio peer / ours.
//
//   xvfb-run -a build/bin/bench_grid [rows]     (or QT_QPA_PLATFORM=offscreen)
#include "metadata/ResultColumns.h"
#include "platform/gui/ResultsGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

// Columns 1 and 5 to 9 get file-like texts, other columns below 33 get "value row-column", and
// columns 33 and up stay empty. For row 12, column 6 gives "12 KB" with the number right-aligned
// in a width of 7.
QString cellText(int row, int k)
{
    switch (k) {
    case 1: return QStringLiteral("file%1.doc").arg(row);
    case 5: return QStringLiteral("/home/user/documents/project/file%1.doc").arg(row);
    case 6: return QStringLiteral("%1 KB").arg(row % 977, 7);
    case 7: case 8: case 9: return QStringLiteral("08/29/2003 08:28 PM");
    default: return k < 33 ? QStringLiteral("value %1-%2").arg(row).arg(k) : QString();
    }
}

// Runs the work once and returns its wall time in milliseconds (nanoseconds / 1e6), the unit every
// figure is printed in.
double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// One field per timed step, in the same order as the names and arrays in main.
struct Figures { double load, show, scroll, sort, fit, clear; };

// Each step after the load ends in repaint(), so painting is inside that step's time, not deferred
// to a later event.
Figures ours(int rows)
{
    ResultsGrid view;
    view.resize(1200, 700);
    GridModel &grid = view.grid();
    AddColumnHeaders(grid);
    Figures f{};
    view.hide();
    f.load = timed([&] {
        for (int r = 0; r < rows; ++r) {
            // Built whole and appended, as the row builder does; the Url column's look is
            // the column's (AddColumnHeaders).
            GridModel::Row row;
            row.key = QStringLiteral("/home/user/documents/project/file%1.doc").arg(r);
            row.text = QStringLiteral("file%1").arg(r);
            // The loop fills columns 1 to 40 into indices 0 to 39, so the 41st cell keeps its
            // default.
            row.cells.resize(41);
            for (int k = 1; k <= 40; ++k)
                row.cells[size_t(k - 1)].text = cellText(r, k);
            // Index 5 holds column 6, the size text. Its tag is the number zero-padded to 8
            // digits, e.g. 42 becomes 00000042, so comparing tags as text orders them as numbers.
            row.cells[5].tag = QString::number(r % 977).rightJustified(8, QLatin1Char('0'));
            grid.appendRow(std::move(row));
        }
    });
    // processEvents() lets the show and layout events run first, so the forced repaint is the
    // first paint and falls inside the timing.
    f.show = timed([&] { view.show(); QApplication::processEvents(); view.repaint(); });
    f.scroll = timed([&] {
        // Moving to the scroll bar's maximum brings the last rows into view.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.repaint();
    });
    f.sort = timed([&] {
        grid.setSortKey(6);
        grid.setSortOrder(GridModel::Descending);
        grid.setSorted(true);
        view.repaint();
    });
    f.fit = timed([&] {
        for (int section = 0; section < grid.columns(); ++section)
            view.fitColumnToContents(section);
        view.repaint();
    });
    f.clear = timed([&] { grid.clearRows(); view.repaint(); });
    return f;
}

Figures peer(int rows)
{
    QTreeWidget view;
    view.resize(1200, 700);
    view.setColumnCount(42);
    view.setHeaderLabels(ResultColumns::headerTexts());
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    Figures f{};
    view.hide();
    f.load = timed([&] {
        QFont bold = view.font();
        bold.setBold(true);
        for (int r = 0; r < rows; ++r) {
            auto *item = new QTreeWidgetItem(&view);
            item->setText(0, QStringLiteral("file%1").arg(r));
            for (int k = 1; k <= 40; ++k)
                item->setText(k, cellText(r, k));
            item->setData(6, Qt::UserRole, QString::number(r % 977).rightJustified(8, QLatin1Char('0')));
            // Column 5's bold blue look is set on every item, inside the timed load.
            item->setFont(5, bold);
            item->setForeground(5, QColor(0, 0, 255));
        }
    });
    f.show = timed([&] { view.show(); QApplication::processEvents(); view.repaint(); });
    f.scroll = timed([&] {
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.repaint();
    });
    // Column 6 descending, the same column and order that ours sorts by.
    f.sort = timed([&] { view.sortItems(6, Qt::DescendingOrder); view.repaint(); });
    f.fit = timed([&] {
        for (int c = 0; c < 41; ++c)
            view.resizeColumnToContents(c);
        view.repaint();
    });
    f.clear = timed([&] { view.clear(); view.repaint(); });
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // A small run of 200 rows loads fonts and styles first, so that one-time cost is in neither
    // side's figures.
    ours(200);   // warm up fonts and styles
    const Figures a = ours(rows);
    const Figures b = peer(rows);
    std::printf("results grid, %d rows x 42 columns (ms; ratio = QTreeWidget / ours, above 1 is faster)\n", rows);
    std::printf("%-8s %10s %12s %7s\n", "step", "ours", "QTreeWidget", "ratio");
    const char *names[] = {"load", "show", "scroll", "sort", "fit", "clear"};
    const double ao[] = {a.load, a.show, a.scroll, a.sort, a.fit, a.clear};
    const double bo[] = {b.load, b.show, b.scroll, b.sort, b.fit, b.clear};
    double ta = 0, tb = 0;
    for (int i = 0; i < 6; ++i) {
        // The ratio is peer over ours: for 20 ms ours and 50 ms peer it prints 2.50, and any ratio
        // above 1 means ours was faster.
        std::printf("%-8s %10.1f %12.1f %7.2f\n", names[i], ao[i], bo[i], bo[i] / ao[i]);
        ta += ao[i];
        tb += bo[i];
    }
    // The totals add all six steps, so the total ratio weighs each step by its time, not equally.
    std::printf("%-8s %10.1f %12.1f %7.2f\n", "total", ta, tb, tb / ta);
    return 0;
}
