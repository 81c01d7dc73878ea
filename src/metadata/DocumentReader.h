#pragma once

#include "metadata/DocumentInfo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The error number of a document whose properties could not be read, in the log.
namespace DocumentErrors {
enum : qint32 { NotRead = 1010 };
}

// The summary properties of one document, and why they could not be read.
struct DocumentRead
{
    DocumentInfo info;
    // Empty when the properties were read, or when the file holds none a reader knows of;
    // else a short reason for the log ("Cannot open the file: ...", "needs a password").
    QString problem;
};

// Reads the summary properties of a document. Its first bytes choose the reader: a
// compound document (.doc, .xls, .ppt and the other OLE2 files, an encrypted .docx too),
// a ZIP package (OOXML or OpenDocument) or a PDF. A file that is none of them, is not a
// regular file or has no properties gives empty fields and no problem, and a damaged
// property of a compound document leaves its own field empty, as it always has. The file
// is opened by nativePath, its name's bytes as the file system gives them.
DocumentRead readDocument(const QByteArray &nativePath);
// The same for a regular file of size bytes already open at fd, which stays open;
// nativePath names it for the messages of the readers.
DocumentRead readOpenDocument(int fd, qint64 size, const QByteArray &nativePath);

// The fields of readDocument alone.
DocumentInfo GetDocumentInfo(const QByteArray &nativePath);
// The same for a path given as text (UTF-8).
DocumentInfo GetDocumentInfo(const QString &path);

// The same for a compound file held in memory.
DocumentInfo documentInfoFromCompoundFile(QByteArrayView bytes);
