#pragma once

#include "metadata/DocumentInfo.h"
#include "metadata/documents/ZipArchive.h"

#include <QString>

// The document properties of a ZIP package: an OOXML package (docProps/core.xml and
// docProps/app.xml, found by name in any case, or through _rels/.rels when they are not
// there) or an OpenDocument package (meta.xml). A package without property parts gives
// empty cells, as a compound document without property streams does.
//
// False, with the reason in *problem, when the package or one of its property parts
// cannot be read; the cells of the parts that were read are kept.
bool readPackageDocument(const ZipArchive::ReadAt &readAt, qint64 fileSize, DocumentInfo *info,
                         QString *problem);
