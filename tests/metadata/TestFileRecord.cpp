// One read of a file serves its grid row and every export: what a set of columns makes
// the record read, and what a record holds for files that cannot be read as their type says.
#include "metadata/FileRecord.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingProblems : public ReadProblems
{
public:
    void fileNotRead(const QString &path, const QString &reason) override { told << path + QStringLiteral(": ") + reason; }
    QStringList told;
};

} // namespace

class TestFileRecord : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QByteArray place(const QString &name, const QString &fixture)
    {
        const QString target = m_dir.filePath(name);
        QFile::remove(target);
        if (fixture.startsWith(QLatin1Char('=')))
            TestFiles::write(target, fixture.mid(1).toUtf8());
        else if (!QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + fixture, target))
            qFatal("cannot copy %s", qPrintable(fixture));
        return QFile::encodeName(target);
    }

private Q_SLOTS:
    void needsOfColumns_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<bool>("facts");
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("image");
        QTest::newRow("what the path gives") << QList<int>{1, 2, 4, 5, 6} << false << false << false;
        QTest::newRow("type") << QList<int>{3} << true << false << false;
        QTest::newRow("size and dates") << QList<int>{7, 8, 11} << true << false << false;
        QTest::newRow("first and last document column") << QList<int>{12, 33} << true << true << false;
        QTest::newRow("first and last image column") << QList<int>{34, 41} << true << false << true;
        QTest::newRow("every kind") << QList<int>{1, 20, 36} << true << true << true;
        QTest::newRow("none") << QList<int>{} << false << false << false;
    }
    void needsOfColumns()
    {
        QFETCH(QList<int>, columns);
        const RecordNeeds needs = RecordNeeds::of(columns);
        QTEST(needs.facts, "facts");
        QTEST(needs.document, "document");
        QTEST(needs.image, "image");
    }

    // The readers run only for what is asked and for files whose type names them; a file
    // that cannot be read as its type says keeps the rest of its record, and a listener is
    // told why.
    void readsAsFarAsAsked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fixture");   // a file of tests/data, or "=" and the content
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<bool>("hasDocument");
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("imageAsked");
        QTest::addColumn<bool>("imageRead");
        QTest::addColumn<QString>("told");      // what the listener hears after the path, or empty
        const QList<int> all{1, 12, 14, 34};
        QTest::newRow("document")
            << "letter.doc" << "documents/lo-writer.doc" << all << true << QStringLiteral("Ana M\u00fcller") << false
            << false << "";
        QTest::newRow("document, its columns not asked for")
            << "letter.doc" << "documents/lo-writer.doc" << QList<int>{7, 35} << false << "" << false << false << "";
        QTest::newRow("the content chooses the reader: a compound document named .docx")
            << "letter.docx" << "documents/lo-writer.doc" << all << true << QStringLiteral("Ana M\u00fcller") << false
            << false << "";
        QTest::newRow("a package that cannot be read keeps the rest, and is told")
            << "broken.docx" << "=PK\x03\x04 not really a package" << all << true << "" << false << false << "*";
        QTest::newRow("document that is plain text: empty fields, not a failure")
            << "note.doc" << "=plain text" << all << true << "" << false << false << "";
        QTest::newRow("image") << "photo.jpg" << "images/jpeg-640x480.jpg" << all << false << "" << true << true << "";
        QTest::newRow("image that is not one")
            << "picture.gif" << "=not a picture" << all << false << "" << true << false << "*";
        QTest::newRow("neither") << "notes.txt" << "=text" << all << false << "" << false << false << "";
    }
    void readsAsFarAsAsked()
    {
        QFETCH(QString, name);
        QFETCH(QString, fixture);
        QFETCH(QList<int>, columns);
        QFETCH(QString, told);
        const QByteArray path = place(name, fixture);
        RecordingProblems problems;
        const FileRecord record = readFileRecord(path, RecordNeeds::of(columns), &problems);
        QVERIFY(record.hasFacts);
        QCOMPARE(record.path, QFile::decodeName(path));
        QCOMPARE(record.facts.name, name);
        QTEST(record.hasDocument, "hasDocument");
        QTEST(record.document.author, "author");
        QTEST(record.imageAsked, "imageAsked");
        QTEST(record.image.ok, "imageRead");
        QCOMPARE(record.imageOrNull() != nullptr, record.image.ok);
        if (told.isEmpty()) {
            QCOMPARE(problems.told, QStringList());
        } else {
            QCOMPARE(problems.told.size(), 1);
            QVERIFY2(problems.told.first().startsWith(QFile::decodeName(path) + QStringLiteral(": ")),
                     qPrintable(problems.told.first()));
        }
    }

    // A path that names no file, or a folder, keeps its path: its line still says where.
    void unreadablePathsKeepTheirPath()
    {
        const QByteArray missing = QFile::encodeName(m_dir.filePath(QStringLiteral("gone.doc")));
        const QByteArray folder = QFile::encodeName(m_dir.path());
        RecordingProblems problems;
        for (const QByteArray &path : {missing, folder}) {
            const FileRecord record = readFileRecord(path, RecordNeeds::everything(), &problems);
            QVERIFY(!record.hasFacts);
            QVERIFY(!record.hasDocument);
            QVERIFY(!record.imageAsked);
            QCOMPARE(record.path, QFile::decodeName(path));
            QCOMPARE(record.factsOrNull(), nullptr);
        }
        QCOMPARE(problems.told,
                 (QStringList{QFile::decodeName(missing) + QStringLiteral(": No such file or directory"),
                              QFile::decodeName(folder) + QStringLiteral(": is a folder")}));

        // Asked for nothing, nothing is looked at and nothing is told.
        const FileRecord pathOnly = readFileRecord(missing, RecordNeeds::of({1, 5}), &problems);
        QVERIFY(!pathOnly.hasFacts);
        QCOMPARE(problems.told.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestFileRecord)
#include "TestFileRecord.moc"
