#pragma once

#include <QXmlStreamReader>

// The one way the program starts reading an XML part of a document (OOXML properties,
// OpenDocument meta.xml, a PDF's XMP packet): a part with a document type declaration is
// not read at all. Office packages must not carry one, and without it no entity can be
// declared, so none is ever expanded and nothing outside the part is ever loaded.
namespace GuardedXml {

// Reads up to the root element. False when the part declares a document type, is not
// well-formed before its root or has none; `xml` then reads no further.
bool toRootElement(QXmlStreamReader &xml);

} // namespace GuardedXml
