/*
 * Checks IMportFile, which reads a link file into a FoundFiles list. The first line is a header
 * and is always skipped; every later line that is not blank once spaces are trimmed becomes one
 * path, in order, and duplicates are kept. A file that cannot be read returns a Failure with a
 * number, a source and a description, and leaves the list as it was. The last test writes a link
 * file through the text export and reads it back.
 */
#include "export/ExportFileList.h"
#include "export/ExportReporter.h"
#include "support/SilentReporter.h"
#include "support/Strings.h"
#include "export/ExportTarget.h"
#include "export/ExportWriters.h"
#include "import/LinkFile.h"
#include "platform/Volumes.h"
#include "search/FoundFiles.h"
#include "core/ProgramState.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Collects the one-based entries in order, first checking that each is also stored under the key
// of its position; qFatal ends the whole run, not just one test.
QStringList entries(const FoundFiles &links)
{
    QStringList paths;
    for (int p = 1; p <= links.count(); ++p) {
        // Every link is under the key of its position.
        if (links.item(QString::number(p)) != links.at(p))
            qFatal("link %d is not under its key", p);
        paths << links.at(p);
    }
    return paths;
}

} // namespace

// m_dir lives as long as the test object, so files from earlier tests stay in it, and write
// replaces any file of the same name.
class TestLinkFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path written, which is passed straight to IMportFile.
    QString write(const QString &name, const QByteArray &content)
    {
        return TestFiles::write(m_dir.filePath(name), content);
    }

