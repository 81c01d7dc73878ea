/*
 * Drives the main window's file commands on real files in a temporary tree: delete, add or remove
 * read-only, open, and open the containing folder. Dialogs and Shell are scripted, so every
 * question is answered from a queued value and every shell request is recorded. openWindow builds
 * the window, attaches a FileActions to it and adds one row per file. Rows are then selected by
 * simulated clicks, a command is triggered through its QAction, and the case checks the recorded
 * messages, the grid rows and the files on disk. init gives each case a fresh tree, and cleanup
 * first undoes whatever would stop that tree from being removed.
 */
#include "core/FileNameBytes.h"
#include "metadata/ResultColumns.h"
#include "metadata/FileRecord.h"
#include "metadata/RowBuilder.h"
#include "platform/FileFacts.h"
#include "platform/ProgramFolder.h"
#include "platform/Volumes.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/gui/ResultsGrid.h"
#include "platform/gui/Shell.h"
#include "results/gui/FileActions.h"
#include "shell/gui/FrmMainUi.h"
#include "support/ByteTree.h"
#include "support/WindowParts.h"
#include "support/Unprivileged.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace ResultColumns;

namespace {

// One expected message box, compared field by field with what Dialogs recorded.
struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

const QString DeleteQuestion = QStringLiteral("Are you sure to delete all the selected files.");
const QString AddQuestion = QStringLiteral("Are you sure to Add Read-Only Attribute for selected files.");
const QString RemoveQuestion = QStringLiteral("Are you sure to Remove Read-Only Attribute for selected files.");
const Message NoSelection{QMessageBox::Warning, QStringLiteral("Quillfen"), QStringLiteral("No selected items found."),
                          QMessageBox::Ok};

// Keeps only the permission bits, so a mode compares directly with 0444 or 0644; 0 when stat
// fails.
mode_t modeOf(const QByteArray &path)
{
    struct stat status;
    return ::stat(path.constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Uses lstat, so a dangling link still counts as existing.
bool exists(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0;
}

} // namespace

class TestFileActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    // Made anew in init so each case starts from an empty tree, and dropped in cleanup after its
    // contents are removed.
    std::unique_ptr<QTemporaryDir> m_tree;
    std::unique_ptr<WindowParts> m_w;
    std::unique_ptr<FileActions> m_actions;
    // Files made immutable with chattr; cleanup clears the flag, since such a file could not be
    // removed with the tree.
    QList<QByteArray> m_immutable;

    // Joins the encoded tree path with the name's raw bytes, so names that are not UTF-8 reach the
    // file system unchanged.
    QByteArray path(const QByteArray &name) const { return QFile::encodeName(m_tree->path()) + '/' + name; }
    // Names are bytes: the files are made by the system calls, not through decoded text.
    QByteArray make(const QByteArray &name, mode_t mode = 0644) const
    {
        const QByteArray p = path(name);
        if (!ByteTree::makeFile(p, mode))
            qFatal("cannot create %s", p.constData());
        return p;
    }
    // The idle controls with the file commands, whose criteria name the tree, with a row for
    // each file, in order.
    void openWindow(const QList<QByteArray> &files)
    {
        m_w = std::make_unique<WindowParts>();
        // FileActions is given the window's controls and window, so it is created after them and
        // reset before them in cleanup.
        m_actions = std::make_unique<FileActions>(m_w->ui, &m_w->window);
        QVERIFY(m_w->show());
        WindowTest::nameFolder(m_w->ui, m_tree->path(), QStringLiteral("50"), QStringLiteral("*.*"));
        for (const QByteArray &file : files)
            addRow(file);
        QCOMPARE(grid().rows(), files.size());
    }
    void addRow(const QByteArray &file)
    {
        // Reads every fact of the file; a file that cannot be read fails the case before any row
        // is added.
        const FileRecord record = readFileRecord(file, RecordNeeds::everything());
        QVERIFY(record.hasFacts);
        AddGeneral(grid(), record, DriveType::Fixed);
    }
    FrmMainUi &ui() { return m_w->ui; }
    ResultsGrid &view() { return *m_w->ui.lvwFileList; }
    GridModel &grid() { return view().grid(); }
    // Clicks land at the centre of the row's first cell, in viewport coordinates.
    QPoint rowCentre(int row) { return view().visualRect(grid().index(row, 0)).center(); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view().viewport(), Qt::LeftButton, modifiers, rowCentre(row));
    }
    QList<QByteArray> rowPaths()
    {
        QList<QByteArray> paths;
        for (int r = 0; r < grid().rows(); ++r)
            paths.append(grid().rowNativePath(r));
        return paths;
    }
    // Takes, and so empties, the record of shown dialogs and requires exactly the expected
    // messages in order; an empty list asserts that nothing was shown.
    static void expectMessages(const QList<Message> &expected)
    {
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QCOMPARE(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i].kind, Dialogs::Kind::Message);
            QCOMPARE(shown[i].text, expected[i].text);
            QCOMPARE(shown[i].title, expected[i].title);
            QCOMPARE(shown[i].icon, expected[i].icon);
            QCOMPARE(shown[i].buttons, expected[i].buttons);
        }
    }
    static Message question(QMessageBox::Icon icon, const QString &text)
    {
        return Message{icon, QStringLiteral("Quillfen"), text, QMessageBox::Yes | QMessageBox::No};
    }

