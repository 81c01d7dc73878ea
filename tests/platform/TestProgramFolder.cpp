/*
 * Checks where ProgramFolder resolves files once its program folder is overridden to a temporary
 * bin/ that sits beside share/quillfen. initTestCase builds both folders and sets the override,
 * and cleanupTestCase clears it with an empty string. Data rows choose which copies of a file
 * exist and which folder readOnlyFile must return. The last test puts a file only in share and
 * still expects dataFile to point into bin. Files persist in the shared root across rows, so each
 * row uses its own name.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The read-only files of an installed copy lie in share/quillfen, not beside the program.
class TestProgramFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;   // the layout of an installation: bin/ and share/quillfen/

    QString bin() const { return m_root.filePath(QStringLiteral("bin")); }
    QString shared() const { return m_root.filePath(QStringLiteral("share/quillfen")); }
    // Creates an empty file. A failed QVERIFY returns only from touch, so the failure is recorded
    // but the caller goes on.
    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(bin()));
        QVERIFY(QDir().mkpath(shared()));
        // Every lookup below depends on this override, so it must be set before the first test
        // slot runs.
        ProgramFolder::setOverride(bin());
    }
    void cleanupTestCase() { ProgramFolder::setOverride(QString()); }

    void readOnlyFilesBesideTheProgramFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");   // bin or share
        QTest::newRow("build tree: beside the program") << "Searching.gif" << true << false << "bin";
        QTest::newRow("installed: in share/quillfen") << "Reviewing.gif" << false << true << "share";
        QTest::newRow("both: beside wins") << "Exporting.gif" << true << true << "bin";
        // The file exists nowhere, yet the expected answer is still the path in bin, not an empty
        // string.
        QTest::newRow("nowhere: the path beside") << "help.htm" << false << false << "bin";
    }
    void readOnlyFilesBesideTheProgramFirst()
    {
        QFETCH(QString, name);
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        if (beside)
            touch(QDir(bin()).filePath(name));
        if (installed)
            touch(QDir(shared()).filePath(name));
        // Turns the row's "bin" or "share" text into the folder whose path readOnlyFile must
        // return.
        const QString folder = expected == QLatin1String("bin") ? bin() : shared();
        QCOMPARE(ProgramFolder::readOnlyFile(name), QDir(folder).filePath(name));
    }

    void writableDataStaysBesideTheProgram()
    {
        // The history and the error log keep their own rule: never in share/quillfen.
        touch(QDir(shared()).filePath(QStringLiteral("SearchData.dat")));
        // A copy in share must not pull dataFile there; only the bin path is accepted.
        QCOMPARE(ProgramFolder::dataFile(QStringLiteral("SearchData.dat")), QDir(bin()).filePath(QStringLiteral("SearchData.dat")));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "TestProgramFolder.moc"
