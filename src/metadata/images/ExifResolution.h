#pragma once

#include <QtGlobal>

#include <cstddef>

// The resolution that an EXIF block stores in its first directory. Every offset is checked
// against the block.
struct ExifResolution
{
    bool found = false;   // both X and Y resolution with a unit of inch or centimetre
    qint64 horizontal = 0;
    qint64 vertical = 0;
};

// A block that starts with "Exif\0\0" and the TIFF structure after it (a JPEG's APP1 marker,
// some WebP EXIF chunks).
ExifResolution readExifResolution(const unsigned char *data, std::size_t size);
// A block that starts at the TIFF header itself, "II*\0" or "MM\0*" (a PNG eXIf chunk, most
// WebP EXIF chunks).
ExifResolution readTiffResolution(const unsigned char *tiff, std::size_t size);
