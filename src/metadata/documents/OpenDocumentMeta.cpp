/*
 * Reads an OpenDocument meta.xml. `read` checks that the root is office:document-meta and hands
 * each office:meta child to `readMeta`, which maps the known Dublin Core and meta elements into a
 * scratch DocumentInfo. Statistics and the template come from attributes, the rest from element
 * text, and keywords are gathered and joined at the end. Only when the whole part parses without
 * an XML error does the scratch replace `*info`.
 */
#include "metadata/documents/OpenDocumentMeta.h"

#include "metadata/documents/DocumentDates.h"
#include "metadata/documents/DublinCore.h"
#include "metadata/documents/GuardedXml.h"
#include "metadata/documents/PropertyTexts.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace OpenDocumentMeta {

namespace {

const QLatin1String kOfficeNamespace("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String kMetaNamespace("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QLatin1String kElementsNamespace = DublinCore::Namespace;
// The template's name is its xlink:title attribute.
const QLatin1String kLinkNamespace("http://www.w3.org/1999/xlink");

// Reads the children of office:meta into `read`; false on an XML error.
bool readMeta(QXmlStreamReader &xml, DocumentInfo &read)
{
    using DocumentDates::WithoutZone;
    // meta:keyword may repeat, one keyword per element, so they are collected here and joined once
    // the loop is done.
    QStringList keywords;
    while (xml.readNextStartElement()) {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        // The counts are attributes on one empty element, so no element text is read.
        if (ns == kMetaNamespace && name == QLatin1String("document-statistic")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            read.pageCount = PropertyTexts::count(attributes.value(kMetaNamespace, QLatin1String("page-count")));
            read.wordCount = PropertyTexts::count(attributes.value(kMetaNamespace, QLatin1String("word-count")));
            // The character count is the count without whitespace.
            read.characterCount = PropertyTexts::count(
                attributes.value(kMetaNamespace, QLatin1String("non-whitespace-character-count")));
            read.paragraphs =
                PropertyTexts::count(attributes.value(kMetaNamespace, QLatin1String("paragraph-count")));
            // The element is skipped after its attributes are read so that the next loop step
            // starts past it.
            xml.skipCurrentElement();
            continue;
        }
        if (ns == kMetaNamespace && name == QLatin1String("template")) {
            read.templateName = xml.attributes().value(kLinkNamespace, QLatin1String("title")).toString();
            xml.skipCurrentElement();
            continue;
        }
        const bool dc = ns == kElementsNamespace;
        const bool meta = ns == kMetaNamespace;
        // Only the elements below are read; the rest (user-defined properties, hyperlink
        // behaviour, auto-reload) are passed over without building their text.
        static const QStringList dcFields = {QStringLiteral("title"), QStringLiteral("subject"),
                                             QStringLiteral("description"), QStringLiteral("creator"),
                                             QStringLiteral("date")};
        static const QStringList metaFields = {QStringLiteral("initial-creator"), QStringLiteral("keyword"),
                                               QStringLiteral("generator"), QStringLiteral("editing-cycles"),
                                               QStringLiteral("editing-duration"), QStringLiteral("creation-date"),
                                               QStringLiteral("print-date")};
        // Elements outside these lists are skipped whole, so their text is never built.
        if (!(dc && dcFields.contains(name)) && !(meta && metaFields.contains(name))) {
            xml.skipCurrentElement();
            continue;
        }
        const QString field = name.toString();
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        // Returning false stops the caller; fields already set in `read` are dropped with it.
        if (xml.hasError())
            return false;
        // Author comes from meta:initial-creator, "last saved by" from dc:creator and revision
        // from meta:editing-cycles. The three dates use the wall-clock rule, and editing time goes
        // through `minutesOfDuration`.
        if (dc && field == QLatin1String("title"))
            read.title = text;
        else if (dc && field == QLatin1String("subject"))
            read.subject = text;
        else if (dc && field == QLatin1String("description"))
            read.comments = text;
        else if (dc && field == QLatin1String("creator"))
            read.lastSavedBy = text;
        else if (dc && field == QLatin1String("date"))
            DocumentDates::setDate(DocumentDates::fromIso8601(text, WithoutZone::WallClock), &read.dateLastSaved,
                                   &read.dateLastSavedValue);
        else if (meta && field == QLatin1String("initial-creator"))
            read.author = text;
        else if (meta && field == QLatin1String("keyword"))
            keywords << text;
        else if (meta && field == QLatin1String("generator"))
            read.applicationName = text;
        else if (meta && field == QLatin1String("editing-cycles"))
            read.revisionNumber = text;
        else if (meta && field == QLatin1String("editing-duration"))
            read.totalEditingTime = DocumentDates::minutesOfDuration(text);
        else if (meta && field == QLatin1String("creation-date"))
            DocumentDates::setDate(DocumentDates::fromIso8601(text, WithoutZone::WallClock), &read.dateOfCreation,
                                   &read.dateOfCreationValue);
        else if (meta && field == QLatin1String("print-date"))
            DocumentDates::setDate(DocumentDates::fromIso8601(text, WithoutZone::WallClock), &read.dateLastPrinted,
                                   &read.dateLastPrintedValue);
    }
    // Keywords are kept in document order, duplicates included: "a", "b" gives "a, b".
    read.keywords = keywords.join(QStringLiteral(", "));
    return !xml.hasError();
}

} // namespace

bool read(QByteArrayView bytes, DocumentInfo *info, QString *problem)
{
    // fromRawData wraps `bytes` without copying; it stays valid for this call.
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!GuardedXml::toRootElement(xml)) {
        *problem = xml.hasError() ? xml.errorString() : QStringLiteral("no root element");
        return false;
    }
    // Both the namespace and the local name of the root must match.
    if (xml.namespaceUri() != kOfficeNamespace || xml.name() != QLatin1String("document-meta")) {
        *problem = QStringLiteral("unknown root element ") + xml.qualifiedName().toString();
        return false;
    }
    DocumentInfo read;
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == kOfficeNamespace && xml.name() == QLatin1String("meta")) {
            // A second office:meta would be read into the same scratch, and its values would
            // overwrite the first.
            if (!readMeta(xml, read))
                break;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        *problem = xml.errorString();
        return false;
    }
    *info = read;
    return true;
}

} // namespace OpenDocumentMeta
