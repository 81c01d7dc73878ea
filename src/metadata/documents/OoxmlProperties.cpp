/*
 * Reads an OOXML package's core.xml and app.xml through one walker, `readChildren`. It guards the
 * prolog, checks the root's namespace and calls back with the namespace, local name and text of
 * each direct child of the root that is wanted. Each reader fills a scratch DocumentInfo and
 * copies its own fields into `*info` only after the whole part has parsed, so a part that fails
 * leaves `*info` as it was. Dates go through `fromIso8601`, where a date without a zone is UTC,
 * and counts go through PropertyTexts.
 */
#include "metadata/documents/OoxmlProperties.h"

#include "metadata/documents/DocumentDates.h"
#include "metadata/documents/DublinCore.h"
#include "metadata/documents/GuardedXml.h"
#include "metadata/documents/PropertyTexts.h"

#include <QXmlStreamReader>

namespace OoxmlProperties {

namespace {

const QLatin1String kCoreNamespace("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
const QLatin1String kElementsNamespace = DublinCore::Namespace;
const QLatin1String kTermsNamespace("http://purl.org/dc/terms/");
const QLatin1String kAppNamespace("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
// app.xml is accepted in both the transitional and the Strict namespace.
const QLatin1String kStrictAppNamespace("http://purl.oclc.org/ooxml/officeDocument/extendedProperties");

// The app.xml elements read; the others (heading pairs and titles of parts, which list every
// sheet and name of a workbook) are passed over without building their text.
bool isAppField(QStringView name)
{
    // Built once; the match is exact and case-sensitive on the local name.
    static const QStringList fields = {
        QStringLiteral("Template"),   QStringLiteral("Pages"),       QStringLiteral("Words"),
        QStringLiteral("Characters"), QStringLiteral("Lines"),       QStringLiteral("Paragraphs"),
        QStringLiteral("TotalTime"),  QStringLiteral("Application"), QStringLiteral("Company"),
        QStringLiteral("AppVersion"), QStringLiteral("LinksUpToDate")};
    return fields.contains(name);
}

// Calls take(namespace, name, text) for each child of the root element whose root is in
// one of the given namespaces (any, when none is given) and that wanted(name) accepts;
// deeper elements are skipped.
template <typename Take, typename Wanted>
bool readChildren(QByteArrayView bytes, std::initializer_list<QLatin1String> rootNamespaces, Take take,
                  QString *problem, Wanted wanted)
{
    // fromRawData does not copy, so `bytes` must outlive the reader, which it does within this
    // call.
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!GuardedXml::toRootElement(xml)) {
        *problem = xml.hasError() ? xml.errorString() : QStringLiteral("no root element");
        return false;
    }
    // An empty list accepts any root. Otherwise only the root's namespace is checked, not its
    // local name.
    bool known = rootNamespaces.size() == 0;
    for (const QLatin1String &ns : rootNamespaces)
        known = known || xml.namespaceUri() == ns;
    if (!known) {
        *problem = QStringLiteral("unknown root element ") + xml.qualifiedName().toString();
        return false;
    }
    // At root level each step returns one direct child; an unwanted one is skipped whole, its
    // subtree included.
    while (xml.readNextStartElement()) {
        if (!wanted(xml.name())) {
            xml.skipCurrentElement();
            continue;
        }
        const QString ns = xml.namespaceUri().toString();
        const QString name = xml.name().toString();
        // The text of nested child elements is left out.
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        // On an XML error the partly read text is not handed to `take`.
        if (xml.hasError())
            break;
        take(ns, name, text);
    }
    // Values handed to `take` before a later error live only in the caller's scratch, which the
    // caller drops when this returns false.
    if (xml.hasError()) {
        *problem = xml.errorString();
        return false;
    }
    return true;
}

} // namespace

bool readCore(QByteArrayView bytes, DocumentInfo *info, QString *problem)
{
    // Scratch record, so that a part that fails halfway leaves `*info` untouched.
    DocumentInfo read;
    QString created;
    QString modified;
    QString printed;
    // Each element must match both its namespace and its name; a title outside the Dublin Core
    // namespace is ignored. If an element appears twice, the last one wins.
    const bool ok = readChildren(bytes, {kCoreNamespace}, [&](const QString &ns, const QString &name, const QString &text) {
        if (ns == kElementsNamespace) {
            if (name == QLatin1String("title"))
                read.title = text;
            else if (name == QLatin1String("subject"))
                read.subject = text;
            else if (name == QLatin1String("creator"))
                read.author = text;
            else if (name == QLatin1String("description"))
                read.comments = text;
        } else if (ns == kCoreNamespace) {
            if (name == QLatin1String("keywords"))
                read.keywords = text;
            else if (name == QLatin1String("lastModifiedBy"))
                read.lastSavedBy = text;
            else if (name == QLatin1String("revision"))
                read.revisionNumber = text;
            else if (name == QLatin1String("lastPrinted"))
                printed = text;
        } else if (ns == kTermsNamespace) {
            if (name == QLatin1String("created"))
                created = text;
            else if (name == QLatin1String("modified"))
                modified = text;
        }
    }, problem, [](QStringView) { return true; });
    if (!ok)
        return false;
    // Text fields are copied whether or not the part had them, so a missing element replaces an
    // earlier value with the scratch's default.
    info->title = read.title;
    info->subject = read.subject;
    info->author = read.author;
    info->keywords = read.keywords;
    info->comments = read.comments;
    info->lastSavedBy = read.lastSavedBy;
    info->revisionNumber = read.revisionNumber;
    using DocumentDates::WithoutZone;
    // Dates differ: a missing or invalid date leaves the earlier value in `*info`, because
    // `setDate` does nothing then.
    DocumentDates::setDate(DocumentDates::fromIso8601(created, WithoutZone::Utc), &info->dateOfCreation,
                           &info->dateOfCreationValue);
    DocumentDates::setDate(DocumentDates::fromIso8601(modified, WithoutZone::Utc), &info->dateLastSaved,
                           &info->dateLastSavedValue);
    DocumentDates::setDate(DocumentDates::fromIso8601(printed, WithoutZone::Utc), &info->dateLastPrinted,
                           &info->dateLastPrintedValue);
    return true;
}

bool readApp(QByteArrayView bytes, DocumentInfo *info, QString *problem)
{
    DocumentInfo read;
    // Both root namespaces are accepted, but each child is still checked in the callback.
    const bool ok = readChildren(bytes, {kAppNamespace, kStrictAppNamespace}, [&](const QString &ns, const QString &name, const QString &text) {
        // `isAppField` checks only local names, so an element of the same name in a foreign
        // namespace would reach this point.
        if (ns != kAppNamespace && ns != kStrictAppNamespace)
            return;
        if (name == QLatin1String("Template"))
            read.templateName = text;
        else if (name == QLatin1String("Pages"))
            read.pageCount = PropertyTexts::count(text);
        else if (name == QLatin1String("Words"))
            read.wordCount = PropertyTexts::count(text);
        else if (name == QLatin1String("Characters"))
            read.characterCount = PropertyTexts::count(text);
        else if (name == QLatin1String("Lines"))
            read.lines = PropertyTexts::count(text);
        else if (name == QLatin1String("Paragraphs"))
            read.paragraphs = PropertyTexts::count(text);
        else if (name == QLatin1String("TotalTime"))
            read.totalEditingTime = PropertyTexts::count(text);
        else if (name == QLatin1String("Application"))
            read.applicationName = text;
        else if (name == QLatin1String("Company"))
            read.company = text;
        else if (name == QLatin1String("AppVersion"))
            read.version = text;
        else if (name == QLatin1String("LinksUpToDate"))
            read.linksDirty = PropertyTexts::flag(text);
    }, problem, isAppField);
    if (!ok)
        return false;
    // Copied only after the whole part parsed; as in `readCore`, an absent element overwrites with
    // the default.
    info->templateName = read.templateName;
    info->pageCount = read.pageCount;
    info->wordCount = read.wordCount;
    info->characterCount = read.characterCount;
    info->lines = read.lines;
    info->paragraphs = read.paragraphs;
    info->totalEditingTime = read.totalEditingTime;
    info->applicationName = read.applicationName;
    info->company = read.company;
    info->version = read.version;
    info->linksDirty = read.linksDirty;
    return true;
}

} // namespace OoxmlProperties
