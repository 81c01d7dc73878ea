#include "support/ByteTree.h"
#include "support/ExportTool.h"
#include "support/Strings.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

#include "import/LinkFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace ExportTool;

namespace {

// Stands in for LibreOffice: writes <outdir>/<input name>.xls holding the compound-file
// signature, the sheet name it was given and the text it was asked to convert.
const char *kFakeConverter = R"(#!/bin/sh
prev=""
for a in "$@"; do
  [ "$prev" = "--outdir" ] && out=$a
  prev=$a
  last=$a
done
name=$(basename "$last" .txt)
{ printf '\320\317\021\340\241\261\032\341'; printf '%s\n' "$name"; cat "$last"; } > "$out/$name.xls"
)";
// A converter that fails the way LibreOffice does: exit code 0, an error line, no file.
const char *kFailingConverter = "#!/bin/sh\necho 'Error: source file could not be loaded' >&2\nexit 0\n";
const QByteArray kSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");

void setTimes(const QString &path, const QDateTime &accessed, const QDateTime &modified)
{
    const timespec times[2] = {{time_t(accessed.toSecsSinceEpoch()), 0}, {time_t(modified.toSecsSinceEpoch()), 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        qFatal("cannot set the times of %s", qPrintable(path));
}

QDateTime at(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2003, month, day), QTime(hour, minute));
}

} // namespace

class TestExportTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tree;     // documents, images and plain files, one subfolder
    QTemporaryDir m_work;     // outputs, link files, converters: never inside the tree

    QString make(const QString &root, const QString &name, const QByteArray &content = QByteArray())
    {
        const QString path = root + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        return TestFiles::write(path, content);
    }
    QString copyFixture(const QString &fixture, const QString &name)
    {
        const QString target = m_tree.filePath(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + fixture, target))
            qFatal("cannot copy %s", qPrintable(fixture));
        return target;
    }
    QString converterFolder(const char *script)
    {
        const QString folder = m_work.filePath(QStringLiteral("bin-%1").arg(qHash(QByteArray(script))));
        QDir().mkpath(folder);
        const QString path = make(folder, QStringLiteral("soffice"), script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }
    static std::function<void(QProcess &)> withPath(const QString &path)
    {
        return [path](QProcess &process) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PATH"), path);
            process.setProcessEnvironment(env);
        };
    }

    // Runs the tool with arguments given as bytes, from working folder when one is given.
    // A shell script holds them as they are: QProcess would pass them as UTF-8 text, with
    // the bytes that are not replaced.
    Run runBytes(const QList<QByteArray> &arguments, const QByteArray &workingFolder = QByteArray(),
                 const QString &path = QString())
    {
        const auto quoted = [](QByteArray bytes) -> QByteArray { return "'" + bytes.replace("'", "'\\''") + "'"; };
        QByteArray script = "#!/bin/sh\n";
        if (!workingFolder.isEmpty())
            script += "cd " + quoted(workingFolder) + " || exit 99\n";
        if (!path.isEmpty())
            script += "PATH=" + quoted(QFile::encodeName(path)) + "\nexport PATH\n";
        script += "exec " + quoted(QFile::encodeName(program()));
        for (const QByteArray &argument : arguments)
            script += ' ' + quoted(argument);
        const QString file = TestFiles::writeProgram(m_work.filePath(QStringLiteral("run-bytes.sh")), script + '\n');
        return runProgram(QStringLiteral("/bin/sh"), {file});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
        // The window's walk run here writes Error.log; not beside the test.
        ProgramFolder::setOverride(m_work.path());
        copyFixture(QStringLiteral("documents/lo-writer.doc"), QStringLiteral("report.doc"));
        copyFixture(QStringLiteral("documents/lo-calc.xls"), QStringLiteral("sheet.xls"));
        copyFixture(QStringLiteral("documents/text.doc"), QStringLiteral(" lead.doc"));
        copyFixture(QStringLiteral("images/jpeg-exif.jpg"), QStringLiteral("photo.jpg"));
        copyFixture(QStringLiteral("images/tiff-3pages.tif"), QStringLiteral("scan.tif"));
        copyFixture(QStringLiteral("documents/counts.doc"), QStringLiteral("sub/deep.doc"));
        copyFixture(QStringLiteral("images/gif-8bit.gif"), QStringLiteral("sub/picture.gif"));
        make(m_tree.path(), QStringLiteral("notes.txt"), "hello");
        make(m_tree.path(), QStringLiteral("README"), QByteArray(3000, 'x'));
        make(m_tree.path(), QStringLiteral(".profile"));
        make(m_tree.path(), QStringLiteral("RECYCLER/never.doc"));
        settleAccessTimes(m_tree.path());
    }

    void sameBytesAsTheWindowsExport_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("defaults") << QStringList{} << strings("*.*") << false << allColumns();
        QTest::newRow("subfolders, a file matching two patterns")
            << strings("-r", "-p", "*.doc,*.*") << strings("*.doc", "*.*") << true << allColumns();
        QTest::newRow("blank kept after the comma")
            << strings("--patterns", "*.jpg, *.doc") << strings("*.jpg", " *.doc") << false << allColumns();
        QTest::newRow("columns by header text and number, in the order given")
            << strings("-r", "-c", "url to file, 7 ,TITLE,41,Author,Page Count") << strings("*.*") << true
            << QList<int>{6, 7, 1, 41, 14, 17};
    }
    void sameBytesAsTheWindowsExport()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, patterns);
        QFETCH(bool, recursive);
        QFETCH(QList<int>, columns);
        SearchRequest criteria;
        criteria.includeSubfolders = recursive;
        const FoundFiles found = windowSearch(m_tree.path(), patterns, criteria);
        QVERIFY(found.count() >= 2);
        const QByteArray expected = windowExport(found, columns, volumeOf(m_tree.path()).driveType);

        const Run tool = run(arguments << m_tree.path());
        QCOMPARE(tool.err, QByteArray());
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(tool.out, expected);
        // And to a file named by -o, exactly that name.
        const QString output = m_work.filePath(QStringLiteral("export.txt"));
        QCOMPARE(run(arguments << QStringLiteral("-o") << output).exitCode, 0);
        QCOMPARE(bytesOf(output), expected);
    }

    void dateFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("names");
        // Bounds given in reverse: the range is still 1 to 10 March, whole days.
        QTest::newRow("modified") << "modified" << "03/10/2003" << "03/01/2003" << strings("b.txt", "c.txt");
        QTest::newRow("accessed") << "Accessed" << "03/10/2003" << "03/01/2003" << strings("a.txt", "d.txt");
        QTest::newRow("created, no such day") << "created" << "03/01/2003" << "03/10/2003" << QStringList{};
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
        const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("MM/dd/yyyy"));
        QTest::newRow("created around today") << "created" << yesterday << tomorrow
                                              << strings("a.txt", "b.txt", "c.txt", "d.txt");
    }
    void dateFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        // Plain files: nothing reads them, so their access times stay as set.
        setTimes(make(dir.path(), QStringLiteral("a.txt")), at(3, 1, 0, 0), at(2, 28, 23, 59));
        setTimes(make(dir.path(), QStringLiteral("b.txt")), at(3, 11, 0, 0), at(3, 1, 0, 0));
        setTimes(make(dir.path(), QStringLiteral("c.txt")), at(2, 28, 23, 59), at(3, 10, 23, 59));
        setTimes(make(dir.path(), QStringLiteral("d.txt")), at(3, 10, 23, 59), at(3, 11, 0, 0));

        const Run tool = run(strings("--date", field, "--from", from, "--to", to, "-c", "Name", dir.path()));
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(QString::fromUtf8(tool.out),
                 (strings("Name") + names).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // The found-file list comes from the link file as the window's Import reads it; a link
    // to nothing still gets its line, and is named on standard error.
    void linkFile()
    {
        const QString missing = m_tree.filePath(QStringLiteral("gone.doc"));
        const QByteArray content = QStringLiteral("Url to File\r\n%1\r\n%2\r\n\r\n  %3  \r\n%1\r\n")
                                       .arg(m_tree.filePath(QStringLiteral("report.doc")), missing,
                                            m_tree.filePath(QStringLiteral("photo.jpg")))
                                       .toUtf8();
        const QString links = make(m_work.path(), QStringLiteral("links.txt"), content);
        FoundFiles found;
        QVERIFY(!IMportFile(links, found).isFailure());
        QCOMPARE(found.count(), 4);
        const QByteArray expected = windowExport(found, allColumns(), volumeOf(QDir::currentPath()).driveType);

        const Run tool = run(strings("--links", links));
        QCOMPARE(tool.exitCode, 1);
        QCOMPARE(tool.out, expected);
        QCOMPARE(tool.errLines(),
                 strings(QStringLiteral("quillfen-export: ") + missing + QStringLiteral(": No such file or directory")));

        // The same list as Linux tools write it, with LF line ends, exports the same files.
        const QString lfLinks = make(m_work.path(), QStringLiteral("lf-links.txt"), QByteArray(content).replace("\r\n", "\n"));
        QCOMPARE(run(strings("--links", lfLinks)).out, expected);

        const Run unreadable = run(strings("--links", m_work.filePath(QStringLiteral("no-links.txt"))));
        QCOMPARE(unreadable.exitCode, 2);
        QVERIFY(unreadable.err.contains("no-links.txt"));
        QCOMPARE(unreadable.out, QByteArray());
    }

    // Names that are not UTF-8, a folder among them, were never found. Now they are read
    // by their bytes, exported with U+FFFD in their text, and each is named on standard
    // error by its escaped bytes; that is no failure.
    void namesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const auto cleanup = qScopeGuard([&] { ByteTree::removeTree(root + "/d\xFF"); ::unlink(QByteArray(root + "/caf\xE9.doc")); });
        QVERIFY(ByteTree::writeFile(root + "/caf\xE9.doc", bytesOf(QStringLiteral(TEST_DATA_DIR "/documents/lo-writer.doc"))));
        QCOMPARE(::mkdir(QByteArray(root + "/d\xFF").constData(), 0755), 0);
        QVERIFY(ByteTree::writeFile(root + "/d\xFF/photo.jpg", bytesOf(QStringLiteral(TEST_DATA_DIR "/images/jpeg-exif.jpg"))));
        make(dir.path(), QStringLiteral("plain.txt"), "fine");
        const QString document = QString::fromUtf8(root + "/caf\xE9.doc");
        const QString image = QString::fromUtf8(root + "/d\xFF/photo.jpg");
        const QString warning = QStringLiteral(": file name is not valid UTF-8");

        const Run tool = run(strings("-r", "-c", "Url to File,Author,Width", dir.path()));
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(QString::fromUtf8(tool.out),
                 strings("Url to File^Author^Width", document + QString::fromUtf8("^Ana M\xC3\xBCller^"),
                         dir.filePath(QStringLiteral("plain.txt")) + QStringLiteral("^^"),
                         image + QStringLiteral("^^8"), "")
                     .join(QStringLiteral("\r\n")));
        QCOMPARE(tool.errLines(),
                 strings(QStringLiteral("quillfen-export: ") + dir.path() + QStringLiteral("/caf\\xE9.doc") + warning,
                         QStringLiteral("quillfen-export: ") + dir.path() + QStringLiteral("/d\\xFF/photo.jpg")
                             + warning,
                         "quillfen-export: 2 file names not valid UTF-8, exported with U+FFFD in place of "
                         "the invalid bytes"));
        // The window's export reads the same files by the same bytes.
        SearchRequest criteria;
        criteria.includeSubfolders = true;
        QCOMPARE(windowExport(windowSearch(dir.path(), strings("*.*"), criteria), {6, 14, 34}, volumeOf(dir.path()).driveType),
                 tool.out);

        // A link file holds bytes too.
        const QString links = make(m_work.path(), QStringLiteral("latin1-links.txt"), "Url to File\r\n" + root + "/caf\xE9.doc\r\n");
        const Run linked = run(strings("--links", links, "-c", "Author"));
        QCOMPARE(linked.exitCode, 0);
        QCOMPARE(QString::fromUtf8(linked.out), QString::fromUtf8("Author\r\nAna M\xC3\xBCller\r\n"));
        QCOMPARE(linked.errLines().size(), 2);
        QCOMPARE(linked.errLines().first(),
                 QStringLiteral("quillfen-export: ") + dir.path() + QStringLiteral("/caf\\xE9.doc") + warning);
    }

    // The folder, output, link file and workbook named on the command line are the files
    // whose bytes were given, even where those bytes are not UTF-8: none is missed, and
    // nothing is written under another name.
    void argumentsThatAreNotUtf8()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray folder = root + "/fold\xE9r";
        const QByteArray output = root + "/out\xFF.txt";
        const QByteArray links = root + "/links\xE9.txt";
        const QByteArray workbook = root + "/book\xE9.xls";
        const auto cleanup = qScopeGuard([&] {
            ByteTree::removeTree(folder);
            for (const QByteArray &file : {output, links, workbook})
                ::unlink(file.constData());
        });
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        const QByteArray document = folder + "/report.doc";
        QVERIFY(ByteTree::writeFile(document, bytesOf(QStringLiteral(TEST_DATA_DIR "/documents/lo-writer.doc"))));
        const QByteArray exported = QByteArray("Name^Author\r\nreport.doc^Ana M\xC3\xBCller\r\n");
        const QString pathNotUtf8 = QStringLiteral("quillfen-export: ") + dir.path()
                                    + QStringLiteral("/fold\\xE9r/report.doc: file name is not valid UTF-8");

        Run tool = runBytes({"-c", "Name,Author", "-o", output, folder});
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(tool.errLines().first(), pathNotUtf8);
        QCOMPARE(ByteTree::readFile(output), exported);

        // A relative FOLDER in a working folder whose path is not UTF-8.
        tool = runBytes({"-c", "Name,Author", "."}, folder);
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(tool.out, exported);

        QVERIFY(ByteTree::writeFile(links, "Url to File\n" + document + "\n"));
        tool = runBytes({"-c", "Name,Author", "--links", links});
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(tool.out, exported);

        tool = runBytes({"-c", "Name,Author", "--workbook", workbook, folder},
                        QByteArray(), converterFolder(kFakeConverter) + QStringLiteral(":/usr/bin:/bin"));
        QCOMPARE(tool.exitCode, 0);
        // The sheet is named after the workbook, U+FFFD standing for the byte that is no
        // character, as in the exported paths.
        QCOMPARE(ByteTree::readFile(workbook), kSignature + "BOOK\xEF\xBF\xBD\n" + exported);

        // Such an output inside the walked folder is still known as one of its files.
        tool = runBytes({"-o", document, folder});
        QCOMPARE(tool.exitCode, 2);
        QCOMPARE(ByteTree::readFile(document), bytesOf(QStringLiteral(TEST_DATA_DIR "/documents/lo-writer.doc")));

        // Messages name such a file by its escaped bytes.
        tool = runBytes({root + "/gone\xE9"});
        QCOMPARE(tool.exitCode, 2);
        QCOMPARE(tool.errLines().first(),
                 QStringLiteral("quillfen-export: cannot read folder ") + dir.path() + QStringLiteral("/gone\\xE9: no such folder"));

        // Nothing was written anywhere else.
        QList<QByteArray> names;
        if (DIR *listing = ::opendir(root.constData())) {
            while (const dirent *entry = ::readdir(listing)) {
                if (entry->d_name[0] != '.')
                    names << QByteArray(entry->d_name);
            }
            ::closedir(listing);
        }
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (QList<QByteArray>{"book\xE9.xls", "fold\xE9r", "links\xE9.txt", "out\xFF.txt"}));
    }

    void filesNotReadStillGetTheirLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged image") << "broken.bmp" << "Damaged image file";
        QTest::newRow("link to nothing") << "dangling.doc" << "No such file or directory";
        QTest::newRow("document that may not be read") << "closed.doc" << "Cannot open the file: Permission denied";
    }
    void filesNotReadStillGetTheirLines()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        make(dir.path(), QStringLiteral("good.txt"), "fine");
        const QString bad = dir.filePath(name);
        if (name.endsWith(QLatin1String(".bmp"))) {
            QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/images/broken-header.bmp"), bad));
        } else if (name.startsWith(QLatin1String("closed"))) {
            if (Unprivileged::isRoot()) {
                // Root reads every file: the case runs as a user whom the permissions stop.
                QUILLFEN_VERIFY_UNPRIVILEGED();
                return;
            }
            QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/documents/lo-writer.doc"), bad));
            QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
        } else {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), bad));
        }
        // The first read of a new file moves its access time; both exports read the image.
        settleAccessTimes(dir.path());
        const QByteArray expected = windowExport(windowSearch(dir.path(), strings("*.*"), SearchRequest()), allColumns(),
                                                 volumeOf(dir.path()).driveType);

        const Run tool = run({dir.path()});
        QCOMPARE(tool.exitCode, 1);
        QCOMPARE(tool.out, expected);
        QCOMPARE(tool.errLines().size(), 1);
        QVERIFY2(tool.errLines().first().startsWith(QStringLiteral("quillfen-export: ") + bad + QStringLiteral(": ")
                                                    + reason),
                 tool.err);
    }

    // Folders the walk must pass over (one past the path limit; one closed to the user,
    // where the test does not run as root) are named, and the exit code says the export
    // is not complete; the files the walk could reach all have their lines.
    void skippedFoldersAreNamed()
    {
        // Root reads every folder: the closed one is checked as a user whom it stops.
        if (Unprivileged::isRoot())
            QUILLFEN_VERIFY_UNPRIVILEGED();
        QTemporaryDir dir;
        const QByteArray name(200, 'd');
        const int levels = ByteTree::makeDeepTree(QFile::encodeName(dir.path()), name, "f.txt", PATH_MAX + 400);
        QVERIFY(levels > 0);
        QStringList expectedErrors{QStringLiteral(": folder could not be read (File name too long); its files are not in the export")};
        if (::geteuid() != 0) {
            make(dir.path(), QStringLiteral("closed/c.txt"));
            QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("closed")), QFileDevice::Permissions()));
            expectedErrors.prepend(dir.filePath(QStringLiteral("closed"))
                                   + QStringLiteral(": folder could not be read (Permission denied); its files are not in the export"));
        }
        const Run tool = run({QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("Name"), dir.path()});
        QFile::setPermissions(dir.filePath(QStringLiteral("closed")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});

        QCOMPARE(tool.exitCode, 1);
        const QStringList errors = tool.errLines();
        QCOMPARE(errors.size(), expectedErrors.size());
        for (int i = 0; i < errors.size(); ++i)
            QVERIFY2(errors[i].startsWith(QStringLiteral("quillfen-export: ")) && errors[i].endsWith(expectedErrors[i]),
                     qPrintable(errors[i]));
        const int reachable = int((PATH_MAX - 1 - QFile::encodeName(dir.path()).size()) / (name.size() + 1)) + 1;
        QCOMPARE(tool.out, "Name\r\n" + QByteArray("f.txt\r\n").repeated(reachable));
    }

    void outputNotWritten_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("folder missing") << "/nonexistent-quillfen/out.txt";
        QTest::newRow("device full") << "/dev/full";
    }
    void outputNotWritten()
    {
        QFETCH(QString, output);
        const Run tool = run(strings("-r", "-o", output, m_tree.path()));
        QCOMPARE(tool.exitCode, 3);
        QCOMPARE(tool.errLines().size(), 1);
        QVERIFY2(tool.err.startsWith((QStringLiteral("quillfen-export: cannot write ") + output + QStringLiteral(": "))
                                         .toUtf8()),
                 tool.err);
    }

    // The output file is never one of the inputs: an existing file the run would read is
    // refused before anything is written, and a file the run makes in the walked folder
    // is not listed in itself.
    void outputIsNeverAnInput_data()
    {
        QTest::addColumn<QString>("output");        // relative to the walked folder
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QByteArray>("lines");      // the export, header and CR LF left out
        QTest::newRow("existing, matched") << "old.txt" << strings("-p", "*.txt") << true << QByteArray();
        QTest::newRow("existing, not matched") << "old.txt" << strings("-p", "*.doc") << false << QByteArray("b.doc");
        QTest::newRow("existing, in a subfolder not walked") << "sub/old.txt" << strings("-p", "*.txt") << false
                                                             << QByteArray("a.txt\r\nold.txt");
        QTest::newRow("existing, in a subfolder walked") << "sub/old.txt" << strings("-r", "-p", "*.txt") << true
                                                         << QByteArray();
        QTest::newRow("existing, outside the date range")
            << "old.txt" << strings("-p", "*.txt", "--date", "modified", "--from", "01/01/1990", "--to", "12/31/1990")
            << false << QByteArray();
        QTest::newRow("new, matched") << "new.txt" << strings("-p", "*.txt") << false << QByteArray("a.txt\r\nold.txt");
    }
    void outputIsNeverAnInput()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, options);
        QFETCH(bool, refused);
        QFETCH(QByteArray, lines);
        QTemporaryDir dir;
        make(dir.path(), QStringLiteral("a.txt"), "a");
        make(dir.path(), QStringLiteral("b.doc"), "b");
        make(dir.path(), QStringLiteral("old.txt"), "keep me");
        make(dir.path(), QStringLiteral("sub/old.txt"), "keep me");
        const QString target = dir.filePath(output);
        const Run tool = run(options + strings("-c", "Name", "-o", target, dir.path()));
        if (refused) {
            QCOMPARE(tool.exitCode, 2);
            QCOMPARE(TestFiles::read(target), QByteArray("keep me"));
            QCOMPARE(tool.errLines(), QStringList{QStringLiteral("quillfen-export: refusing to write the export over ") + target
                                                 + QStringLiteral(": it is one of the files the walk reads; choose an output "
                                                                  "file outside the folder, or one the patterns do not match")});
            return;
        }
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(TestFiles::read(target), "Name\r\n" + (lines.isEmpty() ? QByteArray() : lines + "\r\n"));
    }

    void outputListedInTheLinkFileIsRefused()
    {
        QTemporaryDir dir;
        const QString a = make(dir.path(), QStringLiteral("a.txt"), "a");
        const QString out = make(dir.path(), QStringLiteral("out.txt"), "keep me");
        // Named through a link to its folder: the same file all the same.
        QVERIFY(QFile::link(dir.path(), m_work.filePath(QStringLiteral("via"))));
        const QString links = make(m_work.path(), QStringLiteral("links.txt"),
                                   "h\n" + a.toUtf8() + "\n" + m_work.filePath(QStringLiteral("via/out.txt")).toUtf8() + "\n");
        const Run tool = run(strings("--links", links, "-c", "Name", "-o", out));
        QFile::remove(m_work.filePath(QStringLiteral("via")));
        QCOMPARE(tool.exitCode, 2);
        QCOMPARE(TestFiles::read(out), QByteArray("keep me"));
        QCOMPARE(tool.errLines(), QStringList{QStringLiteral("quillfen-export: refusing to write the export over ") + out
                                             + QStringLiteral(": the link file ") + links + QStringLiteral(" lists it")});
    }

    // Ctrl+C: the run stops at the next file, the output holds the header and whole lines
    // only, and the exit code says it was interrupted.
    void interruptKeepsWholeLines()
    {
        QTemporaryDir dir;
        const int files = 5000;
        for (int i = 0; i < files; ++i)
            make(dir.path(), QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0')));
        QProcess process;
        process.start(program(), {dir.path()});
        // Output arrives once the run is under way; it cannot get far ahead of what is read,
        // since the pipe holds only so much.
        QVERIFY(process.waitForReadyRead(30000));
        QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);

        const QByteArray out = process.readAllStandardOutput();
        QVERIFY(out.endsWith("\r\n"));
        const QList<QByteArray> lines = out.left(out.size() - 2).split('\n');
        QVERIFY2(lines.size() > 1 && lines.size() < files + 1, QByteArray::number(lines.size()));
        for (const QByteArray &line : lines) {
            QVERIFY(line.endsWith('\r') || &line == &lines.last());
            QCOMPARE(line.count('^'), 40);
        }
    }

    // Ctrl+C or SIGTERM while LibreOffice converts: the conversion ends with everything it
    // started, an existing workbook stays as it was, the temporary copy goes, and the exit
    // code names the signal.
    void stoppedDuringTheConversion_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("Ctrl+C") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }
    void stoppedDuringTheConversion()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        QTemporaryDir temp;
        const QString pidFile = m_work.filePath(QStringLiteral("converter-%1.pid").arg(signalNumber));
        QFile::remove(pidFile);
        const QByteArray hangs = "#!/bin/sh\nsleep 300 &\necho $! > '" + pidFile.toUtf8() + "'\nwait\n";
        const QString workbook = make(m_work.path(), QStringLiteral("old-%1.xls").arg(signalNumber), "the old workbook");

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), converterFolder(hangs.constData()) + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        process.setProcessEnvironment(env);
        process.start(program(), strings("-r", "--workbook", workbook, m_tree.path()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile) && bytesOf(pidFile).endsWith('\n'), 30000);
        const pid_t helper = pid_t(bytesOf(pidFile).trimmed().toLongLong());
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY(process.readAllStandardError().contains(QByteArray("stopped: no workbook written to " + workbook.toUtf8())));
        QCOMPARE(bytesOf(workbook), QByteArray("the old workbook"));
        QTRY_VERIFY_WITH_TIMEOUT(::kill(helper, 0) != 0, 5000);
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A run killed outright during the conversion cannot clean up: its temporary folders
    // stay until the next run, which removes those whose process is gone and no other.
    void foldersOfAKilledRunGoAtTheNextRun()
    {
        QTemporaryDir temp;
        const QString pidFile = m_work.filePath(QStringLiteral("converter-killed.pid"));
        QFile::remove(pidFile);
        const QByteArray hangs = "#!/bin/sh\nsleep 300 &\necho $! > '" + pidFile.toUtf8() + "'\nwait\n";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), converterFolder(hangs.constData()) + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        // Another run's folder, whose process still runs (this test's), is not touched.
        const QString living = QStringLiteral("quillfen-export-%1-abcdef").arg(::getpid());
        QVERIFY(QDir(temp.path()).mkdir(living));

        QProcess killed;
        killed.setProcessEnvironment(env);
        killed.start(program(), strings("-r", "--workbook", m_work.filePath(QStringLiteral("killed.xls")), m_tree.path()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile) && bytesOf(pidFile).endsWith('\n'), 30000);
        const qint64 killedPid = killed.processId();
        QCOMPARE(::kill(pid_t(killedPid), SIGKILL), 0);
        QVERIFY(killed.waitForFinished(30000));
        ::kill(pid_t(bytesOf(pidFile).trimmed().toLongLong()), SIGKILL);   // the converter it left
        const QStringList left = QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(left.filter(QStringLiteral("-%1-").arg(killedPid)).size(), 2);   // the copy and the converter's
        // A link named like such a folder is not followed: what it points to stays.
        const QString kept = m_work.filePath(QStringLiteral("kept-folder"));
        QVERIFY(QDir().mkpath(kept));
        make(kept, QStringLiteral("precious.txt"), "keep me");
        const QString link = QStringLiteral("quillfen-workbook-%1-linked").arg(killedPid);
        QVERIFY(QFile::link(kept, temp.filePath(link)));

        QProcess next;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
        next.setProcessEnvironment(env);
        next.start(program(), strings("--workbook", m_work.filePath(QStringLiteral("next.xls")), m_tree.path()));
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{living, link}));
        QCOMPARE(bytesOf(kept + QStringLiteral("/precious.txt")), QByteArray("keep me"));
    }

    void noProgressWhenStandardErrorIsNotATerminal()
    {
        const Run tool = run(strings("-r", "-o", m_work.filePath(QStringLiteral("quiet.txt")), m_tree.path()));
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(tool.err, QByteArray());
    }

    void progressOnATerminal_data()
    {
        QTest::addColumn<bool>("exportToTerminal");
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<bool>("shown");
        QTest::newRow("export to a pipe") << false << false << true;
        QTest::newRow("export to a file") << true << true << true;
        // The line would be written over the lines of the export.
        QTest::newRow("export to the same terminal") << true << false << false;
    }
    void progressOnATerminal()
    {
        QFETCH(bool, exportToTerminal);
        QFETCH(bool, toFile);
        QFETCH(bool, shown);
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        QStringList arguments = strings("-r", "-c", "Name", m_tree.path());
        if (toFile)
            arguments << QStringLiteral("-o") << m_work.filePath(QStringLiteral("progress.txt"));
        const Run tool = run(arguments, [terminal, exportToTerminal](QProcess &process) {
            process.setChildProcessModifier([terminal, exportToTerminal] {
                ::dup2(terminal, STDERR_FILENO);
                if (exportToTerminal)
                    ::dup2(terminal, STDOUT_FILENO);
            });
        });
        ::close(terminal);
        QCOMPARE(tool.exitCode, 0);
        QByteArray screen;
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
            screen.append(buffer, got);
        ::close(master);
        if (!shown) {
            QVERIFY2(screen.startsWith("Name\r"), screen);
            QVERIFY2(!screen.contains("files walked"), screen);
            return;
        }
        // The line is rewritten in place and left standing at the end, with the totals.
        SearchRequest criteria;
        criteria.includeSubfolders = true;
        const int found = windowSearch(m_tree.path(), strings("*.*"), criteria).count();
        QVERIFY2(screen.startsWith('\r'), screen);
        const QByteArray last = screen.mid(screen.lastIndexOf('\r', screen.size() - 3) + 1);
        QVERIFY2(last.startsWith(QStringLiteral("%1 files walked, %1 written, 0:00:").arg(found).toUtf8()), screen);
        QVERIFY2(last.endsWith("\033[K\r\n"), screen);
    }

    void workbook_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("export to a file") << true;
        QTest::newRow("export to standard output") << false;
    }
    void workbook()
    {
        QFETCH(bool, toFile);
        const QString text = m_work.filePath(QStringLiteral("wb.txt"));
        const QString workbook = m_work.filePath(QStringLiteral("report.xls"));
        QFile::remove(text);
        QFile::remove(workbook);
        QStringList arguments = strings("-r", "--workbook", workbook, m_tree.path());
        if (toFile)
            arguments << QStringLiteral("-o") << text;
        const Run tool = run(arguments, withPath(converterFolder(kFakeConverter) + QStringLiteral(":/usr/bin:/bin")));
        QCOMPARE(tool.err, QByteArray());
        QCOMPARE(tool.exitCode, 0);
        const QByteArray exported = toFile ? bytesOf(text) : tool.out;
        QVERIFY(exported.count("\r\n") > 5);
        // The whole export was converted, under the sheet name the window gives that name;
        // a text file asked for stays.
        QCOMPARE(bytesOf(workbook), kSignature + "REPORT\n" + exported);
        QCOMPARE(QFile::exists(text), toFile);
    }

    // An .xlsx workbook needs no LibreOffice. Made inside the walked tree, it is not among
    // the files exported, nor is the temporary file it is written to meanwhile.
    void xlsxWorkbook_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("export to a file") << true;
        QTest::newRow("export to standard output") << false;
    }
    void xlsxWorkbook()
    {
        QFETCH(bool, toFile);
        const QString text = m_work.filePath(QStringLiteral("wb.txt"));
        const QString workbook = make(m_tree.path(), QStringLiteral("report.xlsx"), "the old workbook");
        const auto cleanup = qScopeGuard([&] { QFile::remove(workbook); });
        QFile::remove(text);
        QStringList arguments = strings("-r", "--workbook", workbook, m_tree.path());
        if (toFile)
            arguments << QStringLiteral("-o") << text;
        const Run tool = run(arguments, withPath(m_work.filePath(QStringLiteral("empty-bin"))));
        QCOMPARE(tool.err, QByteArray());
        QCOMPARE(tool.exitCode, 0);
        const QByteArray exported = toFile ? bytesOf(text) : tool.out;
        QVERIFY(exported.count("\r\n") > 5);
        QVERIFY2(!exported.contains(".report.xlsx."), exported);
        QVERIFY(bytesOf(workbook).startsWith("PK\x03\x04"));
        QCOMPARE(QDir(m_tree.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".report")), QStringList());
        QCOMPARE(QFile::exists(text), toFile);
    }

    void workbookNotWritten_data()
    {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<QString>("message");
        QTest::newRow("no converter") << QString() << "Microsoft Excel not Found";
        QTest::newRow("converter fails") << QString::fromLatin1(kFailingConverter)
                                         << "The workbook could not be written.";
    }
    void workbookNotWritten()
    {
        QFETCH(QString, converter);
        QFETCH(QString, message);
        const QString text = m_work.filePath(QStringLiteral("kept.txt"));
        const QString workbook = m_work.filePath(QStringLiteral("kept.xls"));
        const QString path = converter.isEmpty() ? m_work.filePath(QStringLiteral("empty-bin"))
                                                 : converterFolder(converter.toLatin1().constData());
        const Run tool = run(strings("-r", "-o", text, "--workbook", workbook, m_tree.path()), withPath(path));
        QCOMPARE(tool.exitCode, 3);
        QCOMPARE(tool.errLines().size(), 1);
        QVERIFY2(tool.err.startsWith((QStringLiteral("quillfen-export: no workbook written to ") + workbook
                                      + QStringLiteral(": ") + message)
                                         .toUtf8()),
                 tool.err);
        QVERIFY(!QFile::exists(workbook));
        // The text export is whole.
        SearchRequest criteria;
        criteria.includeSubfolders = true;
        QCOMPARE(bytesOf(text), windowExport(windowSearch(m_tree.path(), strings("*.*"), criteria), allColumns(),
                                             volumeOf(m_tree.path()).driveType));
    }
};

QTEST_GUILESS_MAIN(TestExportTool)
#include "TestExportTool.moc"
