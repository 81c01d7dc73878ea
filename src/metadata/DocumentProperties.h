#pragma once

#include "metadata/DocumentInfo.h"
#include "metadata/PropertySet.h"

#include <QByteArrayView>

// Turns the decoded property sets of a compound document into its DocumentInfo. Pure
// functions over bytes and values: no file, no container.
namespace DocumentProperties {

// The property ids that fromSections uses, as masks for PropertySet::decode.
extern const quint32 SummaryIds;
extern const quint32 DocumentSummaryIds;

// The first section of each of the two property sets, and the creator's name.
DocumentInfo fromSections(const PropertySet::Section &summary,
                          const PropertySet::Section &documentSummary,
                          const QString &creator);

// The same from the bytes of the "\005SummaryInformation", "\005DocumentSummaryInformation"
// and "\001CompObj" streams (any of them may be empty).
DocumentInfo fromStreams(QByteArrayView summary, QByteArrayView documentSummary,
                         QByteArrayView compObj);

// The ANSI user type of a "\001CompObj" stream ("Microsoft Word Document"); empty when the
// stream is too short or the string does not fit.
QString compObjUserType(QByteArrayView compObj);

// A FILETIME (100 ns units since 1601-01-01 UTC) as local time; invalid for 0, which
// writers use for "never", and for values past the year 9999.
QDateTime localDateTime(quint64 fileTime);

} // namespace DocumentProperties
