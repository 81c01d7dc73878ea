#include "metadata/documents/XmpPacket.h"

#include "metadata/documents/DublinCore.h"
#include "metadata/documents/GuardedXml.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace {

const QString kRdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QLatin1String kDc = DublinCore::Namespace;
const QString kPdf = QStringLiteral("http://ns.adobe.com/pdf/1.3/");
const QString kXmp = QStringLiteral("http://ns.adobe.com/xap/1.0/");
const QString kXml = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// The field a property fills, or null for properties not read.
QString *fieldOf(XmpPacket::Values &values, QStringView ns, QStringView name)
{
    if (ns == kDc) {
        if (name == u"title")
            return &values.title;
        if (name == u"description")
            return &values.description;
        if (name == u"creator")
            return &values.creator;
    } else if (ns == kPdf) {
        if (name == u"Keywords")
            return &values.keywords;
        if (name == u"Producer")
            return &values.producer;
    } else if (ns == kXmp) {
        if (name == u"CreatorTool")
            return &values.creatorTool;
        if (name == u"CreateDate")
            return &values.createDate;
        if (name == u"ModifyDate")
            return &values.modifyDate;
    }
    return nullptr;
}

bool isRdf(const QXmlStreamReader &xml, QStringView name)
{
    return xml.namespaceUri() == kRdf && xml.name() == name;
}

// Reads the property element xml stands at, up to its end (empty when the packet is not
// well-formed before that end). A simple property is its
// text; a language alternative (rdf:Alt) gives its x-default item, else its first; a
// sequence or bag gives its items joined by "; ".
QString propertyValue(QXmlStreamReader &xml)
{
    QString text;
    QStringList items;
    QString defaultItem;
    bool alternative = false;
    bool container = false;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (isRdf(xml, u"li")) {
                const bool isDefault = xml.attributes().value(kXml, QStringLiteral("lang")) == u"x-default";
                // Takes the reader to the item's end element: the depth stays.
                items.append(xml.readElementText(QXmlStreamReader::SkipChildElements));
                if (isDefault && defaultItem.isNull())
                    defaultItem = items.last();
                continue;
            }
            if (isRdf(xml, u"Alt") || isRdf(xml, u"Seq") || isRdf(xml, u"Bag")) {
                container = true;
                alternative = alternative || isRdf(xml, u"Alt");
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth == 1)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    // A value the packet breaks off in is not taken.
    if (xml.hasError())
        return QString();
    if (!container)
        return text;
    if (items.isEmpty())
        return QString();
    if (alternative)
        return defaultItem.isNull() ? items.first() : defaultItem;
    return items.join(QStringLiteral("; "));
}

void setOnce(QString *field, const QString &value)
{
    if (field && field->isEmpty())
        *field = value;
}

} // namespace

XmpPacket::Values XmpPacket::read(QByteArrayView packet)
{
    Values values;
    // The reader keeps the bytes it was given; the packet outlives it.
    QXmlStreamReader xml(QByteArray::fromRawData(packet.data(), packet.size()));
    if (!GuardedXml::toRootElement(xml))
        return values;
    // Whether each open element is an rdf:Description, whose children are properties.
    QList<bool> inDescription{isRdf(xml, u"Description")};
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString *field = inDescription.last() ? fieldOf(values, xml.namespaceUri(), xml.name()) : nullptr;
            if (field) {
                setOnce(field, propertyValue(xml));
                break;
            }
            const bool description = isRdf(xml, u"Description");
            if (description) {
                for (const QXmlStreamAttribute &attribute : xml.attributes())
                    setOnce(fieldOf(values, attribute.namespaceUri(), attribute.name()),
                            attribute.value().toString());
            }
            inDescription.append(description);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (inDescription.size() > 1)
                inDescription.removeLast();
            break;
        default:
            break;
        }
    }
    return values;
}
