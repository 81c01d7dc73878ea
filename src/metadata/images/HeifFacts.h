#pragma once

#include <QByteArray>
#include <QString>

class ImageSource;

// What the HEIF module reads through libheif from the primary image: its size as viewers
// show it (after a rotation), the luma sample depth and the raw Exif item. The module is
// loaded only when a HEIF or AVIF file is read (see HeifReader.cpp): libheif pulls in four
// codec libraries whose loading would otherwise cost every run of the program.
struct HeifFacts
{
    int width = 0;
    int height = 0;
    int lumaBits = 0;
    // The Exif item as stored (a 4-byte offset, then the TIFF structure); empty when the
    // image has none or it is larger than the module reads.
    QByteArray exif;
};

// The module's one entry point. It reads the file through source (which the caller owns),
// never past source->size(). False, with libheif's reason in *problem, when the file
// cannot be read; facts then holds nothing.
extern "C" {
using ReadHeifFacts = bool (*)(ImageSource *source, HeifFacts *facts, QString *problem);
}
#define QUILLFEN_HEIF_ENTRY "quillfen_read_heif_facts"
