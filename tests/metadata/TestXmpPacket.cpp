/*
 * Checks XmpPacket::read, which pulls eight fields out of an XMP packet, on hand-written packets
 * and on a UTF-16 one. Each row gives raw bytes and the expected fields in valuesOf's order; an
 * empty string means the field was not found.
 */
#include "metadata/documents/XmpPacket.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

QByteArray packet(const char *descriptions)
{
    // Wraps the given rdf:Description elements in a packet with the rdf, dc, pdf and xmp
    // namespaces declared, so each row writes only what it tests.
    return QByteArray("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                      "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                      "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'"
                      " xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'"
                      " xmlns:xmp='http://ns.adobe.com/xap/1.0/'>")
           + descriptions + "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

// title, description, creator, keywords, producer, creator tool, create date, modify date
QStringList valuesOf(const XmpPacket::Values &v)
{
    return {v.title, v.description, v.creator, v.keywords, v.producer, v.creatorTool, v.createDate, v.modifyDate};
}

QStringList titleAndCreator(const QString &title, const QString &creator)
{
    // Eight fields with only the first and third filled, matching valuesOf's order.
    return {title, QString(), creator, QString(), QString(), QString(), QString(), QString()};
}

} // namespace

// The cases the PDF fixtures do not reach; those show prefixes, Alt and Seq, attributes and
// the split over descriptions.
class TestXmpPacket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
};

void TestXmpPacket::values_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    // The items of a Bag are joined with "; ", so A and B become "A; B".
    QTest::newRow("title as an attribute, creator as a bag")
        << packet("<rdf:Description dc:title='Attribute title'><dc:creator><rdf:Bag>"
                  "<rdf:li>A</rdf:li><rdf:li>B</rdf:li></rdf:Bag></dc:creator></rdf:Description>")
        << titleAndCreator(QStringLiteral("Attribute title"), QStringLiteral("A; B"));
    QTest::newRow("no x-default: the first item")
        << packet("<rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang='de'>Erster</rdf:li>"
                  "<rdf:li xml:lang='en'>Second</rdf:li></rdf:Alt></dc:title></rdf:Description>")
        << titleAndCreator(QStringLiteral("Erster"), QString());
    // The first non-empty value wins: the empty attribute is passed over, and "Last" never
    // replaces "Later".
    QTest::newRow("an empty value gives way to a later one")
        << packet("<rdf:Description dc:title=''/><rdf:Description><dc:title>Later</dc:title>"
                  "</rdf:Description><rdf:Description dc:title='Last'/>")
        << titleAndCreator(QStringLiteral("Later"), QString());
    // Outside an rdf:Description, a property of the right name is someone else's value.
    QTest::newRow("properties only as children of a description")
        << packet("<dc:title>Loose</dc:title><rdf:Description><pdf:Producer>P</pdf:Producer>"
                  "</rdf:Description>")
        << QStringList{QString(), QString(), QString(), QString(), QStringLiteral("P"), QString(), QString(), QString()};
    // The creator cut off by the error contributes nothing.
    QTest::newRow("values before a well-formedness error are kept")
        << packet("<rdf:Description><dc:title>Kept</dc:title><dc:creator>Cut</rdf:Description>")
        << titleAndCreator(QStringLiteral("Kept"), QString());
    // With a document type declaration the packet yields nothing at all, including the entity.
    // QStringList(8) is eight empty strings.
    QTest::newRow("a document type declaration: nothing")
        << QByteArray("<!DOCTYPE x [<!ENTITY e 'Entity'>]>") + packet("<rdf:Description dc:title='&e;'/>")
        << QStringList(8);
    // The explicit length 11 keeps the leading zero bytes, which a plain C string would end at.
    QTest::newRow("not XML") << QByteArray("\x00\x01 not xml", 11) << QStringList(8);

    // UTF-16 with a byte order mark, as XMP allows.
    QStringEncoder toUtf16(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom);
    // The packet is first decoded from UTF-8 and then written as big-endian UTF-16 behind its byte
    // order mark, so the bytes carry their own encoding.
    const QByteArray utf16 = toUtf16(QString::fromUtf8(packet("<rdf:Description dc:creator='Zoë'/>")));
    QTest::newRow("UTF-16") << utf16 << titleAndCreator(QString(), QStringLiteral("Zoë"));
}

void TestXmpPacket::values()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(valuesOf(XmpPacket::read(bytes)), expected);
}

QTEST_GUILESS_MAIN(TestXmpPacket)
#include "TestXmpPacket.moc"
