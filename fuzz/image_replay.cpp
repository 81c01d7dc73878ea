// Runs the fuzz entry over files and folders given on the command line (the committed
// fixtures, a corpus, a crash file), and the file-based reader over the same files, so a
// sanitizer build shows a fault without libFuzzer.
#include "ReplayFiles.h"

#include "metadata/ImageInfo.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    return ReplayFiles::run(argc, argv, [](const QString &path, const QByteArray &bytes) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        const ImageInfoResult fromFile = GetImageInfo(path);
        const ImageInfoResult fromMemory = GetImageInfoFromMemory(bytes.constData(), size_t(bytes.size()),
                                                                  QFileInfo(path).fileName());
        // Both ways read the same bytes and must agree.
        if (fromFile.ok != fromMemory.ok || fromFile.failure.number != fromMemory.failure.number
            || fromFile.info.width != fromMemory.info.width || fromFile.info.pageCount != fromMemory.info.pageCount) {
            std::fprintf(stderr, "file and memory reads differ for %s\n", qPrintable(path));
            return 1;
        }
        return 0;
    });
}
