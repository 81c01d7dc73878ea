/*
 * Runs the quillfen-export program, reached through the ExportTool support's program() and run(),
 * with wrong arguments and unreadable folders. Each such run must end with exit code 2, a message
 * on stderr and no output file. It also checks the --help and --version texts. initTestCase builds
 * a folder named tree inside the temporary directory, holding one empty file a.txt, and the cases
 * pass it as FOLDER. Each *_data function supplies the rows that its test slot reads with QFETCH.
 */
#include "support/ExportTool.h"
#include "support/Strings.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace ExportTool;

class TestExportToolUsage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // FOLDER for most cases. initTestCase creates it with a.txt inside, so only the argument under
    // test can be wrong.
    QString folder() const { return m_dir.filePath(QStringLiteral("tree")); }
    // Target of -o. No passing case here ever leaves this file behind.
    QString output() const { return m_dir.filePath(QStringLiteral("out.txt")); }

    // Bad usage: exit code 2, the reason on one line and the hint to --help on the next,
    // and nothing written anywhere.
    void checkBadUsage(const QStringList &arguments, const QString &reason)
    {
        // Deleting the file first means the check at the end sees only what this run wrote, not
        // what an earlier row left.
        QFile::remove(output());
        const Run tool = run(arguments);
        // The program's standard output must be empty; messages go to stderr only.
        QCOMPARE(tool.exitCode, 2);
        QCOMPARE(tool.out, QByteArray());
        // errLines splits stderr into lines. There must be exactly two: the reason, then the hint.
        const QStringList lines = tool.errLines();
        QCOMPARE(lines.size(), 2);
        // Only containment is checked, so a row can give part of the message, such as "--from:
        // \"25/12/2003\"".
        QVERIFY2(lines[0].startsWith(QStringLiteral("quillfen-export: ")) && lines[0].contains(reason),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("Try 'quillfen-export --help' for more information."));
        QVERIFY(!QFile::exists(output()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stops at once, with the path in the message, if the program to test is not where
        // program() says.
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
        QVERIFY(QDir().mkpath(folder()));
        // Opening the file WriteOnly creates the empty a.txt, which the "a file" row uses as a
        // path that is not a folder.
        QFile file(folder() + QStringLiteral("/a.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void unknownColumnsRejected_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("reason");
        QTest::newRow("misspelt") << "Name,Sise" << "no column \"Sise\"";
        // Column numbers are not taken as names: both 0 and 42 are reported as unknown columns.
        QTest::newRow("number 0") << "0" << "no column \"0\"";
        QTest::newRow("number 42, the hidden column") << "42" << "no column \"42\"";
        QTest::newRow("part of a header") << "Url" << "no column \"Url\"";
        // Only the comma separates names, so "Name;Size" is read as a single name.
        QTest::newRow("another separator") << "Name;Size" << "no column \"Name;Size\"";
        // An empty item between two commas and a wholly empty list give the same reason.
        QTest::newRow("empty item") << "Name,,Size" << "an empty column name";
        QTest::newRow("empty list") << "" << "an empty column name";
    }
    void unknownColumnsRejected()
    {
        QFETCH(QString, columns);
        QFETCH(QString, reason);
        // Every other argument is valid, so the -c list is the only cause of the failure.
        checkBadUsage(strings("-c", columns, "-o", output(), folder()), reason);
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        // An empty list runs the tool with no arguments at all.
        QTest::newRow("no folder") << QStringList{} << "no FOLDER given";
        QTest::newRow("empty folder") << strings("") << "FOLDER is empty";
        QTest::newRow("two folders") << strings("/tmp", "/var") << "one FOLDER only";
        QTest::newRow("unknown option") << strings("--recurse", "/tmp") << "Unknown option 'recurse'";
        QTest::newRow("option without its value") << strings("/tmp", "-p") << "Missing value after '-p'";
        QTest::newRow("unknown date field") << strings("--date", "changed", "--from", "03/01/2003", "--to",
                                                       "03/10/2003", "/tmp")
                                            << "\"changed\" is none of modified, created, accessed";
        QTest::newRow("date without bounds") << strings("--date", "modified", "--from", "03/01/2003", "/tmp")
                                             << "--date needs both --from and --to";
        QTest::newRow("bounds without date") << strings("--from", "03/01/2003", "--to", "03/10/2003", "/tmp")
                                             << "--from and --to need --date";
        // Month and day need two digits each: "3/01/2003" fails although it names a real day.
        QTest::newRow("one-digit month") << strings("--date", "modified", "--from", "3/01/2003", "--to",
                                                    "03/10/2003", "/tmp")
                                         << "--from: \"3/01/2003\" is not a date written MM/DD/YYYY";
        // A well-formed date that does not exist on the calendar gets the same message as a
        // malformed one.
        QTest::newRow("day that does not exist") << strings("--date", "created", "--from", "03/01/2003", "--to",
                                                            "02/30/2003", "/tmp")
                                                 << "--to: \"02/30/2003\" is not a date written MM/DD/YYYY";
        QTest::newRow("day and month swapped") << strings("--date", "accessed", "--from", "25/12/2003", "--to",
                                                          "03/10/2003", "/tmp")
                                               << "--from: \"25/12/2003\"";
        // --links and a FOLDER argument exclude each other.
        QTest::newRow("links and a folder") << strings("--links", "l.txt", "/tmp") << "--links takes the place of FOLDER";
        QTest::newRow("links and a walk option") << strings("--links", "l.txt", "-r") << "--recursive applies to a folder walk";
        QTest::newRow("unknown format") << strings("--format", "xml", "/tmp") << "--format: \"xml\" is none of caret, csv, jsonl";
        QTest::newRow("format names are lower case") << strings("--format", "CSV", "/tmp") << "--format: \"CSV\"";
        // "Name" and "name" count as the same column here, so "Name" is reported as given twice.
        QTest::newRow("a column twice in JSON") << strings("--format", "jsonl", "-c", "Name,size,name", "/tmp")
                                                << "--columns: \"Name\" is given twice; a JSON object holds each key once";
        // "x.xls" and "./x.xls" differ as strings but name one file, so they must be caught as the
        // same target.
        QTest::newRow("output and workbook one file") << strings("-o", "x.xls", "--workbook", "./x.xls", "/tmp")
                                                      << "--output and --workbook name the same file";
    }
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        checkBadUsage(arguments, reason);
    }

    // A folder that cannot be read is never an empty success.
    void folderThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "no such folder";
        QTest::newRow("a file") << "tree/a.txt" << "not a folder";
        QTest::newRow("no permission") << "closed" << "Permission denied";
    }
    void folderThatCannotBeRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Paths are taken from the temporary directory's root, so "tree/a.txt" is the file made in
        // initTestCase.
        const QString path = m_dir.filePath(name);
        // Only the "closed" row needs setup before the run.
        if (name == QLatin1String("closed")) {
            if (Unprivileged::isRoot()) {
                // Root reads every folder: the case runs as a user whom the permissions stop.
                QUILLFEN_VERIFY_UNPRIVILEGED();
                // Returning ends this row without running the tool.
                return;
            }
            QDir().mkpath(path);
            // An empty permission set removes every read, write and execute bit, so listing the
            // folder fails.
            QFile::setPermissions(path, QFileDevice::Permissions());
        }
        QFile::remove(output());
        const Run tool = run(strings("-o", output(), path));
        QCOMPARE(tool.exitCode, 2);
        // Exactly one stderr line, with no help hint: "quillfen-export: cannot read folder <path>:
        // <reason>".
        QCOMPARE(tool.errLines(),
                 strings(QStringLiteral("quillfen-export: cannot read folder ") + path + QStringLiteral(": ") + reason));
        QVERIFY(!QFile::exists(output()));
    }

    void helpAndVersion()
    {
        const Run help = run(strings("--help"));
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage: quillfen-export [options] FOLDER\n"));
        // Besides each option, the words csv, jsonl and path_bytes must also appear somewhere in
        // the help text.
        for (const char *option : {"--patterns", "--recursive", "--date", "--from", "--to", "--columns", "--links",
                                   "--output", "--workbook", "--format", "--list-columns", "csv", "jsonl",
                                   "path_bytes", "--version"})
            QVERIFY2(help.out.contains(option), option);
        const Run version = run(strings("--version"));
        QCOMPARE(version.exitCode, 0);
        // The version must be one line of three dot-separated numbers, for example
        // "quillfen-export 1.4.0\n".
        QVERIFY2(QRegularExpression(QStringLiteral("^quillfen-export [0-9]+\\.[0-9]+\\.[0-9]+\n$"))
                     .match(QString::fromUtf8(version.out))
                     .hasMatch(),
                 version.out);
    }
};

// Uses a QCoreApplication-only main, because no test here needs widgets.
QTEST_GUILESS_MAIN(TestExportToolUsage)
#include "TestExportToolUsage.moc"
