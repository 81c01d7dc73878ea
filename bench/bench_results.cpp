// Sorting and highlighting a page of 10,000 real rows (AddGeneral over a mixed folder of
// plain files, documents and images): a header click on Size (sorted by its keys), on Name
// (by its texts), and a highlight of one extension, each through the window's own commands
// and followed by a repaint. The peer is Qt's stock QTreeWidget holding the same texts, with
// the Size keys as the Size column's sort text, sorted by the same column, and selecting
// the same rows one call per row.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_results [rows]
#include "BenchFiles.h"

#include "core/FileNameBytes.h"
#include "metadata/ResultColumns.h"
#include "metadata/FileRecord.h"
#include "metadata/RowBuilder.h"
#include "platform/FileFacts.h"
#include "platform/gui/ResultsGrid.h"
#include "results/ExtensionRows.h"
#include "results/gui/SelectionCommands.h"
#include "results/gui/SortCommand.h"
#include "shell/gui/FrmMainUi.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Sorts by the Size key while showing the size text, as our grid does through its
// working column.
class KeyedItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget()->sortColumn();
        const QVariant a = data(column, Qt::UserRole), b = other.data(column, Qt::UserRole);
        if (a.isValid() || b.isValid())
            return a.toString() < b.toString();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

struct Figures
{
    double size = 0, name = 0, highlight = 0;
    int selected = 0;
};

Figures ours(const QStringList &paths, const QString &extension)
{
    QMainWindow window;
    FrmMainUi ui;
    ui.setupUi(&window);
    window.resize(1200, 700);
    ResultsGrid &view = *ui.lvwFileList;
    view.setGeometry(0, 0, 1200, 600);
    GridModel &grid = view.grid();
    AddColumnHeaders(grid);
    for (const QString &path : paths) {
        const FileRecord record = readFileRecord(FileNameBytes::encoded(path), RecordNeeds::everything());
        if (record.hasFacts)
            AddGeneral(grid, record, 2);
    }
    view.show();
    window.show();
    QApplication::processEvents();
    SortCommand sort(view);
    SelectionCommands selection(ui, sort);
    ui.cboExt->addItem(extension);

    Figures f;
    f.size = BenchFiles::bestSeconds([&] {
        sort.lvwFileList_ColumnClick(ResultColumns::Size + 1);
        view.repaint();
    });
    f.name = BenchFiles::bestSeconds([&] {
        sort.lvwFileList_ColumnClick(ResultColumns::Name + 1);
        view.repaint();
    });
    f.highlight = BenchFiles::bestSeconds([&] {
        selection.cboExt_Click(extension);
        view.repaint();
    });
    f.selected = view.selectionModel()->selectedRows().size();
    return f;
}

Figures peer(const QStringList &paths, const QString &extension)
{
    // The same texts and keys as ours, copied from a grid built the same way.
    GridModel source;
    AddColumnHeaders(source);
    for (const QString &path : paths) {
        const FileRecord record = readFileRecord(FileNameBytes::encoded(path), RecordNeeds::everything());
        if (record.hasFacts)
            AddGeneral(source, record, 2);
    }
    QTreeWidget view;
    view.resize(1200, 600);
    view.setColumnCount(ResultColumns::ColumnCount);
    view.setHeaderLabels(ResultColumns::headerTexts());
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int row = 0; row < source.rows(); ++row) {
        auto *item = new KeyedItem(&view);
        item->setText(0, source.rowText(row));
        for (int k = 1; k < ResultColumns::ColumnCount - 1; ++k)
            item->setText(k, source.cellText(row, k));
        item->setData(ResultColumns::Size, Qt::UserRole, source.cellTag(row, ResultColumns::Size));
    }
    view.show();
    QApplication::processEvents();

    Figures f;
    Qt::SortOrder order = Qt::AscendingOrder;
    auto sortBy = [&](int column) {
        view.sortItems(column, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        view.repaint();
    };
    f.size = BenchFiles::bestSeconds([&] { sortBy(ResultColumns::Size); });
    f.name = BenchFiles::bestSeconds([&] { sortBy(ResultColumns::Name); });
    f.highlight = BenchFiles::bestSeconds([&] {
        view.sortItems(ResultColumns::Extension, order);
        QTreeWidgetItem *last = nullptr;
        for (int row = 0; row < view.topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = view.topLevelItem(row);
            const bool match = ExtensionRows::matches(item->text(ResultColumns::Extension), extension);
            item->setSelected(match);
            if (match)
                last = item;
        }
        if (last)
            view.scrollToItem(last);
        view.repaint();
    });
    f.selected = int(view.selectedItems().size());
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    const QStringList paths = BenchFiles::makeMixedFolder(dir.path(), count);
    const QString extension = QStringLiteral("Jpg");

    const Figures a = ours(paths, extension);
    const Figures b = peer(paths, extension);
    if (a.selected != b.selected) {
        std::fprintf(stderr, "ours selected %d rows, the peer %d: no comparison\n", a.selected, b.selected);
        return 1;
    }
    std::printf("results grid, %d rows of a mixed folder, %d rows of %s (%s; ms; ratio = QTreeWidget / ours)\n",
                count, a.selected, qPrintable(extension), BenchFiles::timingNote());
    std::printf("%-22s %9s %12s %7s\n", "step", "ours", "QTreeWidget", "ratio");
    const char *names[] = {"sort by Size (keys)", "sort by Name (texts)", "highlight one ext."};
    const double ao[] = {a.size, a.name, a.highlight};
    const double bo[] = {b.size, b.name, b.highlight};
    for (int i = 0; i < 3; ++i)
        std::printf("%-22s %9.2f %12.2f %7.2f\n", names[i], ao[i] * 1e3, bo[i] * 1e3, bo[i] / ao[i]);
    return 0;
}
