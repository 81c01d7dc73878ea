#pragma once

#include "metadata/DocumentInfo.h"

#include <QByteArrayView>
#include <QString>

// The two property parts of an OOXML package (.docx, .xlsx, .pptx and their templates),
// transitional or Strict, turned into the cells they feed. Elements are matched by
// namespace and local name, never by prefix. A part that is not well-formed XML, or that
// declares a document type, sets none of its cells and says why in *problem.
namespace OoxmlProperties {

// docProps/core.xml: title, subject, author, keywords, comments, last saved by, revision
// and the three dates (a date without a zone is UTC, as the part's date format demands).
bool readCore(QByteArrayView xml, DocumentInfo *info, QString *problem);

// docProps/app.xml: template, counts, application, company, version, editing minutes and
// the links flag, each as stored.
bool readApp(QByteArrayView xml, DocumentInfo *info, QString *problem);

} // namespace OoxmlProperties
