#include "core/FileNameBytes.h"
#include "metadata/ResultColumns.h"
#include "metadata/FileRecord.h"
#include "metadata/RowBuilder.h"
#include "platform/FileFacts.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ResultsGrid.h"
#include "results/gui/SortCommand.h"
#include "shell/gui/FrmMainUi.h"

#include "support/Strings.h"
#include "support/WindowParts.h"
#include "support/WindowTest.h"

#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Sample
{
    QString name;
    int bytes;
    QDateTime modified;
};

} // namespace

Q_DECLARE_METATYPE(QList<Sample>)

class TestSortCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    std::unique_ptr<QTemporaryDir> m_tree;
    std::unique_ptr<WindowParts> m_w;
    std::unique_ptr<SortCommand> m_sort;

    ResultsGrid &view() { return *m_w->ui.lvwFileList; }
    GridModel &grid() { return view().grid(); }

    // A row built from a real file, as a search builds it.
    void addFile(const Sample &sample)
    {
        const QString path = m_tree->filePath(sample.name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(QByteArray(sample.bytes, 'x')) == sample.bytes);
        QVERIFY(f.flush());   // a write after the time would set it again
        if (sample.modified.isValid())
            QVERIFY(f.setFileTime(sample.modified, QFileDevice::FileModificationTime));
        f.close();
        const FileRecord record = readFileRecord(FileNameBytes::encoded(path), RecordNeeds::everything());
        QVERIFY(record.hasFacts);
        AddGeneral(grid(), record, 0);
    }
    // A row written straight into the grid: its name and one cell's text and key.
    void addRow(const QString &name, int k, const QString &text, const QString &key)
    {
        const int row = grid().addRow(QStringLiteral("/t/") + name, name);
        grid().setCellText(row, ResultColumns::Name, name);
        grid().setCellText(row, k, text);
        grid().setCellTag(row, k, key);
    }
    // A real click on header n (1-based), scrolled into view first.
    void clickHeader(int n)
    {
        QHeaderView *header = view().header();
        view().horizontalScrollBar()->setValue(header->sectionPosition(n - 1));
        const QPoint at(header->sectionViewportPosition(n - 1) + header->sectionSize(n - 1) / 2,
                        header->height() / 2);
        QVERIFY(header->viewport()->rect().contains(at));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList names()
    {
        QStringList list;
        for (int row = 0; row < grid().rows(); ++row)
            list << grid().cellText(row, ResultColumns::Name);
        return list;
    }
    // The header marks as "n:mark" for every marked header.
    QStringList marks()
    {
        QStringList list;
        for (int n = 1; n <= grid().columns(); ++n) {
            if (grid().columnIcon(n) != 0)
                list << QStringLiteral("%1:%2").arg(n).arg(grid().columnIcon(n));
        }
        return list;
    }
    bool workingColumnEmpty()
    {
        for (int row = 0; row < grid().rows(); ++row) {
            if (!grid().cellText(row, ResultColumns::WorkingCell).isEmpty())
                return false;
        }
        return true;
    }
    static QString mark(int n, int icon) { return QStringLiteral("%1:%2").arg(n).arg(icon); }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        m_tree = std::make_unique<QTemporaryDir>();
        m_w = std::make_unique<WindowParts>();
        m_sort = std::make_unique<SortCommand>(view());
        QVERIFY(m_w->show());
        view().show();   // as a run leaves it
    }
    void cleanup()
    {
        m_sort.reset();
        m_w.reset();
        m_tree.reset();
    }

    // Two clicks on one header: its true order, then the reverse; the first is ascending.
    void trueOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<Sample>>("samples");
        QTest::addColumn<QStringList>("ascending");
        const QDateTime noon(QDate(2004, 6, 1), QTime(12, 0));
        // "10 KB" comes before "9 KB" as text.
        QTest::newRow("Size") << ResultColumns::Size + 1
                              << QList<Sample>{{QStringLiteral("ten.txt"), 10 * 1024, noon},
                                               {QStringLiteral("nine.txt"), 9 * 1024, noon},
                                               {QStringLiteral("tiny.txt"), 100, noon}}
                              << strings("tiny.txt", "nine.txt", "ten.txt");
        // "01/05/2004" comes before "12/31/2003" as text.
        QTest::newRow("Modified across years")
            << ResultColumns::Modified + 1
            << QList<Sample>{{QStringLiteral("new.txt"), 1, QDateTime(QDate(2004, 1, 5), QTime(9, 0))},
                             {QStringLiteral("old.txt"), 1, QDateTime(QDate(2003, 12, 31), QTime(23, 0))},
                             {QStringLiteral("later.txt"), 1, QDateTime(QDate(2004, 1, 5), QTime(21, 0))}}
            << strings("old.txt", "new.txt", "later.txt");
        QTest::newRow("Name, ignoring case")
            << ResultColumns::Name + 1
            << QList<Sample>{{QStringLiteral("b.txt"), 1, noon}, {QStringLiteral("C.txt"), 1, noon},
                             {QStringLiteral("a.txt"), 1, noon}}
            << strings("a.txt", "b.txt", "C.txt");
        QTest::newRow("Title, the row text") << 1
                                             << QList<Sample>{{QStringLiteral("y.txt"), 1, noon},
                                                              {QStringLiteral("x.txt"), 1, noon}}
                                             << strings("x.txt", "y.txt");
    }
    void trueOrder()
    {
        QFETCH(int, column);
        QFETCH(QList<Sample>, samples);
        QFETCH(QStringList, ascending);
        for (const Sample &s : samples)
            addFile(s);

        clickHeader(column);
        QCOMPARE(names(), ascending);
        QCOMPARE(marks(), QStringList{mark(column, 1)});
        QVERIFY(workingColumnEmpty());
        QVERIFY(grid().isSorted());

        clickHeader(column);
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(names(), descending);
        QCOMPARE(marks(), QStringList{mark(column, 2)});
        QVERIFY(workingColumnEmpty());
    }

    // The direction turns on every click, whichever header: Name ascending, then Size
    // descending, with only the last header marked. The marks are the program's own.
    void directionAlternatesAcrossColumns()
    {
        const QDateTime noon(QDate(2004, 6, 1), QTime(12, 0));
        addFile({QStringLiteral("b.txt"), 3 * 1024, noon});
        addFile({QStringLiteral("a.txt"), 1024, noon});
        addFile({QStringLiteral("c.txt"), 2 * 1024, noon});
        const int name = ResultColumns::Name + 1, size = ResultColumns::Size + 1;

        clickHeader(name);
        QCOMPARE(names(), strings("a.txt", "b.txt", "c.txt"));
        QCOMPARE(marks(), QStringList{mark(name, 1)});
        clickHeader(size);
        QCOMPARE(names(), strings("b.txt", "c.txt", "a.txt"));
        QCOMPARE(marks(), QStringList{mark(size, 2)});
        clickHeader(name);
        QCOMPARE(names(), strings("a.txt", "b.txt", "c.txt"));
        QCOMPARE(marks(), QStringList{mark(name, 1)});

        const QIcon shown = grid().headerData(name - 1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
        QVERIFY(!shown.isNull());
        QVERIFY(grid().headerData(size - 1, Qt::Horizontal, Qt::DecorationRole).isNull());
    }

    // Page Count has keys only in document rows. A plain file listed last once made the
    // column sort as text (10 before 9); rows without a key now sort as empty keys.
    void keysDecidedFromEveryRow_data()
    {
        QTest::addColumn<bool>("plainLast");
        QTest::newRow("plain file last") << true;
        QTest::newRow("document last") << false;
    }
    void keysDecidedFromEveryRow()
    {
        QFETCH(bool, plainLast);
        const int k = ResultColumns::PageCount;
        // Sorted mode on before the rows come, so they stay in the order added.
        clickHeader(k + 1);
        if (!plainLast)
            addRow(QStringLiteral("plain.txt"), k, QString(), QString());
        addRow(QStringLiteral("ten.doc"), k, QStringLiteral("10"), QStringLiteral("00000010"));
        addRow(QStringLiteral("nine.doc"), k, QStringLiteral("9"), QStringLiteral("00000009"));
        if (plainLast)
            addRow(QStringLiteral("plain.txt"), k, QString(), QString());

        clickHeader(k + 1);
        QCOMPARE(names(), strings("plain.txt", "nine.doc", "ten.doc"));
        clickHeader(k + 1);
        QCOMPARE(names(), strings("ten.doc", "nine.doc", "plain.txt"));
        QVERIFY(workingColumnEmpty());
    }

    // A column without any key still sorts by its texts.
    void columnWithoutKeysSortsByText()
    {
        const int k = ResultColumns::Author;
        addRow(QStringLiteral("1.doc"), k, QStringLiteral("zoe"), QString());
        addRow(QStringLiteral("2.doc"), k, QStringLiteral("Adam"), QString());
        addRow(QStringLiteral("3.doc"), k, QStringLiteral("mia"), QString());
        clickHeader(k + 1);
        QCOMPARE(names(), strings("2.doc", "3.doc", "1.doc"));
    }

    // A value with line breaks sorted to the top shows on one line: with rows of one
    // height, it would otherwise make every row of the page two lines high.
    void lineBreaksShownOnOneLine()
    {
        const int k = ResultColumns::Comments;
        addRow(QStringLiteral("1.doc"), k, QStringLiteral("plain"), QString());
        addRow(QStringLiteral("2.doc"), k, QStringLiteral("First line\r\nSecond line\nThird"), QString());
        const int oneLine = view().visualRect(view().model()->index(0, 0)).height();
        clickHeader(k + 1);
        QCOMPARE(grid().rowText(0), QStringLiteral("2.doc"));
        QCOMPARE(view().model()->index(0, k).data().toString(), QStringLiteral("First line Second line Third"));
        QCOMPARE(grid().cellText(0, k), QStringLiteral("First line\r\nSecond line\nThird"));
        QCOMPARE(view().visualRect(view().model()->index(1, 0)).height(), oneLine);
    }

    // With fewer than two rows a click only takes the marks away.
    void fewerThanTwoRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("one row") << 1;
    }
    void fewerThanTwoRows()
    {
        QFETCH(int, rows);
        const QDateTime noon(QDate(2004, 6, 1), QTime(12, 0));
        addFile({QStringLiteral("a.txt"), 1, noon});
        addFile({QStringLiteral("b.txt"), 2, noon});
        clickHeader(ResultColumns::Name + 1);
        QCOMPARE(marks(), QStringList{mark(ResultColumns::Name + 1, 1)});
        grid().clearRows();
        for (int i = 0; i < rows; ++i)
            addFile({QStringLiteral("only.txt"), 1, noon});
        const GridModel::Order before = grid().sortOrder();

        clickHeader(ResultColumns::Size + 1);
        QCOMPARE(marks(), QStringList{});
        QCOMPARE(grid().sortOrder(), before);
        QCOMPARE(grid().rows(), rows);
        QVERIFY(workingColumnEmpty());
    }
};

QTEST_MAIN(TestSortCommand)
#include "TestSortCommand.moc"
