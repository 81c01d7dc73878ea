#pragma once

#include <QtGlobal>

#include <cstddef>

// The resolution that an EXIF block (the TIFF structure after "Exif\0\0" in a JPEG's APP1
// marker) stores in its first directory. Every offset is checked against the block.
struct ExifResolution
{
    bool found = false;   // both X and Y resolution with a unit of inch or centimetre
    qint64 horizontal = 0;
    qint64 vertical = 0;
};

ExifResolution readExifResolution(const unsigned char *data, std::size_t size);
// The same from a TIFF structure that starts at data (HEIF's Exif item after its offset).
ExifResolution readTiffResolution(const unsigned char *data, std::size_t size);
