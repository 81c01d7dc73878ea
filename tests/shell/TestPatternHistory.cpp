#include "platform/TextFiles.h"
#include "shell/PatternHistory.h"

#include "support/Strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPatternHistory : public QObject
{
    Q_OBJECT

    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private Q_SLOTS:
    void missingFileIsCreatedAndGivesStarDotStar()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        QCOMPARE(PatternHistory::load(path), QStringList{QStringLiteral("*.*")});
        QVERIFY(QFile::exists(path));
        QCOMPARE(contents(path), QByteArray());
        QVERIFY(PatternHistory::save(path, PatternHistory::load(path)));
        QCOMPARE(contents(path), QByteArray("*.*\r\n"));
    }

    void linesComeBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("blank line kept") << QByteArray("*.doc\r\n\r\n *.xls,*.ppt\r\n")
                                         << strings("*.doc", "", " *.xls,*.ppt");
        QTest::newRow("last line without line end") << QByteArray("*.doc\r\n*.tif")
                                                    << strings("*.doc", "*.tif");
        QTest::newRow("LF line ends") << QByteArray("a\nb\n") << strings("a", "b");
        QTest::newRow("non-ASCII") << QByteArray("Bericht*.doc\r\n\xc3\xa9t\xc3\xa9*.*\r\n")
                                   << strings("Bericht*.doc", QString::fromUtf8("\xc3\xa9t\xc3\xa9*.*"));
        QTest::newRow("only a blank line") << QByteArray("\r\n") << strings("");
    }
    void linesComeBackUnchanged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        write(path, file);
        QCOMPARE(PatternHistory::load(path), entries);
        QVERIFY(PatternHistory::save(path, entries));
        QStringList again;
        QVERIFY(TextFiles::readLines(path, again));
        QCOMPARE(again, entries);
        QVERIFY(contents(path).endsWith("\r\n"));
    }

    void readOnlyHistoryIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        write(path, "old\r\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QVERIFY(PatternHistory::save(path, {QStringLiteral("new")}));
        QCOMPARE(contents(path), QByteArray("new\r\n"));
    }

    void failedWriteKeepsOldHistory()
    {
        // The history must survive a save that cannot complete: nothing is deleted first.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchData.dat"));
        write(path, "keep\r\n");
        QVERIFY(!PatternHistory::save(dir.filePath(QStringLiteral("missing/SearchData.dat")), {QStringLiteral("x")}));
        // A target that is a folder cannot be replaced by a file either.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
        QVERIFY(!PatternHistory::save(dir.filePath(QStringLiteral("folder.dat")), {QStringLiteral("x")}));
        QCOMPARE(contents(path), QByteArray("keep\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SearchData.dat")});
    }

    void writerEndsLinesWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        TextFileWriter writer;
        QVERIFY(writer.open(path, TextFileWriter::Create));
        QVERIFY(writer.writeLine(QStringLiteral("a^b")));
        QVERIFY(writer.close());
        QVERIFY(writer.open(path, TextFileWriter::Append));
        QVERIFY(writer.writeLine(QString()));
        QVERIFY(writer.close());
        QCOMPARE(contents(path), QByteArray("a^b\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestPatternHistory)
#include "TestPatternHistory.moc"
