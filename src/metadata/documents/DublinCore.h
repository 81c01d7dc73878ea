#pragma once

#include <QLatin1String>

// The Dublin Core element namespace (title, subject, creator, description, date), which
// OOXML core properties, OpenDocument meta.xml and XMP packets all use.
namespace DublinCore {
inline const QLatin1String Namespace("http://purl.org/dc/elements/1.1/");
}
