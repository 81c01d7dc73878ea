#pragma once

#include "core/Failure.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

// The image facts of one file as the grid shows them: nine texts, in the record's order.
struct ImageInfo
{
    QString fileType;              // "TIF", "JPG", ...; decides whether pages are counted
    QString width;
    QString height;
    QString horizontalResolution;  // whole dots per inch; "0" when the file stores none
    QString verticalResolution;
    QString compression;           // "LZW", "No Compression", ...
    QString imageType;             // "24 bit RGB", "Black and White", ...
    QString colourRepresentation;  // the third word of the image type text
    QString pageCount;             // for "TIF" only; empty otherwise
};

// A failure that GetImageInfo passes on to its caller, who logs it; its source is always
// "GetImageInfo".
using ImageFailure = Failure;

// Either a record or a failure, never both; no exception leaves the reader.
struct ImageInfoResult
{
    bool ok = false;
    ImageInfo info;
    ImageFailure failure;
};

// The failure numbers. 9 is the one of an image type text too short to hold a colour
// representation (the image type code is 0 or unknown); the others are the reader's own.
namespace ImageErrors {
enum : qint32 {
    SubscriptOutOfRange = 9,
    CannotOpen = 1001,
    NotRegularFile = 1002,
    NotAnImage = 1003,
    UnsupportedFormat = 1004,
    DamagedImage = 1005,
};
} // namespace ImageErrors

// Reads the image facts of the file at path from its headers only; no pixel is decoded.
// Only regular files are read, so a FIFO or device never blocks the caller. The file is
// opened by nativePath, its name's bytes as the file system gives them.
ImageInfoResult GetImageInfo(const QByteArray &nativePath);
// The same for a regular file of size bytes already open at fd, which stays open.
ImageInfoResult GetImageInfo(int fd, qint64 size, const QByteArray &nativePath);
// The same for a path given as text (UTF-8).
ImageInfoResult GetImageInfo(const QString &path);

// The same for bytes in memory; fileName stands in for the file's name where the content
// cannot tell the format (.xif, .awd, .wif).
ImageInfoResult GetImageInfoFromMemory(const void *data, std::size_t size, const QString &fileName);
