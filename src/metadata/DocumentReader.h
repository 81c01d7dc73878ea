#pragma once

#include "metadata/DocumentInfo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads the summary properties of a compound document (.doc, .xls, .ppt and the other
// OLE2 files). Never fails towards the caller: a file that cannot be opened, is not a
// regular file, is not a compound file or has no property streams gives empty fields,
// and a damaged property leaves its own field empty. The file is opened by nativePath, its
// name's bytes as the file system gives them.
DocumentInfo GetDocumentInfo(const QByteArray &nativePath);
// The same for a path given as text (UTF-8).
DocumentInfo GetDocumentInfo(const QString &path);

// The same for a compound file held in memory.
DocumentInfo documentInfoFromCompoundFile(QByteArrayView bytes);
