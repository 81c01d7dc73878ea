// The XML property parts of OOXML and OpenDocument packages, read from bytes: elements
// matched by namespace, not prefix; nested and foreign elements passed over; a part that
// declares a document type or is not well-formed sets none of its cells.
#include "metadata/documents/OoxmlProperties.h"
#include "metadata/documents/OpenDocumentMeta.h"

#include <QTest>

namespace {

// Each level repeats the one below ten times, so &lol3; stands for 1000 copies of "lol". The
// readers are expected to refuse at the DOCTYPE, so no expansion is ever needed.
const char kBillionLaughs[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
    "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>\n"
    "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>&lol3;</dc:title></cp:coreProperties>";

QStringList cells(const DocumentInfo &info)
{
    // Positions are fixed for the expected lists: index 17 is totalEditingTime, 18 dateOfCreation,
    // 19 dateLastSaved and 20 dateLastPrinted. Only texts are listed, not the QDateTime values.
    return {info.title,        info.subject,      info.author,     info.keywords,        info.templateName,
            info.pageCount,    info.wordCount,    info.lines,      info.paragraphs,      info.characterCount,
            info.comments,     info.lastSavedBy,  info.revisionNumber, info.applicationName, info.company,
            info.version,      info.linksDirty,   info.totalEditingTime, info.dateOfCreation, info.dateLastSaved,
            info.dateLastPrinted};
}

QStringList texts(std::initializer_list<const char *> list)
{
    // Builds expected rows from UTF-8 literals, so empty cells can be written as "" in one compact
    // list.
    QStringList result;
    for (const char *text : list)
        result << QString::fromUtf8(text);
    return result;
}

} // namespace

class TestDocumentXmlParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coreByNamespaceNotPrefix()
    {
        // Prefixes of the writer's own choosing, a default namespace, an element of another
        // namespace with a known local name, and a nested element.
        const QByteArray xml =
            "<p:coreProperties xmlns:p=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:e=\"http://purl.org/dc/elements/1.1/\" xmlns:t=\"http://purl.org/dc/terms/\" "
            "xmlns:x=\"urn:other\">"
            "<e:title>Quarterly <b xmlns=\"urn:other\">figures</b></e:title><x:subject>not this</x:subject>"
            "<subject xmlns=\"http://purl.org/dc/elements/1.1/\">Budget</subject>"
            "<e:creator>Ann</e:creator><p:lastModifiedBy>Bob</p:lastModifiedBy><p:keywords>a; b</p:keywords>"
            "<p:revision>7</p:revision><e:description>line one\nline two</e:description>"
            "<t:created>2024-07-01T10:00:00Z</t:created><t:modified>2024-07-02T10:00:00</t:modified>"
            "</p:coreProperties>";
        DocumentInfo info;
        QString problem;
        QVERIFY(OoxmlProperties::readCore(xml, &info, &problem));
        // The text of the nested foreign element is dropped rather than appended, and the space
        // before it stays. The x:subject is skipped for its namespace, while the default-namespace
        // subject is accepted.
        QCOMPARE(info.title, QStringLiteral("Quarterly "));
        QCOMPARE(info.subject, QStringLiteral("Budget"));
        QCOMPARE(info.author, QStringLiteral("Ann"));
        QCOMPARE(info.lastSavedBy, QStringLiteral("Bob"));
        QCOMPARE(info.keywords, QStringLiteral("a; b"));
        QCOMPARE(info.revisionNumber, QStringLiteral("7"));
        QCOMPARE(info.comments, QStringLiteral("line one\nline two"));
        // The created text ends in Z, so comparing after toUTC checks the instant whatever the
        // local zone.
        QCOMPARE(info.dateOfCreationValue.toUTC(), QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC));
        // A modified date without a zone is UTC here.
        QCOMPARE(info.dateLastSavedValue.toUTC(), QDateTime(QDate(2024, 7, 2), QTime(10, 0), Qt::UTC));
        QVERIFY(info.dateLastPrinted.isEmpty());
    }

    void appTransitionalAndStrict_data()
    {
        // The same element names are read under either namespace, and both rows must give the same
        // cells.
        QTest::addColumn<QByteArray>("ns");
        QTest::newRow("transitional") << QByteArray("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
        QTest::newRow("strict") << QByteArray("http://purl.oclc.org/ooxml/officeDocument/extendedProperties");
    }
    void appTransitionalAndStrict()
    {
        QFETCH(QByteArray, ns);
        const QByteArray xml = "<Properties xmlns=\"" + ns + "\" "
            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
            "<Template>Normal.dotm</Template><TotalTime>75</TotalTime><Pages>3</Pages><Words>512</Words>"
            "<Characters>2900</Characters><Application>Microsoft Office Word</Application>"
            "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>Pages</vt:lpstr></vt:vector></TitlesOfParts>"
            "<Lines>24</Lines><Paragraphs>6</Paragraphs><Company></Company><LinksUpToDate>false</LinksUpToDate>"
            "<AppVersion>16.0000</AppVersion></Properties>";
        DocumentInfo info;
        QString problem;
        QVERIFY(OoxmlProperties::readApp(xml, &info, &problem));
        // TitlesOfParts and its vt:vector are passed over. The empty Company leaves cell 14 empty,
        // TotalTime 75 lands at index 17, and AppVersion becomes version.
        QCOMPARE(cells(info), texts({"", "", "", "", "Normal.dotm", "3", "512", "24", "6", "2900", "", "", "",
                                           "Microsoft Office Word", "", "16.0000", "False", "75", "", "", ""}));
    }

    void openDocumentMeta()
    {
        // Traces: initial-creator becomes author and dc:creator becomes lastSavedBy. The two
        // meta:keyword values join with ", ", and xlink:title (not href) gives the template. The
        // non-whitespace count 1500 fills characterCount. P1DT2H3M4S becomes 1440 + 120 + 3 = 1563
        // minutes, with the 4 seconds dropped.
        const QByteArray xml =
            "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:x=\"urn:other\"><office:meta>"
            "<meta:initial-creator>Ann</meta:initial-creator><dc:creator>Bob</dc:creator><x:keyword>no</x:keyword>"
            "<meta:keyword>alpha</meta:keyword><meta:keyword>beta gamma</meta:keyword>"
            "<meta:template xlink:href=\"Letter.ott\" xlink:title=\"Letter\"/><meta:generator>Writer/7.4</meta:generator>"
            "<meta:editing-cycles>4</meta:editing-cycles><meta:editing-duration>P1DT2H3M4S</meta:editing-duration>"
            "<meta:document-statistic meta:page-count=\"2\" meta:word-count=\"300\" meta:paragraph-count=\"9\" "
            "meta:character-count=\"1800\" meta:non-whitespace-character-count=\"1500\"/>"
            "<meta:creation-date>2024-07-01T10:00:00</meta:creation-date></office:meta></office:document-meta>";
        DocumentInfo info;
        QString problem;
        QVERIFY(OpenDocumentMeta::read(xml, &info, &problem));
        QStringList expected = texts({"", "", "Ann", "alpha, beta gamma", "Letter", "2", "300", "", "9", "1500", "",
                                      "Bob", "4", "Writer/7.4", "", "", "", "1563", "", "", ""});
        // The creation-date text depends on how dates are formatted here, so it is copied from the
        // result and checked separately below.
        expected[18] = info.dateOfCreation;
        QCOMPARE(cells(info), expected);
        QVERIFY(!info.dateOfCreation.isEmpty());
        // Without a zone: the writer's wall clock, read as local time.
        QCOMPARE(info.dateOfCreationValue, QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::LocalTime));
    }

    void unreadablePartsSetNothing_data()
    {
        // Each row goes through both readCore and OpenDocumentMeta::read, and both must refuse it.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("problem");
        QTest::newRow("billion laughs") << QByteArray(kBillionLaughs) << "a document type declaration";
        QTest::newRow("external entity") << QByteArray(
            "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><x>&e;</x>") << "a document type declaration";
        // The explicit length 12 is the eleven characters of the literal plus its closing NUL
        // byte.
        QTest::newRow("not XML (an encrypted part)") << QByteArray("\x8f\x02\xaa garbage", 12) << "";
        // The complete title before the cut must not survive: a part that is not well-formed sets
        // none of its cells.
        QTest::newRow("cut short") << QByteArray(
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>kept?</dc:title><dc:subj") << "";
        QTest::newRow("another root") << QByteArray("<html><title>page</title></html>") << "unknown root element html";
    }
    void unreadablePartsSetNothing()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, problem);
        // A default-constructed DocumentInfo is the baseline that a refused part must leave
        // unchanged.
        const DocumentInfo untouched;
        DocumentInfo core, meta;
        QString whyCore, whyMeta;
        QVERIFY(!OoxmlProperties::readCore(xml, &core, &whyCore));
        QVERIFY(!OpenDocumentMeta::read(xml, &meta, &whyMeta));
        QCOMPARE(cells(core), cells(untouched));
        QCOMPARE(cells(meta), cells(untouched));
        // Every refusal gives some reason, even where the row does not fix its wording.
        QVERIFY(!whyCore.isEmpty());
        // Only rows that name a problem pin its exact text, and only readCore's reason is
        // compared.
        if (!problem.isEmpty())
            QCOMPARE(whyCore, problem);
    }
};

QTEST_GUILESS_MAIN(TestDocumentXmlParts)
#include "TestDocumentXmlParts.moc"
