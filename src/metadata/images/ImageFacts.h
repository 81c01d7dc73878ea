#pragma once

#include "metadata/ImageCodes.h"

#include <QString>

class ImageSource;

// What the image information component reports for one file: the codes of the three
// tables and the plain numbers, before any of them is turned into text.
struct ImageFacts
{
    qint32 fileType = ImageCodes::FileUnknown;
    qint32 compression = ImageCodes::CompressionUnknown;
    qint32 imageType = ImageCodes::TypeUnknown;
    qint64 width = 0;
    qint64 height = 0;
    // Whole dots per inch; 0 when the file stores none.
    qint64 horizontalResolution = 0;
    qint64 verticalResolution = 0;
    qint64 pages = 1;   // -1: more than the reader counts, unknown
};

// The header readers of the single formats. Each fills facts (the file type is set by the
// caller) and returns true, or returns false with what was wrong in problem. An image
// whose kind has no code in the image type table is not a failure here: the reader leaves
// the image type at 0 and the caller fails at the colour representation, as the component
// would.
namespace ImageReaders {

bool readBmp(ImageSource &source, ImageFacts &facts, QString &problem);
// A PCX image whose header starts at offset; end bounds the image (the next page of a
// DCX file, or the file's end) so the 256-colour palette is looked for at the right place.
bool readPcx(ImageSource &source, qint64 offset, qint64 end, ImageFacts &facts, QString &problem);
bool readDcx(ImageSource &source, ImageFacts &facts, QString &problem);
bool readGif(ImageSource &source, ImageFacts &facts, QString &problem);
bool readJpeg(ImageSource &source, ImageFacts &facts, QString &problem);
// countPages: the directory count is read for TIF only (it walks every directory).
bool readTiff(ImageSource &source, bool countPages, ImageFacts &facts, QString &problem);
bool readPng(ImageSource &source, ImageFacts &facts, QString &problem);
bool readWebp(ImageSource &source, ImageFacts &facts, QString &problem);
// HEIF and AVIF, by a walk of their boxes (the meta box and the Exif item).
bool readHeif(ImageSource &source, ImageFacts &facts, QString &problem);

// Resolution helpers shared by the readers: whole dots per inch, rounded half up.
qint64 dpiFromPixelsPerMetre(qint64 ppm);
// A rational number of dots per unit; unit 2 inch, 3 centimetre, anything else none (0).
qint64 dpiFromRational(quint32 numerator, quint32 denominator, int unit);
qint64 dpiFromFloat(double value, int unit);

} // namespace ImageReaders
