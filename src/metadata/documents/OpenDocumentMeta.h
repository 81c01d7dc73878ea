#pragma once

#include "metadata/DocumentInfo.h"

#include <QByteArrayView>
#include <QString>

// The meta.xml part of an OpenDocument package (.odt, .ods, .odp, .odg and their
// templates), turned into the cells it feeds. The original author is meta:initial-creator;
// dc:creator is the last person who saved. Dates without a zone are the writer's wall
// clock, read as local time. A part that is not well-formed XML (an encrypted package's
// meta.xml is not), or that declares a document type, sets no cell and says why.
namespace OpenDocumentMeta {

bool read(QByteArrayView xml, DocumentInfo *info, QString *problem);

} // namespace OpenDocumentMeta
