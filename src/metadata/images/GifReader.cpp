#include "metadata/images/ImageFacts.h"
#include "metadata/images/ImageSource.h"

#include <gif_lib.h>

namespace ImageReaders {
namespace {

struct GifInput
{
    ImageSource *source;
    qint64 position;
};

// The records before the first image (comments, application data such as XMP) take a few
// kilobytes in real files. A file that holds millions of them before its first image would
// hold the reader for seconds: past this many bytes the read ends as a failure.
constexpr qint64 MaxBytesBeforeImage = 4 * 1024 * 1024;
// Our own code for that failure, outside giflib's error numbers.
constexpr int TooMuchBeforeImage = 1000;

int readGifBytes(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *input = static_cast<GifInput *>(gif->UserData);
    const qint64 got = input->source->readAt(input->position, buffer, length);
    if (got <= 0)
        return 0;
    input->position += got;
    return int(got);
}

QString gifProblem(int error)
{
    if (error == TooMuchBeforeImage)
        return QStringLiteral("more than %1 MiB of records before the first image").arg(MaxBytesBeforeImage / (1024 * 1024));
    const char *text = GifErrorString(error);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(error);
}

// The colour table that describes the picture: the global one, else the first image's
// local one. Only the records up to that image's descriptor are walked, at most
// MaxBytesBeforeImage of them; no pixel is decoded.
const ColorMapObject *findColourTable(GifFileType *gif, int &error)
{
    if (gif->SColorMap)
        return gif->SColorMap;
    const auto *input = static_cast<const GifInput *>(gif->UserData);
    for (;;) {
        if (input->position > MaxBytesBeforeImage) {
            error = TooMuchBeforeImage;
            return nullptr;
        }
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            error = gif->Error;
            return nullptr;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                error = gif->Error;
                return nullptr;
            }
            return gif->Image.ColorMap;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                error = gif->Error;
                return nullptr;
            }
            while (block) {
                if (input->position > MaxBytesBeforeImage) {
                    error = TooMuchBeforeImage;
                    return nullptr;
                }
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    error = gif->Error;
                    return nullptr;
                }
            }
            continue;
        }
        // The trailer (or anything else) before any image: no table at all.
        return nullptr;
    }
}

} // namespace

bool readGif(ImageSource &source, ImageFacts &facts, QString &problem)
{
    GifInput input{&source, 0};
    int error = 0;
    GifFileType *gif = DGifOpen(&input, readGifBytes, &error);
    if (!gif) {
        problem = gifProblem(error);
        return false;
    }
    facts.width = gif->SWidth;
    facts.height = gif->SHeight;
    facts.compression = ImageCodes::CompressionLzw;
    // The aspect ratio byte is not a resolution: a GIF stores none.
    facts.horizontalResolution = 0;
    facts.verticalResolution = 0;
    facts.pages = 1;

    error = 0;
    const ColorMapObject *table = findColourTable(gif, error);
    bool ok = true;
    if (error != 0) {
        problem = gifProblem(error);
        ok = false;
    } else if (table && table->Colors && table->ColorCount > 0) {
        bool grey = true;
        for (int i = 0; i < table->ColorCount && grey; ++i) {
            const GifColorType &c = table->Colors[i];
            grey = c.Red == c.Green && c.Green == c.Blue;
        }
        const int bits = table->BitsPerPixel;
        if (bits <= 1)
            facts.imageType = ImageCodes::TypeBlackAndWhite;
        else if (bits <= 4)
            facts.imageType = grey ? ImageCodes::TypeGray4 : ImageCodes::TypePalette4;
        else
            facts.imageType = grey ? ImageCodes::TypeGray8 : ImageCodes::TypePalette8;
    }
    // No table anywhere: the colours are unknown and the image type stays 0.
    int closeError = 0;
    DGifCloseFile(gif, &closeError);
    return ok;
}

} // namespace ImageReaders
