// One entry for every image format: the reader's in-memory path, so the fuzzer needs no
// temporary files. Aborts when a result breaks the reader's promises.
#include "metadata/ImageInfo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The name matters only where content cannot tell (.xif, .awd, .wif); the last byte
    // picks one, so those paths are reached without a second target.
    static const QString names[] = {
        QStringLiteral("input.img"), QStringLiteral("input.xif"),
        QStringLiteral("input.awd"), QStringLiteral("input.wif"),
    };
    const QString &name = names[size ? data[size - 1] & 3 : 0];
    const ImageInfoResult result = GetImageInfoFromMemory(data, size, name);
    if (result.ok) {
        if (result.info.fileType.isEmpty() || result.info.colourRepresentation.isEmpty()
            || !result.failure.source.isEmpty())
            std::abort();
        if (!result.info.pageCount.isEmpty() && result.info.fileType != QLatin1String("TIF"))
            std::abort();
    } else {
        if (result.failure.number == 0 || result.failure.source != QLatin1String("GetImageInfo")
            || result.failure.description.isEmpty() || result.failure.description.contains(QLatin1Char('\n')))
            std::abort();
    }
    return 0;
}
