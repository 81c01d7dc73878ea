// libFuzzer target for the PDF reader. Each input is read as a whole PDF (qpdf, then our
// Info and XMP handling), and directly as the two texts a PDF hands on to our own parsers:
// a date string and an XMP packet, so that mutations reach them without a valid PDF around.
#include "metadata/documents/DocumentDates.h"
#include "metadata/documents/PdfDocument.h"
#include "metadata/documents/XmpPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DocumentInfo info;
    QString problem;
    readPdfDocument(bytes, &info, &problem);
    const QDateTime date = DocumentDates::fromPdf(QString::fromLatin1(bytes));
    const XmpPacket::Values xmp = XmpPacket::read(bytes);
    // Touch the results so that nothing is optimised away.
    volatile qsizetype sink = info.title.size() + problem.size() + xmp.title.size() + xmp.creator.size()
                              + (date.isValid() ? 1 : 0);
    (void)sink;
    return 0;
}