private Q_SLOTS:
    void linesAfterTheHeader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("one line") << QByteArray("Url to File") << QStringList{};
        QTest::newRow("one line with CR LF") << QByteArray("Url to File\r\n") << QStringList{};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("one line with LF") << QByteArray("Url to File\n") << QStringList{};
        QTest::newRow("LF line ends")
            << QByteArray("Url to File\n/a/x.doc\n\n  /a/y.doc \n/a/x.doc") << strings("/a/x.doc", "/a/y.doc", "/a/x.doc");
        QTest::newRow("CR LF and LF mixed, header ended by LF")
            << QByteArray("h\n/a/x.doc\r\n/a/y.doc\n/a/z.doc\r\n") << strings("/a/x.doc", "/a/y.doc", "/a/z.doc");
        QTest::newRow("blank line between paths")
            << QByteArray("Url to File\r\n/a/x.doc\r\n/b/y.doc\r\n\r\n/c/z.doc\r\n")
            << strings("/a/x.doc", "/b/y.doc", "/c/z.doc");
        // The header is skipped even when it looks like a path.
        QTest::newRow("the first line is never a link")
            << QByteArray("/a/x.doc\r\n/a/y.doc\r\n") << strings("/a/y.doc");
        QTest::newRow("last line without CR LF")
            << QByteArray("h\r\n/a/x.doc\r\n/a/y.doc") << strings("/a/x.doc", "/a/y.doc");
        QTest::newRow("blanks trimmed, other white space kept")
            << QByteArray("h\r\n   /a/b c.doc  \r\n     \r\n\t/a/t.doc\r\n")
            << strings("/a/b c.doc", "\t/a/t.doc");
        QTest::newRow("a lone CR stays inside its line")
            << QByteArray("h\r\n/a\r/b\r\n\r/c\r\r\n/d\r") << strings("/a\r/b", "\r/c\r", "/d\r");
        // The header's lone CRs do not end it, so /a is still part of the header.
        QTest::newRow("header of CRs only") << QByteArray("h\r\r/a\r\n/b\n") << strings("/b");
        QTest::newRow("duplicates stay") << QByteArray("h\r\n/a/x.doc\r\n/a/x.doc\r\n")
                                         << strings("/a/x.doc", "/a/x.doc");
        QTest::newRow("UTF-8") << QByteArray("h\r\n/tmp/r\xc3\xa9sum\xc3\xa9.doc\r\n")
                               << QStringList{QString::fromUtf8("/tmp/r\xc3\xa9sum\xc3\xa9.doc")};
        // The file is read a block of 64 KiB at a time: lines, and a CR LF, across the
        // blocks' edges read as any other.
        for (const int before : {65536 - 1, 65536, 65537, 65536 * 2 - 2}) {
            // The filler is exactly before bytes long, so its CR LF ends at byte before-1. At
            // 65537 the CR is the last byte of the first block and the LF is the first of the
            // next; at 65536 the line ends exactly at the edge.
            const QByteArray filler = "h\r\n/" + QByteArray(before - 6, 'f') + "\r\n";
            QTest::addRow("edge at %d", before)
                << QByteArray(filler + "/a/x.doc\r\n/a/y.doc\r\n")
                << strings(qPrintable(QLatin1Char('/') + QString(before - 6, QLatin1Char('f'))), "/a/x.doc", "/a/y.doc");
        }
    }
    void linesAfterTheHeader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, links);
        // A stale entry is added first to prove that a successful read replaces the list.
        FoundFiles list;
        list.append(QStringLiteral("/left/from/an/earlier/import"));
        const Failure failure = IMportFile(write(QStringLiteral("links.txt"), content), list);
        QVERIFY(!failure.isFailure());
        // Every reading starts a new list.
        QCOMPARE(entries(list), links);
    }

    void fileThatCannotBeReadKeepsTheList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        // A missing file is expected to give 53; every other unreadable case gives 75.
        QTest::newRow("missing") << QStringLiteral("no-such-links.txt") << 53;
        QTest::newRow("a folder") << QStringLiteral("folder") << 75;
        QTest::newRow("not text") << QStringLiteral("binary.txt") << 75;
        QTest::newRow("NUL past the first block") << QStringLiteral("late-binary.txt") << 75;
        QTest::newRow("a device that never ends") << QStringLiteral("/dev/zero") << 75;
        QTest::newRow("a line longer than any path") << QStringLiteral("one-long-line.txt") << 75;
    }
    void fileThatCannotBeReadKeepsTheList()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
        // The length is passed explicitly so that the NUL is kept; a plain string literal would
        // stop at it.
        write(QStringLiteral("binary.txt"), QByteArray("h\r\n/a/x.doc\r\n\0\x01\x02", 15));
        // 20000 lines of 10 bytes put the NUL past byte 200000, well beyond the first 64 KiB
        // block.
        write(QStringLiteral("late-binary.txt"), "h\r\n" + QByteArray("/a/x.doc\r\n").repeated(20000) + QByteArray(1, '\0'));
        // One path line of over 2 MiB.
        write(QStringLiteral("one-long-line.txt"), "h\r\n/" + QByteArray(2 * 1024 * 1024, 'x') + "\r\n");
        FoundFiles list;
        list.append(QStringLiteral("/kept.doc"));
        // Absolute names such as /dev/zero are used as given; others are placed in m_dir.
        const Failure failure = IMportFile(name.startsWith(QLatin1Char('/')) ? name : m_dir.filePath(name), list);
        QCOMPARE(failure.number, number);
        QCOMPARE(failure.source, QStringLiteral("IMportFile"));
        QVERIFY(!failure.description.isEmpty());
        // On failure, the list keeps its earlier entry.
        QCOMPARE(entries(list), QStringList{QStringLiteral("/kept.doc")});
    }

    // A line that is not UTF-8 (a Latin-1 list, say) keeps its bytes, which is what the file
    // is opened by; only the text shown marks the bytes it cannot decode.
    void lineThatIsNotUtf8KeepsItsBytes()
    {
        FoundFiles links;
        QVERIFY(!IMportFile(write(QStringLiteral("latin1.txt"), "h\n/a/caf\xe9 \xff.doc\r\n/b.doc\n"), links).isFailure());
        QCOMPARE(links.count(), 2);
        // pathBytes keeps the raw bytes, while at() shows one U+FFFD for each undecodable byte,
        // here \xe9 and \xff.
        QCOMPARE(links.pathBytes(1), QByteArray("/a/caf\xe9 \xff.doc"));
        QCOMPARE(links.at(1), QStringLiteral("/a/caf\uFFFD \uFFFD.doc"));
        QCOMPARE(links.pathBytes(2), QByteArray("/b.doc"));
    }

    // An export of the single column "Url to File" is a link file: reading it back gives the
    // exported files, in order, names with blanks inside included.
    void exportOfUrlsReadsBack()
    {
        // Writing b report.doc twice returns the same path both times, so the export and the
        // reading back must keep the duplicate.
        const QStringList paths = {write(QStringLiteral("b report.doc"), "x"), write(QStringLiteral("a.txt"), "y"),
                                   write(QStringLiteral("b report.doc"), "x")};
        FoundFiles found;
        for (const QString &path : paths)
            found.append(path);
        ExportChoice choice;
        choice.columns = {6};
        ProgramState state;
        // Cleared so that the export runs to the end.
        state.StopRequested = false;
        SilentReporter reporter;
        const QString chosen = m_dir.filePath(QStringLiteral("urls.txt"));
        QVERIFY(ExportAllFiles(ExportFileListOf<FoundFiles>(&found), chosen, choice, DriveType::Fixed, state, reporter)
                    .isWritten());

        FoundFiles links;
        // The file written is at TextTargetPath of the chosen name, not necessarily at the chosen
        // name itself.
        QVERIFY(!IMportFile(TextTargetPath(chosen), links).isFailure());
        QCOMPARE(entries(links), paths);
    }
};

QTEST_GUILESS_MAIN(TestLinkFile)
#include "TestLinkFile.moc"
