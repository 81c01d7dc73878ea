/*
 * Qt test of the type description and icon names for a file name, checked row by row against the
 * shared MIME database. Only the text after the last dot of the final path component decides the
 * type; names without a usable extension get "File" and a fixed list of generic icons. A known
 * type gives its MIME icon, its generic icon and "text-x-generic" as the last fallback. For an
 * unknown extension the description is the extension in upper case followed by " File".
 */
#include "platform/FileTypes.h"

#include "support/Strings.h"

#include <QTest>

class TestFileTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void types_data();
    void types();
};

void TestFileTypes::types_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("icons");

    // The icon list every name without a known type gets, from the most specific name to the
    // least.
    const QStringList unknownIcons = {QStringLiteral("application-octet-stream"),
                                      QStringLiteral("application-x-generic"),
                                      QStringLiteral("text-x-generic")};
    // The texts are those of shared-mime-info on Debian 12 with an English locale.
    QTest::newRow("known extension") << "report.doc" << "Microsoft Word Document"
        << strings("application-msword", "x-office-document", "text-x-generic");
    // Asked second, in another case: the cached answer must be the same.
    QTest::newRow("upper-case extension") << "REPORT.DOC" << "Microsoft Word Document"
        << strings("application-msword", "x-office-document", "text-x-generic");
    // A type whose MIME icon name already is its generic one gets just that name and the last
    // fallback.
    QTest::newRow("generic icon is the fallback") << "a.txt" << "plain text document"
        << strings("text-plain", "text-x-generic");
    // Only ".gz" counts, so the type is the gzip archive, not a tar archive.
    QTest::newRow("last extension counts") << "archive.tar.gz" << "Gzip archive"
        << strings("application-gzip", "package-x-generic", "text-x-generic");
    QTest::newRow("unknown extension") << "data.xyz" << "XYZ File" << unknownIcons;
    QTest::newRow("unknown extension, not ASCII") << QStringLiteral("data.\u00e4bc") << QStringLiteral("\u00c4BC File")
                                                  << unknownIcons;
    // A leading dot is read as the start of an extension, so ".bashrc" gives "BASHRC File".
    QTest::newRow("dot name") << ".bashrc" << "BASHRC File" << unknownIcons;
    QTest::newRow("no extension") << "notes" << "File" << unknownIcons;
    // A trailing dot leaves an empty extension, which is treated as no extension.
    QTest::newRow("ending in a dot") << "file." << "File" << unknownIcons;
    // Whole-name globs of the database must not decide: only the extension does.
    QTest::newRow("whole-name glob") << "Makefile" << "File" << unknownIcons;
    // The dot in the folder name is ignored; only the last component is looked at.
    QTest::newRow("dot in the folder only") << "/home/a.b/notes" << "File" << unknownIcons;
}

void TestFileTypes::types()
{
    QFETCH(QString, fileName);
    QFETCH(QString, description);
    QFETCH(QStringList, icons);
    QCOMPARE(typeDescription(fileName), description);
    QCOMPARE(iconNamesFor(fileName), icons);
}

QTEST_GUILESS_MAIN(TestFileTypes)
#include "TestFileTypes.moc"