private Q_SLOTS:
    void init()
    {
        WindowTest::scriptProgram(m_programFolder);
        m_tree = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        // The actions go before the window parts they refer to.
        m_actions.reset();
        m_w.reset();
        for (const QByteArray &p : std::as_const(m_immutable))
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), QFile::decodeName(p)});
        m_immutable.clear();
        ::chmod(path("locked").constData(), 0755);
        ByteTree::removeTree(QFile::encodeName(m_tree->path()));
        m_tree.reset();
    }

    // Two adjacent rows go with their files, one named by bytes that are not UTF-8; a file
    // deleted outside leaves its row silently.
    void deleteRemovesTheSelectedRows()
    {
        const QByteArray a = make("a.txt"), b = make("b\xe9.txt", 0444), c = make("c.txt"), d = make("d.txt");
        openWindow({a, b, c, d});
        // d is gone before the command runs, yet its row must leave with the others and no failure
        // may be reported.
        QVERIFY(::unlink(d.constData()) == 0);
        clickRow(1);
        clickRow(3, Qt::ShiftModifier);
        // Shift-click extends the selection from row 1 to row 3.
        QCOMPARE(view().selectedRowIndexes(), QList<int>({1, 2, 3}));

        Dialogs::setNextAnswer(QMessageBox::Yes);
        ui().Delete1->trigger();
        expectMessages({question(QMessageBox::Warning, DeleteQuestion)});
        // b goes too although it is read-only, because unlinking needs write access to the folder,
        // not to the file.
        QCOMPARE(rowPaths(), QList<QByteArray>({a}));
        QVERIFY(exists(a));
        QVERIFY(!exists(b));
        QVERIFY(!exists(c));
    }

    void deleteAsksBeforeAnything()
    {
        const QByteArray a = make("a.txt");
        openWindow({a});
        clickRow(0);
        Dialogs::setNextAnswer(QMessageBox::No);
        ui().Delete2->trigger();
        expectMessages({question(QMessageBox::Warning, DeleteQuestion)});
        QCOMPARE(grid().rows(), 1);
        QVERIFY(exists(a));

        // A focused row with none selected passes the test and changes nothing.
        view().clearSelection();
        QCOMPARE(view().focusedRow(), 0);
        Dialogs::setNextAnswer(QMessageBox::Yes);
        ui().Delete2->trigger();
        expectMessages({question(QMessageBox::Warning, DeleteQuestion)});
        QCOMPARE(grid().rows(), 1);
        QVERIFY(exists(a));

        // An empty grid is asked about first, and told after Yes.
        grid().clearRows();
        Dialogs::setNextAnswer(QMessageBox::Yes);
        ui().Delete1->trigger();
        // The question comes before the selection is checked, so an empty grid gets it first, then
        // the no-selection warning once Yes is given.
        expectMessages({question(QMessageBox::Warning, DeleteQuestion), NoSelection});
    }

    // A failed deletion was once reported as success: the row went, the file stayed.
    void fileThatCannotBeDeletedKeepsItsRow()
    {
        QVERIFY(::mkdir(path("locked").constData(), 0755) == 0);
        const QByteArray kept = make("locked/kept.txt");
        const QByteArray gone = make("gone.txt");
        QString reason;
        // As a user, a folder of mode 0555 refuses the unlink; the superuser is not stopped by it,
        // so that branch uses an immutable file instead.
        if (::geteuid() != 0) {
            QVERIFY(::chmod(path("locked").constData(), 0555) == 0);
            reason = QStringLiteral("Permission denied");
        } else {
            // The superuser may write any folder: the case runs as a user whom the closed
            // folder stops, and here with an immutable file, where chattr +i works.
            QUILLFEN_VERIFY_UNPRIVILEGED();
            // When chattr fails, as on a file system without the flag, the case ends without
            // checking anything.
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), QFile::decodeName(kept)}) != 0)
                return;
            m_immutable.append(kept);
            reason = QStringLiteral("Operation not permitted");
        }
        openWindow({kept, gone});
        clickRow(0);
        clickRow(1, Qt::ControlModifier);

        Dialogs::setNextAnswer(QMessageBox::Yes);
        ui().Delete2->trigger();
        // The summary names the file as the grid shows it in UrlToFile.
        const QString shown = grid().cellText(0, UrlToFile);
        expectMessages({question(QMessageBox::Warning, DeleteQuestion),
                        Message{QMessageBox::Warning, QStringLiteral("Quillfen"),
                                QStringLiteral("1 file could not be deleted:\n\n") + shown + QStringLiteral(" (") + reason
                                    + QLatin1Char(')'),
                                QMessageBox::Ok}});
        // Only the file that stayed keeps its row; the deleted file's row goes.
        QCOMPARE(rowPaths(), QList<QByteArray>({kept}));
        QVERIFY(exists(kept));
        QVERIFY(!exists(gone));
    }

    void readOnlyFollowsTheCell_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("readOnlyBefore");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("cellAfter");
        QTest::addColumn<bool>("readOnlyAfter");
        QTest::newRow("add after A") << "A" << false << true << "AR" << true;
        QTest::newRow("remove keeps the blank") << "A R" << true << false << "A " << false;
        // The cell decides: a file that changed outside is left as it is.
        QTest::newRow("add on R leaves a writable file") << "R" << false << true << "R" << false;
        QTest::newRow("remove on R, file writable meanwhile") << "A R" << false << false << "A " << false;
        QTest::newRow("remove without R leaves a read-only file") << "A" << true << false << "A" << true;
    }
    // The name is not UTF-8: the attribute is written through the row's bytes.
    void readOnlyFollowsTheCell()
    {
        QFETCH(QString, cell);
        QFETCH(bool, readOnlyBefore);
        QFETCH(bool, add);
        const QByteArray file = make("caf\xe9.doc", readOnlyBefore ? 0444 : 0644);
        openWindow({file});
        // The cell is set by hand after the row is built, so the command must act on this text
        // rather than on the file's current mode.
        grid().setCellText(0, Attributes, cell);
        clickRow(0);

        Dialogs::setNextAnswer(QMessageBox::Yes);
        (add ? ui().Add : ui().Remove)->trigger();
        expectMessages({question(QMessageBox::Question, add ? AddQuestion : RemoveQuestion)});
        QTEST(grid().cellText(0, Attributes), "cellAfter");
        QFETCH(bool, readOnlyAfter);
        // The mode changes only where the cell's edit does: adding on "R" leaves 0644, and
        // removing on "A" leaves 0444.
        QCOMPARE(modeOf(file), mode_t(readOnlyAfter ? 0444 : 0644));
    }

    void readOnlySkipsAFileThatIsGone()
    {
        const QByteArray gone = make("gone.txt"), here = make("here.txt");
        openWindow({gone, here});
        grid().setCellText(0, Attributes, QStringLiteral("A"));
        grid().setCellText(1, Attributes, QStringLiteral("A"));
        QVERIFY(::unlink(gone.constData()) == 0);
        clickRow(0);
        clickRow(1, Qt::ShiftModifier);

        Dialogs::setNextAnswer(QMessageBox::Yes);
        ui().Add->trigger();
        // The gone file is reported with the system's error text and its cell stays "A"; here.txt
        // still gets R and mode 0444, so one failure does not stop the rest.
        expectMessages({question(QMessageBox::Question, AddQuestion),
                        Message{QMessageBox::Warning, QStringLiteral("Quillfen"),
                                QStringLiteral("The read-only attribute of 1 file could not be changed:\n\n")
                                    + grid().cellText(0, UrlToFile) + QStringLiteral(" (No such file or directory)"),
                                QMessageBox::Ok}});
        QCOMPARE(grid().cellText(0, Attributes), QStringLiteral("A"));
        QCOMPARE(grid().cellText(1, Attributes), QStringLiteral("AR"));
        QCOMPARE(modeOf(here), mode_t(0444));

        // Answering No changes nothing, so here.txt stays read-only.
        Dialogs::setNextAnswer(QMessageBox::No);
        ui().Remove->trigger();
        expectMessages({question(QMessageBox::Question, RemoveQuestion)});
        QCOMPARE(modeOf(here), mode_t(0444));

        grid().clearRows();
        Dialogs::setNextAnswer(QMessageBox::Yes);
        ui().Remove->trigger();
        expectMessages({question(QMessageBox::Question, RemoveQuestion), NoSelection});
    }

    void openReachesTheFileByItsBytes()
    {
        openWindow({});
        // With no rows, Open asks nothing, shows nothing and requests nothing.
        ui().OPen->trigger();
        QCOMPARE(Shell::requests().size(), 0);
        expectMessages({});

        const QByteArray latin1 = make("caf\xe9.txt"), other = make("other.txt");
        addRow(other);
        addRow(latin1);
        // As the system delivers it: a click, then the double click in place of the second press.
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, rowCentre(1));
        // After the double click has opened row 1, clicking row 0 and triggering Open adds a
        // second request, so the requests come in the order of these actions.
        clickRow(0);
        ui().OPen->trigger();

        const QList<Shell::Request> requests = Shell::requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].kind, Shell::Kind::Open);
        QCOMPARE(requests[0].nativePath, latin1);
        QCOMPARE(requests[1].kind, Shell::Kind::Open);
        QCOMPARE(requests[1].nativePath, other);
        expectMessages({});
    }

    void containingFolderShowsTheFile_data()
    {
        QTest::addColumn<bool>("fileManager");
        QTest::newRow("file manager on the bus") << true;
        QTest::newRow("folder only") << false;
    }
    void containingFolderShowsTheFile()
    {
        QFETCH(bool, fileManager);
        // Both the folder and the file name are bytes that are not UTF-8; each request must carry
        // these exact bytes.
        QVERIFY(::mkdir(path("sub\xff").constData(), 0755) == 0);
        const QByteArray file = make("sub\xff/caf\xe9.txt");
        openWindow({file});
        clickRow(0);
        // With a file manager offered, the file itself is shown; otherwise the folder holding it
        // is opened.
        Shell::setFileManagerOffered(fileManager);
        ui().Cont->trigger();

        const QList<Shell::Request> requests = Shell::requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, fileManager ? Shell::Kind::ShowItem : Shell::Kind::Open);
        QCOMPARE(requests[0].nativePath, fileManager ? file : path("sub\xff"));
        expectMessages({});
    }

    void containingFolderOfAVanishedFile_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("No") << QMessageBox::No;
        QTest::newRow("Yes searches again") << QMessageBox::Yes;
    }
    void containingFolderOfAVanishedFile()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        const QByteArray vanished = make("vanished.txt");
        openWindow({vanished});
        QVERIFY(::unlink(vanished.constData()) == 0);
        clickRow(0);
        // Counts requests for a new search, which Yes must emit exactly once.
        QSignalSpy refresh(m_actions.get(), &FileActions::newSearchRequested);

        Dialogs::setNextAnswer(answer);
        ui().Cont->trigger();
        const QList<Dialogs::Shown> shown = Dialogs::takeShown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown[0].text, QStringLiteral("File Does't Exists.\nFor Refresh List Press (Yes)"));
        QCOMPARE(shown[0].title, QStringLiteral("Error prompt"));
        QCOMPARE(shown[0].icon, QMessageBox::Information);
        QCOMPARE(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Shell::requests().size(), 0);
        // Yes asks for the Start command, which the main window runs (TestFrmMain checks that
        // it lists the tree afresh).
        QCOMPARE(refresh.count(), answer == QMessageBox::Yes ? 1 : 0);
        // With No, only the question is shown and the vanished file keeps its row.
        if (answer == QMessageBox::No) {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(rowPaths(), QList<QByteArray>({vanished}));
        }
    }
};

QTEST_MAIN(TestFileActions)
#include "TestFileActions.moc"
