/*
 * Reads the document properties of a ZIP package. It opens the archive, chooses OOXML or
 * OpenDocument by which well-known members exist, and reads each property part up to its own
 * inflated-size cap. Every failure, whether unreadable members, bad XML or an unknown root, is
 * recorded in one `Problems` under the member's name. Parts that did read still fill `*info`, but
 * the call then returns false with all the problems joined. OOXML looks up _rels/.rels only when a
 * part is missing under its usual name.
 */
#include "metadata/documents/PackageDocument.h"

#include "metadata/documents/GuardedXml.h"
#include "metadata/documents/OoxmlProperties.h"
#include "metadata/documents/OpenDocumentMeta.h"

#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// The most a property part may inflate to. app.xml lists the titles of every sheet and
// name of a workbook, so it gets more room than the others.
constexpr qint64 kCorePartCap = 1024 * 1024;
// The cap is passed to ZipArchive::read for each member.
constexpr qint64 kAppPartCap = 4 * 1024 * 1024;
constexpr qint64 kMetaPartCap = 1024 * 1024;
constexpr qint64 kRelationshipsCap = 1024 * 1024;

const char kCorePart[] = "docProps/core.xml";
const char kAppPart[] = "docProps/app.xml";
const char kRelationshipsPart[] = "_rels/.rels";
const char kContentTypesPart[] = "[Content_Types].xml";
const char kMetaPart[] = "meta.xml";
const char kMimeTypePart[] = "mimetype";

const QLatin1String kRelationshipsNamespace("http://schemas.openxmlformats.org/package/2006/relationships");
// Both relationship types lead to the core part; `isOneOf` compares exactly, so case matters.
const QLatin1String kCoreRelationships[] = {
    QLatin1String("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
    // Written by early writers; the same part.
    QLatin1String("http://schemas.openxmlformats.org/officedocument/2006/relationships/metadata/core-properties"),
};
const QLatin1String kAppRelationships[] = {
    QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"),
    QLatin1String("http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties"),
};

template <size_t N>
bool isOneOf(QStringView type, const QLatin1String (&types)[N])
{
    for (const QLatin1String &t : types) {
        if (type == t)
            return true;
    }
    return false;
}

// The package's problems, gathered in reading order, for one line of the log.
class Problems
{
public:
    // Each entry reads "member: reason", and `text()` joins the entries with "; ".
    void add(const QString &where, const QString &why) { m_lines << where + QStringLiteral(": ") + why; }
    bool any() const { return !m_lines.isEmpty(); }
    QString text() const { return m_lines.join(QStringLiteral("; ")); }

private:
    QStringList m_lines;
};

// Where _rels/.rels says the two property parts are; empty names for those it does not name.
struct RelatedParts
{
    QByteArray core;
    QByteArray app;
};

// Records the target of the first internal relationship of each property type; later ones of the
// same type are ignored.
RelatedParts relatedParts(const QByteArray &relationships, Problems &problems)
{
    RelatedParts parts;
    QXmlStreamReader xml(relationships);
    if (!GuardedXml::toRootElement(xml)) {
        problems.add(QLatin1String(kRelationshipsPart), xml.hasError() ? xml.errorString() : QStringLiteral("no root element"));
        return parts;
    }
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != kRelationshipsNamespace || xml.name() != QLatin1String("Relationship")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        // The attributes are copied before the skip, so they stay readable after the reader has
        // moved on.
        xml.skipCurrentElement();
        // External targets name things outside the package and are never looked up.
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        const QStringView type = attributes.value(QLatin1String("Type"));
        // Targets are relative to the package root here; a leading "/" names the root too.
        QString target = QUrl::fromPercentEncoding(attributes.value(QLatin1String("Target")).toUtf8());
        while (target.startsWith(QLatin1Char('/')))
            target.remove(0, 1);
        if (isOneOf(type, kCoreRelationships) && parts.core.isEmpty())
            parts.core = target.toUtf8();
        else if (isOneOf(type, kAppRelationships) && parts.app.isEmpty())
            parts.app = target.toUtf8();
    }
    if (xml.hasError())
        problems.add(QLatin1String(kRelationshipsPart), xml.errorString());
    return parts;
}

// The bytes of a member, or an empty array (and a problem) when it cannot be read.
QByteArray memberBytes(const ZipArchive &zip, const ZipArchive::Member &member, qint64 cap, Problems &problems)
{
    QByteArray bytes;
    QString why;
    // On failure, the reason is recorded under the member's name and a null array is returned.
    if (!zip.read(member, cap, &bytes, &why)) {
        problems.add(QString::fromUtf8(member.name), why);
        return QByteArray();
    }
    return bytes;
}

template <typename ReadPart>
void readPart(const ZipArchive &zip, const ZipArchive::Member *member, qint64 cap, Problems &problems,
              ReadPart readInto)
{
    // A missing member is not a problem: no cell is set and nothing is recorded.
    if (!member)
        return;
    QString why;
    const QByteArray bytes = memberBytes(zip, *member, cap, problems);
    // A null array (what `memberBytes` returns on failure) is not parsed, so a failed read is
    // recorded only once.
    if (!bytes.isNull() && !readInto(bytes, &why))
        problems.add(QString::fromUtf8(member->name), why);
}

void readOoxml(const ZipArchive &zip, DocumentInfo *info, Problems &problems)
{
    const ZipArchive::Member *core = zip.find(kCorePart);
    const ZipArchive::Member *app = zip.find(kAppPart);
    // The relationships part is read only when a fixed-name part is absent, and only the missing
    // part is looked up from it.
    if (!core || !app) {
        if (const ZipArchive::Member *rels = zip.find(kRelationshipsPart)) {
            const RelatedParts parts = relatedParts(memberBytes(zip, *rels, kRelationshipsCap, problems), problems);
            if (!core && !parts.core.isEmpty())
                core = zip.find(parts.core);
            if (!app && !parts.app.isEmpty())
                app = zip.find(parts.app);
        }
    }
    // Core is read before app, and each writes its own fields, so a failure in app does not undo
    // core.
    readPart(zip, core, kCorePartCap, problems, [info](const QByteArray &bytes, QString *why) {
        return OoxmlProperties::readCore(bytes, info, why);
    });
    readPart(zip, app, kAppPartCap, problems, [info](const QByteArray &bytes, QString *why) {
        return OoxmlProperties::readApp(bytes, info, why);
    });
}

} // namespace

bool readPackageDocument(const ZipArchive::ReadAt &readAt, qint64 fileSize, DocumentInfo *info, QString *problem)
{
    ZipArchive zip;
    if (!zip.open(readAt, fileSize)) {
        *problem = QStringLiteral("damaged ZIP package: ") + zip.problem();
        return false;
    }
    Problems problems;
    // The OOXML test comes first: a package holding both kinds of member is read as OOXML.
    if (zip.find(kContentTypesPart) || zip.find(kCorePart) || zip.find(kAppPart) || zip.find(kRelationshipsPart)) {
        readOoxml(zip, info, problems);
    } else if (zip.find(kMetaPart) || zip.find(kMimeTypePart)) {
        readPart(zip, zip.find(kMetaPart), kMetaPartCap, problems, [info](const QByteArray &bytes, QString *why) {
            return OpenDocumentMeta::read(bytes, info, why);
        });
    } else {
        *problem = QStringLiteral("a ZIP file, but neither an OOXML nor an OpenDocument package");
        return false;
    }
    // Cells already filled stay in `*info` even though the call reports failure.
    if (problems.any()) {
        *problem = problems.text();
        return false;
    }
    return true;
}
