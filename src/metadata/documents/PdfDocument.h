#pragma once

#include "metadata/DocumentInfo.h"

#include <QByteArrayView>
#include <QString>

// The document information of a PDF: its Info dictionary, and for the entries it lacks the
// XMP packet of its catalog. Fills title, subject, author, keywords, page count,
// application name (/Producer), creator (/Creator), date of creation and date last saved;
// the other cells stay empty.

// Reads the PDF open on fd (a regular file of fileSize bytes, opened O_RDONLY|O_NONBLOCK by
// the caller, who keeps and closes it). False, with a short English reason in *problem
// ("needs a password", "damaged PDF: <what was wrong>"), when the file cannot be read; info
// then holds nothing.
bool readPdfDocument(int fd, qint64 fileSize, DocumentInfo *info, QString *problem);

// The same for a PDF held in memory (small files the caller read whole, and the fuzzer).
bool readPdfDocument(QByteArrayView bytes, DocumentInfo *info, QString *problem);
