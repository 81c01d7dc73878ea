// The same tree searched in the window (Start, then Export with "Export All") and by
// quillfen-export with the same criteria gives the same export, byte for byte.
#include "support/ExportTool.h"
#include "support/Strings.h"

#include "export/gui/DlgChoosefields.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FolderList.h"
#include "platform/ProgramFolder.h"
#include "app/gui/FrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

using namespace ExportTool;

// Searches one fixture tree twice, once through FrmMain's Start and Export and once through the
// tool, and compares the tool's stdout with the window's export file byte for byte.
class TestExportToolMatchesWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    // Tree that both searches walk; initTestCase fills it once for all rows.
    QTemporaryDir m_tree;
    // Receives the file that the window exports.
    QTemporaryDir m_out;

    // Copies a fixture from TEST_DATA_DIR into the tree, creating subfolders as needed. A valid
    // modified sets both times to that whole second.
    void copyFixture(const QString &fixture, const QString &name, const QDateTime &modified = QDateTime())
    {
        const QString target = m_tree.filePath(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + fixture, target))
            qFatal("cannot copy %s", qPrintable(fixture));
        if (modified.isValid()) {
            // utimensat takes the access time first and the modification time second. Both get the
            // same second with zero nanoseconds.
            const timespec times[2] = {{time_t(modified.toSecsSinceEpoch()), 0}, {time_t(modified.toSecsSinceEpoch()), 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
        ProgramFolder::setOverride(m_programFolder.path());
        // Puts dialogs in scripted mode before any window opens; sameExport relies on this when it
        // passes the export file name through setNextFileName.
        Dialogs::setScripted(true);
        // 5 March 2003 lies between 03/01/2003 and 03/10/2003, so the five files stamped with it
        // fall inside the modified-date row's range.
        const QDateTime march5(QDate(2003, 3, 5), QTime(17, 45));
        copyFixture(QStringLiteral("documents/lo-writer.doc"), QStringLiteral("Report 2003.doc"), march5);
        copyFixture(QStringLiteral("documents/cp932.doc"), QStringLiteral("cp932.doc"));
        copyFixture(QStringLiteral("documents/lo-calc.xls"), QStringLiteral("budget.xls"));
        copyFixture(QStringLiteral("documents/lo-impress.ppt"), QStringLiteral("talk.ppt"), march5);
        copyFixture(QStringLiteral("images/jpeg-exif.jpg"), QStringLiteral("photo.jpg"), march5);
        copyFixture(QStringLiteral("images/tiff-3pages.tif"), QStringLiteral("scan.tif"));
        copyFixture(QStringLiteral("images/broken-truncated.gif"), QStringLiteral("broken.gif"));
        // The name starts with a blank and has two dots, an edge case for matching patterns
        // against names.
        copyFixture(QStringLiteral("images/pcx-8bit.pcx"), QStringLiteral(" lead.doc.pcx"));
        copyFixture(QStringLiteral("documents/make-documents.sh"), QStringLiteral("README"));
        copyFixture(QStringLiteral("documents/counts.doc"), QStringLiteral("sub/deep.doc"), march5);
        copyFixture(QStringLiteral("images/bmp-24bit-topdown.bmp"), QStringLiteral("sub/Deeper/picture.bmp"));
        copyFixture(QStringLiteral("images/gif-8bit.gif"), QStringLiteral("sub/.hidden.gif"));
        copyFixture(QStringLiteral("documents/empty.doc"), QStringLiteral("$RECYCLE.BIN/never.doc"));
        // Today's documents, one of each reader, and two that cannot be read.
        copyFixture(QStringLiteral("documents/packages/word.docx"), QStringLiteral("sub/Quarterly.docx"));
        copyFixture(QStringLiteral("documents/packages/lo-writer.odt"), QStringLiteral("sub/Letter.odt"), march5);
        copyFixture(QStringLiteral("documents/packages/strict.xlsx"), QStringLiteral("budget 2026.xlsx"));
        copyFixture(QStringLiteral("documents/pdf/info.pdf"), QStringLiteral("sub/Deeper/info.pdf"));
        copyFixture(QStringLiteral("documents/pdf/user-password.pdf"), QStringLiteral("locked.pdf"));
        copyFixture(QStringLiteral("documents/packages/truncated.docx"), QStringLiteral("cut.docx"));
        // Today's pictures, one of each reader, and one that cannot be read.
        copyFixture(QStringLiteral("images/png-exif.png"), QStringLiteral("sub/web.png"));
        copyFixture(QStringLiteral("images/webp-animated.webp"), QStringLiteral("sub/Deeper/moving.webp"));
        copyFixture(QStringLiteral("images/heif/heic-exif.heic"), QStringLiteral("IMG_0001.HEIC"));
        copyFixture(QStringLiteral("images/jpeg-cmyk.jpg"), QStringLiteral("print.jpeg"));
        copyFixture(QStringLiteral("images/heif/broken-truncated.avif"), QStringLiteral("cut.avif"));
        // Called once the whole tree is in place, before either search reads it.
        settleAccessTimes(m_tree.path());
    }

    void sameExport_data()
    {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<int>("dateField");
        // Column numbers start at 1 and match the chooser list's items in order; item i is checked
        // when i + 1 is listed.
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("subfolders, two patterns, every column")
            << "*.doc,*.*" << true << 0 << allColumns() << strings("-r", "-p", "*.doc,*.*");
        // The seven numbers and the seven names in -c must select the same columns, or the two
        // exports differ.
        QTest::newRow("top folder, a blank kept, some columns")
            << "*.jpg, *.pcx,*.xls" << false << 0 << QList<int>{1, 2, 7, 10, 14, 34, 41}
            << strings("-p", "*.jpg, *.pcx,*.xls", "-c", "Title,Name,Size,Accessed,Author,Width,Page Count(TIF)");
        // Both sides give the range latest day first: the tool here, and the window at dtpFrom and
        // dtpTo.
        QTest::newRow("modified between two days given in reverse")
            << "*.*" << true << 1 << allColumns()
            << strings("-r", "--date", "modified", "--from", "03/10/2003", "--to", "03/01/2003");
    }
    void sameExport()
    {
        QFETCH(QString, patterns);
        QFETCH(bool, recursive);
        QFETCH(int, dateField);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, arguments);

        // The window: Start with the criteria, then Export, "Export All" of the columns.
        auto w = std::make_unique<FrmMain>(QStringList{});
        w->show();
        w->Form_Activate();
        w->ui().chkRecursive->setChecked(true);   // no automatic search while setting up
        w->ui().dirSource->setPath(m_tree.path());
        w->ui().chkRecursive->setChecked(recursive);
        w->ui().txtSearchPath->setText(m_tree.path());
        w->ui().cboLimit->setCurrentText(QStringLiteral("5000"));
        w->ui().cboSearchCriteria->setEditText(patterns);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // window's handler for a user's choice.
        w->ui().cboDateFields->setCurrentIndex(dateField);
        Q_EMIT w->ui().cboDateFields->activated(dateField);
        w->ui().dtpFrom->setDate(QDate(2003, 3, 10));
        w->ui().dtpTo->setDate(QDate(2003, 3, 1));
        // cmdControl[0] starts the search; at least three files must be found for the comparison
        // to mean anything.
        QTest::mouseClick(w->ui().cmdControl[0], Qt::LeftButton);
        QVERIFY(w->state().FoundFiles && w->state().FoundFiles->count() >= 3);

        // The chooser opens as a modal dialog when Export is clicked. This zero-delay timer fires
        // inside the dialog's event loop, ticks the requested columns and confirms.
        QTimer::singleShot(0, w.get(), [columns] {
            auto *chooser = qobject_cast<DlgChoosefields *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            for (int i = 0; i < chooser->lstchoosefileds->count(); ++i)
                chooser->lstchoosefileds->item(i)->setCheckState(columns.contains(i + 1) ? Qt::Checked : Qt::Unchecked);
            chooser->optExport[1]->setChecked(true);
            chooser->cmdOK->click();
        });
        const QString chosen = m_out.filePath(QStringLiteral("window.txt"));
        // The next file name a dialog asks for will be chosen.
        Dialogs::setNextFileName(chosen);
        w->ui().cmdControl[2]->click();
        // The bytes come from the path that TextTargetPath derives from chosen.
        const QByteArray window = bytesOf(TextTargetPath(chosen));
        // At least four CRLF line ends prove the window wrote rows, and the byte comparison then
        // requires the same line ends from the tool.
        QVERIFY(window.count("\r\n") >= 4);

        // The tool, on the same folder.
        const Run tool = run(arguments << m_tree.path());
        // Exit code 0 or 1 is accepted; on any other, the tool's stderr is printed.
        QVERIFY2(tool.exitCode == 0 || tool.exitCode == 1, tool.err);
        QCOMPARE(tool.out, window);
    }
};

// QTEST_MAIN provides the QApplication that FrmMain and its dialogs need.
QTEST_MAIN(TestExportToolMatchesWindow)
#include "TestExportToolMatchesWindow.moc"
