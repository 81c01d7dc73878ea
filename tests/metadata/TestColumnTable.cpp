#include "export/ExportLines.h"
#include "export/FoundFileLine.h"
#include "core/FileNameBytes.h"
#include "metadata/ColumnTable.h"
#include "metadata/ResultColumns.h"
#include "metadata/FileRecord.h"
#include "metadata/RowBuilder.h"
#include "platform/FileFacts.h"
#include "platform/GridModel.h"
#include "platform/ProgramFolder.h"
#include "platform/Volumes.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace ResultColumns;

// The grid and the export of all files read one table of columns: for any file, the export
// writes what the grid shows, except the size and the three dates, which it writes in their
// own forms.
class TestColumnTable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    QTemporaryDir m_programFolder;

    QString place(const QString &name, const QString &fixture)
    {
        const QString path = m_files.filePath(name);
        QFile::remove(path);
        if (fixture.isEmpty()) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("some text\n") < 0)
                qFatal("cannot create %s", qPrintable(path));
        } else if (!QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + fixture, path)) {
            qFatal("cannot copy %s", qPrintable(fixture));
        }
        return path;
    }

private Q_SLOTS:
    void initTestCase() { ProgramFolder::setOverride(m_programFolder.path()); }

    void gridAndExportAgree_data();
    void gridAndExportAgree();
    void locationFromThePathAtTheRoot();
};

void TestColumnTable::gridAndExportAgree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fixture");     // under tests/data; empty: a small text file
    QTest::addColumn<int>("driveType");
    QTest::addColumn<QList<int>>("filled");   // columns a reader must have filled

    QTest::newRow("document") << "letter.doc" << "documents/lo-writer.doc" << int(DriveType::Fixed)
                              << QList<int>{Type + 1, Author + 1, RevisionNo + 1};
    QTest::newRow("OOXML") << "report.docx" << "documents/packages/word.docx" << int(DriveType::Fixed)
                           << QList<int>{Author + 1, PageCount + 1, DateOfCreation + 1, EditTime + 1, Version + 1};
    QTest::newRow("OpenDocument") << "letter.odt" << "documents/packages/lo-writer.odt" << int(DriveType::Fixed)
                                  << QList<int>{Author + 1, WordCount + 1, DateLastSaved + 1};
    QTest::newRow("PDF") << "info.pdf" << "documents/pdf/info.pdf" << int(DriveType::Fixed)
                         << QList<int>{DocTitle + 1, PageCount + 1, Creator + 1};
    QTest::newRow("PNG") << "web.png" << "images/png-rgb-96dpi.png" << int(DriveType::Fixed)
                         << QList<int>{Width + 1, HorizontalRes + 1, BitDepth + 1, Compression + 1};
    QTest::newRow("WebP") << "web.webp" << "images/webp-extended-exif.webp" << int(DriveType::Fixed)
                          << QList<int>{Width + 1, BitDepth + 1, Compression + 1};
    QTest::newRow("jpeg") << "photo.JPG" << "images/jpeg-640x480.jpg" << int(DriveType::Fixed)
                          << QList<int>{Width + 1, BitDepth + 1, ColorRep + 1, Compression + 1};
    QTest::newRow("HEIC") << "IMG_0001.HEIC" << "images/heif/heic-exif.heic" << int(DriveType::Fixed)
                          << QList<int>{Width + 1, HorizontalRes + 1, BitDepth + 1, Compression + 1};
    QTest::newRow("tiff pages") << "fax.tif" << "images/tiff-3pages.tif" << int(DriveType::Fixed)
                                << QList<int>{Width + 1, TifPageCount + 1};
    QTest::newRow("plain file") << "plain.txt" << "" << int(DriveType::Fixed) << QList<int>{1, Extension + 1};
    QTest::newRow("no extension") << "README" << "" << int(DriveType::Fixed) << QList<int>{1};
    QTest::newRow("dot file") << ".profile" << "" << int(DriveType::Fixed) << QList<int>{Extension + 1, Attributes + 1};
    QTest::newRow("on a CD-ROM") << "disc.gif" << "images/gif-8bit.gif" << int(DriveType::CdRom)
                                 << QList<int>{Width + 1};
}

void TestColumnTable::gridAndExportAgree()
{
    QFETCH(QString, name);
    QFETCH(QString, fixture);
    QFETCH(int, driveType);
    QFETCH(QList<int>, filled);
    const QString path = place(name, fixture);
    // One read of the file serves the grid row and the export line.
    const FileRecord record = readFileRecord(FileNameBytes::encoded(path), RecordNeeds::everything());
    QVERIFY(record.hasFacts);

    GridModel grid;
    AddColumnHeaders(grid);
    AddGeneral(grid, record, driveType);
    QCOMPARE(grid.rows(), 1);

    QList<int> columns;
    for (int n = ExportLines::FirstColumn; n <= ExportLines::LastColumn; ++n)
        columns << n;
    const QStringList exported = ExportLines::recordLine(record, columns, driveType).split(QLatin1Char('^'));
    QCOMPARE(exported.size(), columns.size());

    // A CD-ROM records no access date: the column is empty in both, so they agree there.
    QSet<int> ownForms = {Size + 1, Created + 1, Modified + 1};
    if (driveType != DriveType::CdRom)
        ownForms << Accessed + 1;
    for (const int n : columns) {
        QString shown = n == 1 ? grid.rowText(0) : grid.cellText(0, n - 1);
        // The grid keeps a value's line breaks; one export line per file writes each as a blank.
        shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
        shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        const QString written = exported.at(n - 1);
        const QByteArray where = QStringLiteral("column %1: grid \"%2\", export \"%3\"").arg(n).arg(shown, written).toUtf8();
        if (ownForms.contains(n))
            QVERIFY2(shown != written && !written.isEmpty(), where);
        else
            QVERIFY2(shown == written, where);
    }
    for (const int n : filled)
        QVERIFY2(!exported.at(n - 1).isEmpty(), qPrintable(QStringLiteral("column %1 empty").arg(n)));
}

// A file that can no longer be read still gets its location from its path alone; for a file
// in the root folder that is "/", not an empty text.
void TestColumnTable::locationFromThePathAtTheRoot()
{
    const ColumnTable::Source gone(QStringLiteral("/report.doc"), nullptr, DriveType::Fixed, nullptr);
    QCOMPARE(ColumnTable::exportText(gone, Location + 1), QStringLiteral("/"));
    QCOMPARE(ColumnTable::exportText(gone, Name + 1), QStringLiteral("report.doc"));
}

QTEST_GUILESS_MAIN(TestColumnTable)
#include "TestColumnTable.moc"
