// The bash completion of quillfen-export, driven as bash drives it: the words of the line
// and the word under the cursor in, the replies out.
#include "support/ExportTool.h"
#include "support/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace ExportTool;

namespace {

// The completion script is located relative to the test data directory and is sourced by bash, not
// run.
const QString kCompletion = QStringLiteral(TEST_DATA_DIR "/../../resources/completion/quillfen-export");

} // namespace

class TestExportToolCompletion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The replies for the command line words, the last being the word being completed,
    // completed in m_dir with the built program first on PATH.
    QStringList complete(const QStringList &words)
    {
        // After `bash -c script bash kCompletion`, "bash" becomes $0 and the script path becomes
        // $1; if sourcing fails, bash exits with 9.
        QString script = QStringLiteral("source \"$1\" || exit 9\nCOMP_WORDS=(");
        // Each word is single-quoted, and any ' inside it becomes '\''. For example, it's becomes
        // 'it'\''s', so bash sees the word unchanged.
        for (const QString &word : words)
            script += QStringLiteral(" '") + QString(word).replace(QLatin1String("'"), QLatin1String("'\\''"))
                      + QLatin1Char('\'');
        // COMP_CWORD is the index of the last word: three words give 2. After _quillfen_export
        // sets COMPREPLY, each reply is printed on its own line.
        script += QStringLiteral(")\nCOMP_CWORD=%1\n_quillfen_export\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n")
                      .arg(words.size() - 1);
        const Run bash = runProgram(QStringLiteral("bash"), {QStringLiteral("-c"), script, QStringLiteral("bash"), kCompletion},
                                    [this](QProcess &process) {
                                        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                                        // The built program's directory comes first on PATH, so
                                        // any call the completion makes to the program by name
                                        // reaches the build under test.
                                        env.insert(QStringLiteral("PATH"), QFileInfo(program()).absolutePath()
                                                                              + QStringLiteral(":/usr/bin:/bin"));
                                        process.setProcessEnvironment(env);
                                        // File and folder replies are relative to m_dir, where
                                        // initTestCase made share, shelf and shopping.txt.
                                        process.setWorkingDirectory(m_dir.path());
                                    });
        // Failures only warn here; the comparison of replies decides the test.
        if (bash.exitCode != 0 || !bash.err.isEmpty())
            qWarning("bash: %d %s", bash.exitCode, bash.err.constData());
        // An empty COMPREPLY makes printf write a single empty line, which SkipEmptyParts turns
        // into an empty list.
        QStringList replies = QString::fromUtf8(bash.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Sorting makes the comparison independent of the order the completion produces.
        replies.sort();
        return replies;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFile::exists(kCompletion));
        // The three entries starting with "sh" split the cases: -r offers only the two folders,
        // and -o offers all three.
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("share"))));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("shelf"))));
        QFile file(m_dir.filePath(QStringLiteral("shopping.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Every column name is offered after -c, from the program's own list.
    void everyColumnName()
    {
        // Each line of --list-columns is "number<TAB>name"; section 1 keeps the name.
        const Run list = run(strings("--list-columns"));
        QStringList names;
        for (const QString &line : QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names << line.section(QLatin1Char('\t'), 1);
        QCOMPARE(names.size(), 41);
        QStringList replies = complete(strings("quillfen-export", "-c", ""));
        for (QString &reply : replies)
            reply.remove(QLatin1Char('\\'));
        names.sort();
        QCOMPARE(replies, names);
    }

    void replies_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("replies");
        QTest::newRow("a column, any case, blanks escaped") << strings("quillfen-export", "-c", "url")
                                                            << strings("Url\\ to\\ File");
        // The typed "Name," is kept, and only the item after the last comma is completed.
        QTest::newRow("the next item of a list") << strings("quillfen-export", "--columns", "Name,Page")
                                                 << strings("Name\\,Page\\ Count", "Name\\,Page\\ Count\\(TIF\\)");
        QTest::newRow("inside quotes, as typed") << strings("quillfen-export", "-c", "\"Edit")
                                                 << strings("Edit Time(min)");
        QTest::newRow("formats") << strings("quillfen-export", "--format", "") << strings("caret", "csv", "jsonl");
        // The "=" is a word of its own, as bash splits it into COMP_WORDS, and the format is still
        // completed after it.
        QTest::newRow("format after =") << strings("quillfen-export", "--format", "=", "j") << strings("jsonl");
        QTest::newRow("date fields") << strings("quillfen-export", "--date", "c") << strings("created");
        QTest::newRow("options") << strings("quillfen-export", "--l") << strings("--links", "--list-columns");
        QTest::newRow("folders for FOLDER") << strings("quillfen-export", "-r", "sh") << strings("share", "shelf");
        QTest::newRow("files for -o") << strings("quillfen-export", "-o", "sh")
                                      << strings("share", "shelf", "shopping.txt");
        // A pattern after -p is free text, so no replies are expected.
        QTest::newRow("nothing for a pattern") << strings("quillfen-export", "-p", "sh") << QStringList{};
    }
    void replies()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, replies);
        QCOMPARE(complete(words), replies);
    }
};

QTEST_GUILESS_MAIN(TestExportToolCompletion)
#include "TestExportToolCompletion.moc"
