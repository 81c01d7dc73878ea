#pragma once

#include <QByteArray>
#include <QString>

// What the PDF module reads from a file, before the program's own rules make cells of it:
// the Info dictionary's entries as text, the believable page count and, when an entry is
// missing, the catalog's XMP packet. The module is loaded only when a PDF is read (see
// PdfDocument.cpp): its library pulls in cryptography libraries whose loading would
// otherwise cost every run of the program.
struct PdfFacts
{
    struct Entry
    {
        bool present = false;  // the key is there (with a value that is not null)
        QString text;          // its text; empty when the value is not a string
    };
    Entry title, subject, author, keywords, producer, creator, creationDate, modDate;
    QString pageCount;
    QByteArray xmp;

    bool anyMissing() const
    {
        for (const Entry *e : {&title, &subject, &author, &keywords, &producer, &creator, &creationDate, &modDate}) {
            if (!e->present)
                return true;
        }
        return false;
    }
};

// Where the module reads from: bytes in memory when `bytes` is set, else the open file fd
// of `size` bytes (the caller keeps and closes it).
struct PdfSource
{
    int fd = -1;
    qint64 size = 0;
    const char *bytes = nullptr;
};

// The module's one entry point. False, with the reason in *problem, when the file cannot be
// read; facts then holds nothing.
extern "C" {
using ReadPdfFacts = bool (*)(const PdfSource *source, PdfFacts *facts, QString *problem);
}
#define QUILLFEN_PDF_ENTRY "quillfen_read_pdf_facts"
