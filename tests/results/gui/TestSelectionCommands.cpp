#include "metadata/ResultColumns.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "results/ExtensionList.h"
#include "results/gui/SelectionCommands.h"
#include "results/gui/SortCommand.h"
#include "search/gui/SearchRun.h"
#include "shell/gui/FrmMainUi.h"

#include "support/Strings.h"
#include "support/WindowParts.h"
#include "support/WindowTest.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestSelectionCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    std::unique_ptr<QTemporaryDir> m_tree;
    // The controls with the selection commands, the header-click sort they highlight with,
    // and the search that fills the grid.
    struct Parts
    {
        WindowParts w;
        SearchRun search{w.ui, w.state, w.scope, &w.window};
        SortCommand sort{*w.ui.lvwFileList};
        SelectionCommands selection{w.ui, sort};
    };
    std::unique_ptr<Parts> m_w;

    FrmMainUi &ui() { return m_w->w.ui; }
    ResultsGrid &view() { return *ui().lvwFileList; }
    GridModel &grid() { return view().grid(); }

    // Searches a folder holding these files (empty ones) with these patterns, through the
    // Start button, and fills the highlight list as the main window does after a search
    // (TestFrmMain checks that it does), so the grid and the list are what a search leaves.
    void search(const QStringList &files, const QString &patterns = QStringLiteral("*.*"))
    {
        for (const QString &name : files) {
            QFile f(m_tree->filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        m_w = std::make_unique<Parts>();
        QVERIFY(m_w->w.show());
        WindowTest::nameFolder(ui(), m_tree->path(), QStringLiteral("1000"), patterns);
        QTest::mouseClick(ui().cmdControl[0], Qt::LeftButton);
        QCOMPARE(grid().rows(), files.size());
        ui().cboExt->addItems(extensionEntries(grid()));
        ui().cboExt->setCurrentIndex(-1);
        QVERIFY(view().isVisible());
        Dialogs::clear();
    }
    QStringList entries()
    {
        QStringList list;
        for (int i = 0; i < ui().cboExt->count(); ++i)
            list << ui().cboExt->itemText(i);
        return list;
    }
    // Opens the highlight list with a click and picks the entry with the keys. (A click on
    // an entry right after the list opens is taken by the list as the end of the opening
    // click, so a scripted click would have to wait.)
    void choose(const QString &entry)
    {
        QComboBox *list = ui().cboExt;
        QTest::mouseClick(list, Qt::LeftButton);
        QTRY_VERIFY(list->view()->isVisible());
        const int i = list->findText(entry);
        QVERIFY2(i >= 0, qPrintable(entry));
        QTest::keyClick(list->view(), Qt::Key_Home);
        for (int down = 0; down < i; ++down)
            QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->view()->isVisible());
    }
    QStringList selectedNames()
    {
        QStringList names;
        for (int row : view().selectedRowIndexes())
            names << grid().cellText(row, ResultColumns::Name);
        names.sort();
        return names;
    }
    bool rowOnScreen(int row)
    {
        return view().viewport()->rect().contains(view().visualRect(grid().index(row, 0)));
    }
    // Opens the Edit menu from the menu bar, as the user does.
    QMenu *openEditMenu()
    {
        QMenuBar *bar = m_w->w.window.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(ui().Edit->menuAction()).center());
        if (!QTest::qWaitFor([&] { return ui().Edit->isVisible(); }))
            return nullptr;
        return ui().Edit;
    }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        m_tree = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        m_w.reset();
        m_tree.reset();
    }

    void highlight()
    {
        QStringList files = strings("a.doc", "b.DOC", "c.jpg", "e.doc", "noext");
        for (int i = 0; i < 40; ++i)
            files << QStringLiteral("t%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        search(files);
        QCOMPARE(entries(), strings("Doc", "Jpg", "Txt"));

        QTest::mouseClick(ui().chkSelectall, Qt::LeftButton);
        QCOMPARE(view().selectedRowIndexes().size(), files.size());
        ui().cmdControl[2]->setEnabled(false);
        const int extensionHeader = ResultColumns::Extension + 1;

        choose(QStringLiteral("Doc"));
        QCOMPARE(selectedNames(), strings("a.doc", "b.DOC", "e.doc"));
        QVERIFY(!ui().chkSelectall->isChecked());
        QVERIFY(ui().cmdControl[2]->isEnabled());
        QCOMPARE(grid().columnIcon(extensionHeader), 1);
        const QList<int> together = view().selectedRowIndexes();
        QCOMPARE(together.last() - together.first(), 2);

        // The entry the box now shows, picked again: the same rows, sorted the other way.
        QCOMPARE(ui().cboExt->currentText(), QStringLiteral("Doc"));
        choose(QStringLiteral("Doc"));
        QCOMPARE(selectedNames(), strings("a.doc", "b.DOC", "e.doc"));
        QCOMPARE(grid().columnIcon(extensionHeader), 2);

        // Ascending again the txt rows come last, below the window's height: the grid
        // scrolls down to the last of them.
        view().scrollToTop();
        choose(QStringLiteral("Txt"));
        const QList<int> txt = view().selectedRowIndexes();
        QCOMPARE(txt.size(), 40);
        QCOMPARE(txt.first(), 5);
        QCOMPARE(txt.last(), 44);
        QVERIFY(!rowOnScreen(0));
        QVERIFY(rowOnScreen(44));
        QCOMPARE(grid().columnIcon(extensionHeader), 1);
    }

    // The box acts on each change; on an empty grid it neither takes the focus nor enables
    // Export.
    void selectAllBox_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("three rows") << strings("a.txt", "b.doc", "c");
        QTest::newRow("empty grid") << QStringList{};
    }
    void selectAllBox()
    {
        QFETCH(QStringList, files);
        search(files);
        ui().cboSearchCriteria->setFocus();
        ui().cmdControl[2]->setEnabled(false);
        const bool rows = !files.isEmpty();

        QTest::mouseClick(ui().chkSelectall, Qt::LeftButton);
        QVERIFY(ui().chkSelectall->isChecked());
        QCOMPARE(view().selectedRowIndexes().size(), files.size());
        QCOMPARE(view().hasFocus(), rows);
        QCOMPARE(ui().cmdControl[2]->isEnabled(), rows);

        QTest::mouseClick(ui().chkSelectall, Qt::LeftButton);
        QVERIFY(!ui().chkSelectall->isChecked());
        QCOMPARE(view().selectedRowIndexes().size(), 0);
    }

    // Select All is offered only when there is a row; it checks the box (which selects)
    // and clears the count label.
    void editMenuSelectAll()
    {
        search({});
        QMenu *menu = openEditMenu();
        QVERIFY(menu);
        QVERIFY(!ui().SelectAll->isEnabled());
        QVERIFY(ui().Add->isEnabled());
        QVERIFY(ui().Delete1->isEnabled());
        menu->close();

        m_tree = std::make_unique<QTemporaryDir>();
        search(strings("a.txt", "b.txt"));
        ui().lblExporting->setText(QStringLiteral("Files Exported :  0"));
        menu = openEditMenu();
        QVERIFY(menu);
        QVERIFY(ui().SelectAll->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ui().SelectAll).center());
        QVERIFY(ui().chkSelectall->isChecked());
        QCOMPARE(view().selectedRowIndexes(), (QList<int>{0, 1}));
        QCOMPARE(ui().lblExporting->text(), QString());
    }

    // Opened on an empty list the highlight list offers the parts of the pattern text as
    // they stand; picking one on an empty grid selects nothing.
    void emptyListOffersThePatterns_data()
    {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("two patterns, kept as typed")
            << QStringLiteral("*.DOC, *.txt") << strings("*.DOC", " *.txt");
        QTest::newRow("one pattern") << QStringLiteral("*.jpg") << strings("*.jpg");
    }
    void emptyListOffersThePatterns()
    {
        QFETCH(QString, patterns);
        QFETCH(QStringList, offered);
        search({}, patterns);
        QCOMPARE(entries(), QStringList{});

        choose(offered.first());
        QCOMPARE(entries(), offered);
        QCOMPARE(view().selectedRowIndexes(), QList<int>{});
        QCOMPARE(Dialogs::shown().size(), 0);

        // Opened again, the list keeps what it has.
        ui().cboSearchCriteria->setEditText(QStringLiteral("*.other"));
        QTest::keyClick(ui().cboExt, Qt::Key_F4);
        QTRY_VERIFY(ui().cboExt->view()->isVisible());
        QCOMPARE(entries(), offered);
        QTest::keyClick(ui().cboExt->view(), Qt::Key_Escape);
    }

    // The keys that open a closed list fill it as the mouse does; an empty pattern text
    // offers nothing.
    void keysOpenTheListToo_data()
    {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("F4") << QStringLiteral("*.a,*.b") << int(Qt::Key_F4) << 0 << strings("*.a", "*.b");
        QTest::newRow("Alt+Down") << QStringLiteral("*.a") << int(Qt::Key_Down) << int(Qt::AltModifier)
                                  << strings("*.a");
        QTest::newRow("empty pattern text") << QString() << int(Qt::Key_F4) << 0 << QStringList{};
    }
    void keysOpenTheListToo()
    {
        QFETCH(QString, patterns);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, offered);
        search({});
        ui().cboSearchCriteria->setEditText(patterns);
        QTest::keyClick(ui().cboExt, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(entries(), offered);
        if (ui().cboExt->view()->isVisible())
            QTest::keyClick(ui().cboExt->view(), Qt::Key_Escape);
    }
};

QTEST_MAIN(TestSelectionCommands)
#include "TestSelectionCommands.moc"
