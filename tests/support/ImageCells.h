#pragma once

#include "metadata/ImageInfo.h"

#include <QStringList>

#include <initializer_list>

// The image record's fields in its order, as the image tests compare them: file type,
// width, height, h-res, v-res, compression, image type, colour representation, pages.
inline QStringList imageCells(const ImageInfo &i)
{
    return {i.fileType, i.width, i.height, i.horizontalResolution, i.verticalResolution,
            i.compression, i.imageType, i.colourRepresentation, i.pageCount};
}

// A row of expected fields written as literals.
inline QStringList expectedCells(std::initializer_list<const char *> fields)
{
    QStringList expected;
    for (const char *field : fields)
        expected << QString::fromUtf8(field);
    return expected;
}
