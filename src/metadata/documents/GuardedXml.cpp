#include "metadata/documents/GuardedXml.h"

namespace GuardedXml {

bool toRootElement(QXmlStreamReader &xml)
{
    // A declaration may only stand before the root element, so the prolog is the one place
    // to look; after the root a DOCTYPE is an error of the reader's own.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            xml.raiseError(QStringLiteral("a document type declaration"));
            return false;
        default:
            break;
        }
    }
    return false;
}

} // namespace GuardedXml
