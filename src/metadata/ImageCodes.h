#pragma once

#include <QString>

// The numeric codes that the image information component reports, and their names as the
// grid shows them. A code outside a table has an empty name.
namespace ImageCodes {

enum FileType : qint32 {
    FileUnknown = 0,
    FileTif = 1,
    FileAwd = 2,
    FileBmp = 3,
    FilePcx = 4,
    FileDcx = 5,
    FileJpg = 6,
    FileXif = 7,
    FileGif = 8,
    FileWif = 9,
    // Today's formats; no column shows these names.
    FilePng = 10,
    FileWebp = 11,
    FileHeif = 12,
    FileAvif = 13,
};

enum Compression : qint32 {
    CompressionUnknown = 0,
    CompressionNone = 1,
    CompressionGroup3OneD = 2,
    CompressionGroup3ModifiedHuffman = 3,
    CompressionPackBits = 4,
    CompressionGroup4 = 5,
    CompressionJpeg = 6,
    CompressionRba = 7,
    CompressionGroup3TwoD = 8,
    CompressionLzw = 9,
    // Appended for today's formats; the codes above keep their texts.
    CompressionDeflate = 10,
    CompressionWebpLossy = 11,
    CompressionWebpLossless = 12,
    CompressionHevc = 13,
    CompressionAv1 = 14,
};

enum ImageType : qint32 {
    TypeUnknown = 0,
    TypeBlackAndWhite = 1,
    TypeGray4 = 2,
    TypeGray8 = 3,
    TypePalette4 = 4,
    TypePalette8 = 5,
    TypeRgb24 = 6,
    TypeBgr24 = 7,
    // Appended for deeper samples and CMYK; the codes above keep their texts.
    TypeGray16 = 8,
    TypeRgb48 = 9,
    TypeRgb30 = 10,
    TypeRgb36 = 11,
    TypeGray10 = 12,
    TypeGray12 = 13,
    TypeCmyk32 = 14,
};

QString fileTypeName(qint32 code);
QString compressionName(qint32 code);
QString imageTypeText(qint32 code);

} // namespace ImageCodes
